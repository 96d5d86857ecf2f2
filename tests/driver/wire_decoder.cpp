/*
 * Turns a recorded request log into values a test can compare, by two independent routes.
 * decodeFrames follows control writes alone and rebuilds bytes from clock edges, so status reads
 * and polling do not affect it. transcript is strict: at each position it reaches it tries a
 * FrameParser, then a port delay, and falls back to one raw step when neither fits. Neither route
 * changes the log. Each parser has its own cursor, so a failed match leaves the walk in transcript
 * where it was.
 */
#include "wire_decoder.h"

#include <cstdio>

namespace qvaport::test {

std::vector<WireFrame> decodeFrames(const std::vector<Request>& log) {
    std::vector<WireFrame> frames;
    int pulses = 0;
    bool inFrame = false, awaitingEnd = false;
    WireFrame f;
    int bits = 0;
    uint8_t previous = 4;
    for (const Request& r : log) {
        // The low two address bits are 2 both for register 2 and for a full control address such
        // as 0x27A or 0x37A, so either form of write is followed.
        if (r.code != port::kPortWrite || (r.reg & 3) != 2) {
            continue;
        }
        const uint8_t v = r.value;
        if (awaitingEnd) {
            // Whatever control write follows the last bit closes the frame. A log that stops
            // before it yields no entry for that frame.
            f.endControl = v;
            frames.push_back(f);
            awaitingEnd = false;
        } else if (inFrame) {
            // Only a rise of bit 1 clocks a bit in. The start value 7 already has it set, so a
            // write of 4 or 5 must come before the first 6 or 7 can count as an edge.
            if ((v & 2) && !(previous & 2)) {
                f.lineBits.push_back(v & 1);
                if (bits % 8 == 0) {
                    f.bytes.push_back(0);
                }
                if (!(v & 1)) { // the line carries the inverted bit
                    // Bits arrive lowest first: line levels 0 1 1 1 1 0 1 1 give 0x21.
                    f.bytes.back() |= static_cast<uint8_t>(1 << (bits % 8));
                }
                ++bits;
                // The low four bits of the second byte count the bytes after the first two, so 21
                // 02 means 4 bytes, or 32 bits. Until a second byte exists, 99 keeps the frame
                // open. While that byte is still filling, length is at least 2 and fewer than 16
                // bits have come, so a partial count cannot end the frame early.
                const size_t length = f.bytes.size() >= 2 ? 2u + (f.bytes[1] & 0x0F) : 99u;
                if (static_cast<size_t>(bits) == 8 * length) {
                    inFrame = false;
                    awaitingEnd = true;
                }
            }
        } else if (previous == 4 && v == 5) {
            ++pulses;
        } else if (v == 7 && previous == 5 && pulses >= 8) {
            // A regular preamble has counted nine by now, because the 5 written just before the
            // start is a rise as well.
            inFrame = true;
            f = WireFrame{};
            bits = 0;
            pulses = 0;
        } else if (!(previous == 5 && v == 4)) {
            // A step from 5 back to 4 is the second half of a pulse and keeps the count. Any other
            // write that gets here breaks the preamble.
            pulses = 0;
        }
        previous = v;
    }
    return frames;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (uint8_t b : bytes) {
        // Room for the separator, two digits and the terminator.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%s%02X", s.empty() ? "" : " ", b);
        s += buf;
    }
    return s;
}

} // namespace qvaport::test

namespace qvaport::test {
namespace {

// Matches one frame transfer request by request. The helpers move the cursor only past requests
// that fit, so after a failed parse it may rest in mid-frame, and next() is meaningful only after
// a success. The log is held by reference and must outlive the parser.
class FrameParser {
public:
    FrameParser(const std::vector<Request>& log, size_t at) : log_(log), i_(at) {}

