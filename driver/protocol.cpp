// Command frames: the bit-serial transfer on the control register, the frame builders and the
// setting exports built on them.

#include "library_state.h"
#include "qvaport.h"

#include <cstdio>

namespace qvaport {
namespace {

void control(uint8_t v) {
    port_write(kRegControl, v);
}
uint8_t status() {
    return port_read(kRegStatus);
}

// Returns at the first match and gives up after kHandshakePolls reads, so an absent digitiser
// cannot hang the caller.
bool poll_status(uint8_t mask, uint8_t want) {
    for (int i = 0; i < kHandshakePolls; ++i) {
        if ((status() & mask) == want) {
            return true;
        }
    }
    return false;
}

// Setting frames clear the stream and tell the capture that its settings changed.
void send_setting(int length) {
    LibraryState& s = state();
    // Cleared before sending, because send_frame derives its closing control value from this flag:
    // the frame then ends on 4, with the gate closed.
    s.stream_enabled = 0;
    send_frame(length);
    s.capture_status = -1;
}

} // namespace

// Sends the first `length` bytes of the frame, which the caller has filled in. Returns 0, or -1
// when no attempt was acknowledged; busy_mark is raised throughout and lowered on both ways out.
int send_frame(int length) {
    LibraryState& s = state();
    s.busy_mark.fetch_add(1);
    control(4);
    port_write(kRegData, 1);
    for (int attempt = 1;; ++attempt) {
        // Each attempt pulses control bit 0 eight times while bit 1 is low, then raises bit 1 with
        // bit 0 high. The acknowledge is status bit 7 set with bit 6 clear.
        for (int i = 0; i < 8; ++i) {
            control(5);
            control(4);
        }
        // Marks the first byte, so 0x01 goes out as 0x21. Repeating it on a retry changes nothing.
        s.frame[0] |= 0x20;
        control(5);
        control(7);
        if (poll_status(0xC0, 0x80)) {
            break;
        }
        if (attempt == kAckAttempts) {
            control(4);
            s.busy_mark.fetch_sub(1);
            if (!s.no_ack_reported) {
                s.no_ack_reported = true; // once: a missing digitiser would say it on every frame
                std::fputs("qvaport: the digitiser does not answer: a command frame got no "
                           "acknowledge (is it connected and powered?)\n",
                           stderr);
            }
            return -1;
        }
    }
    for (int i = 0; i < length; ++i) {
        // Bits travel inverted, lowest first: 0x21 becomes 0xDE and puts 0, 1, 1, 1, 1, 0, 1, 1 on
        // control bit 0.
        const uint8_t inverted = static_cast<uint8_t>(~s.frame[i]);
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t b = (inverted >> bit) & 1;
            // The bit is put out while the clock, control bit 1, is low and is held unchanged as
            // the clock rises.
            control(static_cast<uint8_t>(4 + b));
            status();
            control(static_cast<uint8_t>(6 + b)); // the clock rises
            // The result is not used: a bit without the expected status costs four reads and the
            // frame goes on.
            poll_status(0xC0, 0xC0);
        }
    }
    control(static_cast<uint8_t>(4 + (s.stream_enabled.load() ? 1 : 0)));
    poll_status(0x10, 0x10);
    s.busy_mark.fetch_sub(1);
    return 0;
}

void send_count() {
    LibraryState& s = state();
    // Streaming announces 0, block mode one more than the requested count: 1000 becomes 1001, sent
    // as 0xE9, 0x03. Only the low 16 bits travel.
    const uint32_t n = s.stream_mode.load() == 1 ? 0 : s.sample_count + 1;
    s.frame[0] = 0x01;
    s.frame[1] = 0x02;
    s.frame[2] = static_cast<uint8_t>(n);
    s.frame[3] = static_cast<uint8_t>(n >> 8);
    send_setting(4);
}

void send_rate(bool block, uint8_t value_low, uint8_t value_high) {
    LibraryState& s = state();
    s.frame[0] = 0x02;
    s.frame[1] = block ? 0x12 : 0x02;
    s.frame[2] = value_low;
    s.frame[3] = value_high;
    send_setting(4);
}

void send_trigger() {
    LibraryState& s = state();
    // The level keeps its upper five bits and the lower three carry flags. Level byte 191 with
    // source 1 and mode 1 gives 0xB8 | 0x01 | 0x04 = 0xBD.
    uint8_t byte = static_cast<uint8_t>(s.trig_level_byte & 0xF8);
    byte |= static_cast<uint8_t>(s.trig_source & 1);
    if (static_cast<uint32_t>(s.trig_source) >= 2) {
        byte |= 0x02;
    }
    if (s.trig_mode == 1) {
        byte |= 0x04;
    }
    s.frame[0] = 0x03;
    s.frame[1] = 0x01;
    s.frame[2] = byte;
    send_setting(3);
}

