#pragma once
// Module-wide state of the driver library: one digitiser per process, no handles handed out.
// Fields touched by both the caller's thread and the timer thread are atomics; the stores and
// the port traffic are guarded by `port_lock`, which the timer path only ever tries.

#include "port/port_device.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace qvaport {

constexpr uint32_t kStoreSize = 16384;
// The stores fill in step from position 0. A transfer that reaches the end of the stores drops
// the pairs that do not fit instead of wrapping onto the start of the sweep, so a full
// 16384-pair block is kept in order and nothing already captured is overwritten.
constexpr uint32_t kWrapLimit = kStoreSize;
constexpr int kHandshakePolls = 4;
constexpr int kAckAttempts = 5;
constexpr int kDelayReads = 50;
constexpr uint32_t kOverrunPairs = 60;
constexpr int kRateCount = 20;
constexpr int kStreamRateCount = 12;
// The record's sample-period table; callers only read it.
extern int32_t kSamplePeriodNs[kRateCount];

struct LibraryState {
    // Port selection, start and stop. The addresses are guarded by port_lock: the timer path
    // reads them while the caller may select another port.
    uint16_t port_base = 0;
    uint16_t status_port = 0;
    uint16_t control_port = 0;
    int32_t started = 0;
    std::unique_ptr<port::PortDevice> device_handle; // guarded by port_lock
    uint32_t timer_period = 0;
    uint32_t timer_id = 0;
    std::atomic<int32_t> tick_skip{-5};
    std::atomic<uint32_t> delay_counter{0};

    // Settings, as last sent.
    uint32_t sample_count = 0;
    int16_t rate_index = 0;
    int32_t stream_divisor = 2;
    std::atomic<int16_t> stream_mode{0};
    int32_t trig_mode = 0;
    int32_t trig_level_byte = 0;
    int32_t trig_source = 0;
    int32_t trig_delay = 0;
    uint8_t frontend_reg = 0;
    uint8_t frame[4] = {};
    std::atomic<int16_t> busy_mark{0};

    // Capture.
    uint8_t ch1_store[kStoreSize] = {};
    uint8_t ch2_store[kStoreSize] = {};
    std::atomic<uint32_t> captured_count{0};
    std::atomic<int32_t> capture_status{0};
    std::atomic<int32_t> stream_enabled{0};
    std::atomic<int32_t> status_recheck{0};
    std::atomic<int32_t> poll_guard{0};
    // The last arm frame got no acknowledge: no digitiser took it, so no sweep can complete.
    // The capture then reports itself armed and nothing is polled or fetched until the next arm,
    // so the floating status lines of an empty port are never read as samples.
    std::atomic<int32_t> arm_unanswered{0};
    // Set once a frame has gone unacknowledged and stderr has been told (guarded by port_lock).
    bool no_ack_reported = false;

    std::mutex port_lock;
};

LibraryState& state();

// Register access and requests through the open device. Without a device a request fails and,
// as with any failed request, leaves the caller's buffer as it was. Callers hold port_lock.
void port_write(uint32_t reg, uint8_t value);
uint8_t port_read(uint32_t reg);
uint16_t samples_waiting(uint32_t mode);
uint8_t dev_status();
uint32_t read_block(uint32_t pairs, uint8_t* out); // returns bytes delivered

// Register numbers of the requests.
constexpr uint32_t kRegData = 0;
constexpr uint32_t kRegStatus = 1;
constexpr uint32_t kRegControl = 2;

// Frames and capture (port_lock held).
int send_frame(int length);
void send_count();
void send_rate(bool block, uint8_t value_low, uint8_t value_high);
void send_trigger();
void send_frontend(uint8_t value);
int send_fetch();
int send_arm(bool triggered);
void set_frontend(uint8_t value, uint8_t mask);
void port_delay();
void stop_stream();
void arm_locked(int32_t delay);
void timer_path();

} // namespace qvaport