    // The frame step starting at the cursor, or nothing when the requests break a rule.
    bool parse(std::string* step) {
        if (!control(4) || !write(0, 1)) {
            return false;
        }
        int attempt = 1;
        for (;; ++attempt) {
            for (int p = 0; p < 8; ++p) {
                if (!control(5) || !control(4)) {
                    return false;
                }
            }
            if (!control(5) || !control(7)) {
                return false;
            }
            bool acknowledged = false;
            // Acknowledge is bit 7 set with bit 6 clear. Four reads without it are still well
            // formed and lead to another attempt; a false return means the reads themselves broke
            // the polling rule.
            if (!poll(0xC0, 0x80, &acknowledged)) {
                return false;
            }
            if (acknowledged) {
                break;
            }
            if (attempt == 5) {
                if (!control(4)) {
                    return false;
                }
                *step = "F!";
                return true;
            }
        }
        std::vector<uint8_t> bytes;
        size_t length = 99;
        for (size_t bit = 0; bit < 8 * length; ++bit) {
            int line = 0;
            bool seen = false;
            // The value of seen is not consulted, so a clock poll that used up its four reads
            // still fits. A read too many is caught by the next control match, which finds a read
            // where a write belongs.
            if (!controlOf(4, &line) || !statusRead() || !control(static_cast<uint8_t>(6 + line)) ||
                !poll(0xC0, 0xC0, &seen)) {
                return false;
            }
            if (bit % 8 == 0) {
                bytes.push_back(0);
            }
            if (line == 0) { // the line carries the inverted bit
                bytes.back() |= static_cast<uint8_t>(1 << (bit % 8));
            }
            // Bit 15 completes the second byte, so the real length replaces the 99: 25 00 ends the
            // loop here after 16 bits, and the longest frame is 2 + 15 = 17 bytes.
            if (bit == 15) {
                length = 2 + (bytes[1] & 0x0F);
            }
        }
        int gate = 0;
        bool done = false;
        if (!controlOf(4, &gate) || !poll(0x10, 0x10, &done)) {
            return false;
        }
        *step = (attempt == 1 ? std::string("F(") : "F[" + std::to_string(attempt) + "](") +
                hex(bytes) + ")>" + std::to_string(4 + gate);
        return true;
    }
    size_t next() const { return i_; }

private:
    // Null past the end makes the matchers fail, so a frame cut off by the end of the log is
    // listed request by request.
    const Request* peek() const { return i_ < log_.size() ? &log_[i_] : nullptr; }
    bool write(uint32_t reg, uint8_t value) {
        const Request* r = peek();
        if (!r || r->code != port::kPortWrite || r->reg != reg || r->value != value) {
            return false;
        }
        ++i_;
        return true;
    }
    bool control(uint8_t value) { return write(2, value); }
    // A control write of base or base + 1; `line` gets the difference.
    bool controlOf(uint8_t base, int* line) {
        const Request* r = peek();
        if (!r || r->code != port::kPortWrite || r->reg != 2 ||
            (r->value != base && r->value != base + 1)) {
            return false;
        }
        *line = r->value - base;
        ++i_;
        return true;
    }
    bool statusRead(uint8_t* value = nullptr) {
        const Request* r = peek();
        if (!r || r->code != port::kPortRead || r->reg != 1) {
            return false;
        }
        if (value) {
            *value = r->value;
        }
        ++i_;
        return true;
    }
    // Up to four status reads, stopping at the first that shows `want` under `mask`.
    bool poll(uint8_t mask, uint8_t want, bool* seen) {
        *seen = false;
        for (int n = 0; n < 4; ++n) {
            uint8_t v = 0;
            if (!statusRead(&v)) {
                return false; // stopped before its answer and before the fourth read
            }
            if ((v & mask) == want) {
                *seen = true;
                return true;
            }
        }
        return true;
    }

    const std::vector<Request>& log_;
    size_t i_;
};

// Registers 0, 1 and 2 are matched as bare offsets but control_port as a full address: with base
// 0x278 a write to 0x27A gives CP=, while one to 0x37A gives W@890=.
std::string rawStep(const Request& r, const std::vector<std::string>& notes, uint32_t base) {
    // Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string temporaries.
    const auto step = [](const char* tag, uint32_t a, const char* sep = nullptr, uint32_t b = 0) {
        std::string s = tag;
        s += std::to_string(a);
        if (sep != nullptr) {
            s += sep;
            s += std::to_string(b);
        }
        return s;
    };
    switch (r.code) {
    case kNote:
        return r.reg < notes.size() ? notes[r.reg] : "?note";
    case port::kPortWrite:
        if (r.reg == 0) {
            return step("D=", r.value);
        }
        if (r.reg == 2) {
            return step("C=", r.value);
        }
        if (r.reg == base + 2) {
            return step("CP=", r.value);
        }
        return step("W@", r.reg, "=", r.value);
    case port::kPortRead:
        if (r.reg == 1) {
            return step("S:", r.value);
        }
        return step("R@", r.reg, ":", r.value);
    case port::kDevStatus:
        return step("B:", r.value);
    case port::kSamplesWaiting:
        return step("N", r.reg, ":", r.answer);
    case port::kReadBlock:
        return step("R", r.reg, ":", r.answer);
    default:
        return step("?", r.code);
    }
}

} // namespace

std::vector<std::string> transcript(const std::vector<Request>& log,
                                    const std::vector<std::string>& notes, uint32_t portBase) {
    std::vector<std::string> steps;
    for (size_t i = 0; i < log.size();) {
        FrameParser frame(log, i);
        std::string step;
        if (frame.parse(&step)) {
            steps.push_back(step);
            i = frame.next();
            continue;
        }
        // Fifty reads of port_base in a row are one port delay.
        size_t run = 0;
        // The run is capped at fifty, so 100 such reads give two delays. A run of 49 is no delay
        // and comes out read by read, as R@632:v for base 0x278.
        while (i + run < log.size() && run < 50 && log[i + run].code == port::kPortRead &&
               log[i + run].reg == portBase) {
            ++run;
        }
        if (run == 50) {
            steps.push_back("delay");
            i += 50;
            continue;
        }
        steps.push_back(rawStep(log[i], notes, portBase));
        ++i;
    }
    return steps;
}

} // namespace qvaport::test