void send_frontend(uint8_t value) {
    LibraryState& s = state();
    s.frame[0] = 0x04;
    s.frame[1] = 0x01;
    s.frame[2] = value;
    send_setting(3);
}

int send_fetch() {
    LibraryState& s = state();
    s.frame[0] = 0x05;
    s.frame[1] = 0x00;
    s.stream_enabled = 1; // the fetch frame ends with control at 5
    const int result = send_frame(2);
    // Cleared whether or not the frame was acknowledged, so the next frame does not reopen the
    // gate by accident.
    s.stream_enabled = 0;
    return result;
}

int send_arm(bool triggered) {
    LibraryState& s = state();
    s.frame[0] = 0x07;
    s.frame[1] = triggered ? 0x12 : 0x02;
    s.frame[2] = static_cast<uint8_t>(s.trig_delay);
    s.frame[3] = static_cast<uint8_t>(s.trig_delay >> 8);
    // Set before sending so that in stream mode the frame ends on 5 and the gate stays open; in
    // block mode it ends on 4.
    s.stream_enabled = s.stream_mode.load() == 1 ? 1 : 0;
    return send_frame(4);
}

void set_frontend(uint8_t value, uint8_t mask) {
    LibraryState& s = state();
    // Both channels share this register, so bits outside the mask are kept: 0x25 with value 0x30
    // and mask 0x70 becomes 0x35.
    s.frontend_reg = static_cast<uint8_t>((s.frontend_reg & ~mask) | (value & mask));
    send_frontend(s.frontend_reg);
}

// The values read are dropped; the pause is the time the requests themselves take.
void port_delay() {
    const uint32_t base = state().port_base;
    for (int i = 0; i < kDelayReads; ++i) {
        port_read(base);
    }
}

void stop_stream() {
    port_write(state().control_port, 4);
}

} // namespace qvaport

using namespace qvaport;

extern "C" {

int32_t set_vport(int32_t channel, int32_t range_index) {
    std::lock_guard lock(state().port_lock);
    if (channel == 0) {
        set_frontend(static_cast<uint8_t>(range_index), 0x07);
    } else {
        // Unsigned: a caller's range index may be any 32-bit value; only the low bits count.
        set_frontend(static_cast<uint8_t>(static_cast<uint32_t>(range_index) * 16u), 0x70);
    }
    return 0;
}

int32_t set_acdc(int32_t channel, int32_t coupling) {
    std::lock_guard lock(state().port_lock);
    const uint8_t v = coupling != 0 ? 8 : 0;
    if (channel == 0) {
        set_frontend(v, 0x08);
    } else {
        set_frontend(static_cast<uint8_t>(v * 16), 0x80);
    }
    return 0;
}

int32_t set_count(uint32_t samples) {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    s.sample_count = samples;
    send_count();
    return 0;
}

int32_t set_trig(int32_t mode, int32_t level_percent, int32_t source) {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    s.trig_mode = mode;
    s.trig_source = source;
    const int32_t level = static_cast<int16_t>(level_percent);
    // Maps -100..100 percent to 1..255 with 0 at 128; 50 gives 63 + 128 = 191.
    s.trig_level_byte = level * 127 / 100 + 128;
    send_trigger();
    return 0;
}

int32_t set_sweep(int32_t rate_index) {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    // An index out of range keeps the previous rate, which is then sent again.
    if (rate_index >= 0 && rate_index < kRateCount) {
        s.rate_index = static_cast<int16_t>(rate_index);
    }
    const int32_t period = kSamplePeriodNs[s.rate_index];
    if (s.rate_index < kStreamRateCount) {
        s.stream_divisor = period / 200000;
        // Must precede send_count, which reads the mode to choose the announced count.
        s.stream_mode = 1;
        send_rate(false, static_cast<uint8_t>(s.stream_divisor),
                  static_cast<uint8_t>(s.stream_divisor >> 8));
        send_count();
        return 0;
    }
    stop_stream();
    int32_t u = period / 1000;
    // Periods of 2 and 1 µs are sent as 1 and 0, while 3 µs and above go out unchanged.
    if (u < 3) {
        --u;
    }
    send_rate(true, 0, static_cast<uint8_t>(u));
    send_count(); // still announces the count of the mode that was in force
    // Changed between the two passes, so the second send_count announces the block count even when
    // the first, coming from streaming, announced 0.
    s.stream_mode = 0;
    send_rate(true, 0, static_cast<uint8_t>(u));
    send_count();
    return 0;
}

} // extern "C"
