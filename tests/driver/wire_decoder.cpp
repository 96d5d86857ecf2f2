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
        if (r.code != port::kPortWrite || (r.reg & 3) != 2) {
            continue;
        }
        const uint8_t v = r.value;
        if (awaitingEnd) {
            f.endControl = v;
            frames.push_back(f);
            awaitingEnd = false;
        } else if (inFrame) {
            if ((v & 2) && !(previous & 2)) {
                f.lineBits.push_back(v & 1);
                if (bits % 8 == 0) {
                    f.bytes.push_back(0);
                }
                if (!(v & 1)) { // the line carries the inverted bit
                    f.bytes.back() |= static_cast<uint8_t>(1 << (bits % 8));
                }
                ++bits;
                const size_t length = f.bytes.size() >= 2 ? 2u + (f.bytes[1] & 0x0F) : 99u;
                if (static_cast<size_t>(bits) == 8 * length) {
                    inFrame = false;
                    awaitingEnd = true;
                }
            }
        } else if (previous == 4 && v == 5) {
            ++pulses;
        } else if (v == 7 && previous == 5 && pulses >= 8) {
            inFrame = true;
            f = WireFrame{};
            bits = 0;
            pulses = 0;
        } else if (!(previous == 5 && v == 4)) {
            pulses = 0;
        }
        previous = v;
    }
    return frames;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (uint8_t b : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%s%02X", s.empty() ? "" : " ", b);
        s += buf;
    }
    return s;
}

} // namespace qvaport::test
