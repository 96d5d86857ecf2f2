// Sample capture: arming, the timer path that drains a streamed capture, the block fetch, and
// the copy out of the stores.

#include "library_state.h"
#include "qvaport.h"

#include <algorithm>

namespace qvaport {
namespace {

void control(uint8_t v) {
    port_write(kRegControl, v);
}

int status_check() {
    LibraryState& s = state();
    if (s.status_recheck.load() != 0) {
        if (dev_status() == 0) {
            s.status_recheck = 0;
        }
    }
    return dev_status();
}

// Reads up to `n` pairs into the stores from `captured_count` on; returns the pairs stored.
uint32_t transfer_pairs(uint32_t n) {
    LibraryState& s = state();
    uint32_t w = s.captured_count.load();
    uint32_t stored = 0;
    uint8_t buffer[2 * port::kMaxBlockPairs];
    while (n > 0) {
        const uint32_t want = std::min<uint32_t>(n, port::kMaxBlockPairs);
        const uint32_t delivered = std::min(read_block(want, buffer) / 2, want);
        if (delivered == 0) {
            break;
        }
        for (uint32_t i = 0; i < delivered; ++i) {
            if (w < kWrapLimit) {
                s.ch1_store[w] = buffer[2 * i];
                s.ch2_store[w] = buffer[2 * i + 1];
                ++w;
                ++stored;
            }
        }
        n -= delivered;
    }
    return stored;
}

uint32_t stream_read(uint32_t n) {
    const uint32_t stored = transfer_pairs(n);
    control(5);
    return stored;
}

uint32_t stream_poll() {
    LibraryState& s = state();
    if (status_check() == 16) {
        return 0;
    }
    uint32_t n = samples_waiting(1);
    if (n > kOverrunPairs) {
        s.capture_status = -2;
        n = 0;
    }
    n = std::min(n, s.sample_count);
    if (n > 0) {
        return stream_read(n);
    }
    port_write(s.control_port, s.stream_enabled.load() != 0 ? 5 : 4);
    return 0;
}

uint32_t block_upload(uint32_t n) {
    port_write(kRegData, 1);
    control(7);
    uint32_t stored = 0;
    if (n > 0) {
        for (uint8_t v : {15, 7, 15, 7}) {
            control(v);
        }
        stored = transfer_pairs(n);
    }
    control(5);
    control(4);
    return stored;
}

// Returns false when the fetch frame went unanswered: then no digitiser made a block ready, and
// whatever a count would read off the lines is not one.
bool fetch_block(uint32_t* fetched) {
    LibraryState& s = state();
    if (send_fetch() != 0) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        port_delay();
    }
    const uint32_t n = std::min<uint32_t>(samples_waiting(0), s.sample_count);
    *fetched = n > 0 ? block_upload(n) : 0;
    return true;
}

} // namespace

void arm_locked(int32_t delay) {
    LibraryState& s = state();
    s.captured_count = 0;
    s.capture_status = 0;
    s.trig_delay = delay;
    if (s.stream_mode.load() == 1) {
        s.stream_enabled = 1;
        s.status_recheck = 1;
    } else {
        s.stream_enabled = 0;
    }
    s.arm_unanswered = send_arm(s.trig_mode != 0) != 0 ? 1 : 0;
}

void timer_path() {
    LibraryState& s = state();
    // Never wait: a tick passes while a frame is sent or samples are copied out.
    std::unique_lock lock(s.port_lock, std::try_to_lock);
    if (!lock.owns_lock() || s.busy_mark.load() != 0 || s.stream_enabled.load() == 0 ||
        s.stream_mode.load() != 1 || s.arm_unanswered.load() != 0 || !s.device_handle) {
        return;
    }
    if (s.captured_count.load() < s.sample_count) {
        if (s.poll_guard.load() != 0) {
            return;
        }
        s.poll_guard = 1;
        s.captured_count += stream_poll();
        s.poll_guard = 0;
    } else {
        s.capture_status = 1;
        stop_stream();
    }
}

} // namespace qvaport

using namespace qvaport;

extern "C" {

int32_t trigcapdly(int32_t delay_ticks) {
    std::lock_guard lock(state().port_lock);
    arm_locked(delay_ticks);
    return 0;
}

int32_t chk_trace(void) {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    if (s.stream_mode.load() != 0) {
        if (s.capture_status.load() == -2) {
            stop_stream();
            arm_locked(s.trig_delay);
        }
        return s.capture_status.load();
    }
    if (s.arm_unanswered.load() != 0) {
        return 0; // nothing was armed: as for a sweep still waiting for its trigger
    }
    if (status_check() == 16) {
        return 0;
    }
    if (status_check() != 16 && s.capture_status.load() == 0) {
        uint32_t fetched = 0;
        if (!fetch_block(&fetched)) {
            return 0; // the block stays unfetched; the next call asks again
        }
        s.captured_count += fetched;
        s.capture_status = 1;
    }
    return 2;
}

uint32_t read_samples(int16_t* ch1, int16_t* ch2, uint32_t max_pairs) {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    s.busy_mark = 1;
    const uint32_t captured = s.captured_count.load();
    if (captured == 0) {
        s.busy_mark = 0;
        return 0;
    }
    const uint32_t count = std::min(captured, max_pairs);
    for (uint32_t i = 0; i < count; ++i) {
        ch1[i] = static_cast<int16_t>(s.ch1_store[i] - 128);
        ch2[i] = static_cast<int16_t>(s.ch2_store[i] - 128);
    }
    s.captured_count = 0;
    s.busy_mark = 0;
    return count;
}

} // extern "C"
