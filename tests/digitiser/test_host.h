#pragma once
// The PC side of the wire for the digitiser tests: frames sent bit by bit as the driver's
// `send_frame` does, and bytes read by strobes as digitiser/README.md says. Deliberately small and
// independent of the driver library's own implementation.

#include "digitiser.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace digitiser::test {

// What the PC saw on the status register during one frame.
struct FrameTrace {
    bool acknowledged = false;
    std::vector<uint8_t> ackPolls;   // status reads after control := 7
    std::vector<uint8_t> lowReads;   // the read after each control := 4 + b
    std::vector<uint8_t> clockPolls; // the first poll after each control := 6 + b
    std::vector<uint8_t> clockSeen;  // 1 when a poll of that bit saw 0xC0
    std::vector<uint8_t> donePolls;  // status reads after the end write
};

class Host {
public:
    explicit Host(Digitiser& d) : d_(d) {}

    uint8_t status() { return d_.readRegister(1); }
    void data(uint8_t v) { d_.writeRegister(0, v); }
    void control(uint8_t v) {
        control_ = v;
        d_.writeRegister(2, v);
    }
    uint8_t controlValue() const { return control_; }

    // Sends `bytes` (byte 0 as it goes on the wire). `gate` is bit 0 of the end write.
    FrameTrace sendFrame(const std::vector<uint8_t>& bytes, int gate = 0, int preamble = 8,
                         int attempts = 5) {
        FrameTrace t;
        prologue();
        for (int a = 0; a < attempts && !t.acknowledged; ++a) {
            t.acknowledged = attempt(preamble, &t);
        }
        if (!t.acknowledged) {
            control(4);
            return t;
        }
        sendBits(bytes, gate, &t);
        return t;
    }

    // The pieces of a frame.
    void prologue() {
        control(4);
        data(1);
    }
    bool attempt(int preamble, FrameTrace* t = nullptr) {
        for (int i = 0; i < preamble; ++i) {
            control(5);
            control(4);
        }
        control(5);
        control(7);
        for (int poll = 0; poll < polls; ++poll) {
            const uint8_t s = status();
            if (t != nullptr) {
                t->ackPolls.push_back(s);
            }
            if ((s & 0xC0) == 0x80) {
                return true;
            }
        }
        return false;
    }
    void sendBits(const std::vector<uint8_t>& bytes, int gate, FrameTrace* t = nullptr) {
        FrameTrace ignored;
        FrameTrace& trace = t != nullptr ? *t : ignored;
        for (const uint8_t byte : bytes) {
            for (int bit = 0; bit < 8; ++bit) {
                const uint8_t b = ((byte >> bit) & 1) == 0 ? 1 : 0;
                control(static_cast<uint8_t>(4 + b));
                trace.lowReads.push_back(status());
                control(static_cast<uint8_t>(6 + b));
                bool seen = false;
                for (int poll = 0; poll < polls && !seen; ++poll) {
                    const uint8_t s = status();
                    if (poll == 0) {
                        trace.clockPolls.push_back(s);
                    }
                    seen = (s & 0xC0) == 0xC0;
                }
                trace.clockSeen.push_back(seen ? 1 : 0);
            }
        }
        if (!endWrite) {
            return;
        }
        control(static_cast<uint8_t>(4 + gate));
        for (int poll = 0; poll < endPolls; ++poll) {
            const uint8_t s = status();
            trace.donePolls.push_back(s);
            if ((s & 0x10) != 0) {
                break;
            }
        }
    }

    // Commands, as the library builds them.
    void count(uint16_t n) { sendFrame({0x21, 0x02, lo(n), hi(n)}); }
    void streamRate(uint16_t divisor) { sendFrame({0x22, 0x02, lo(divisor), hi(divisor)}); }
    void blockRate(uint8_t code) { sendFrame({0x22, 0x12, 0x00, code}); }
    void trigger(uint8_t byte) { sendFrame({0x23, 0x01, byte}); }
    void frontEnd(uint8_t value) { sendFrame({0x24, 0x01, value}); }
    void fetch() { sendFrame({0x25, 0x00}, 1); }
    void arm(bool triggered, uint16_t delay, int gate) {
        sendFrame({0x27, static_cast<uint8_t>(triggered ? 0x12 : 0x02), lo(delay), hi(delay)},
                  gate);
    }

    // One byte by strobe: SEL on data bits 1-2, strobes on control c + 8.
    uint8_t readByte(int sel, uint8_t c) {
        data(static_cast<uint8_t>(sel << 1));
        control(static_cast<uint8_t>(c + 8));
        const uint8_t s1 = status();
        data(static_cast<uint8_t>((sel << 1) | 1));
        const uint8_t s2 = status();
        control(c);
        const uint8_t low = static_cast<uint8_t>(((s1 & 0xE8) + 8) >> 4);
        const uint8_t high = static_cast<uint8_t>(((s2 & 0xE8) + 8) & 0xF0);
        return static_cast<uint8_t>((high | low) ^ 0x88);
    }
    // The current control value serves as c, so a streamed gate stays as it is.
    uint16_t readCount(int sel) {
        const uint8_t c = static_cast<uint8_t>(control_ & 7);
        const uint8_t low = readByte(sel, c);
        const uint8_t high = readByte(sel, c);
        data(1);
        return static_cast<uint16_t>(low | (high << 8));
    }
    uint16_t streamWaiting() { return readCount(1); }
    uint16_t blockReady() { return readCount(2); }
    uint8_t busy() {
        const uint8_t b = readByte(3, static_cast<uint8_t>(control_ & 7));
        data(1);
        return b;
    }

    // Sync pulse: HALF high while the strobe rises.
    void syncPulse() {
        data(1);
        control(15);
        control(7);
    }
    // The start of a block upload, as the driver's `block_upload` does it.
    void beginUpload() {
        data(1);
        control(7);
        syncPulse();
        syncPulse();
    }
    // Its closing writes.
    void endUpload() {
        control(5);
        control(4);
    }
    // `n` pairs in the middle of an upload (strobes on 15/7).
    std::vector<std::array<uint8_t, 2>> readPairs(size_t n, uint8_t c = 7) {
        std::vector<std::array<uint8_t, 2>> pairs(n);
        for (auto& p : pairs) {
            p[0] = readByte(0, c);
            p[1] = readByte(0, c);
        }
        return pairs;
    }
    // A whole block upload as the driver's `block_upload` does it.
    std::vector<std::array<uint8_t, 2>> uploadBlock(size_t n) {
        beginUpload();
        auto pairs = readPairs(n);
        endUpload();
        return pairs;
    }

    // What the host does for a handshake: the status reads it spends on one at most (the
    // driver's 4), those after the end write, and whether a frame gets its end write at all.
    int polls = 4;
    int endPolls = 4;
    bool endWrite = true;

private:
    static uint8_t lo(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
    static uint8_t hi(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

    Digitiser& d_;
    uint8_t control_ = 4;
};

} // namespace digitiser::test
