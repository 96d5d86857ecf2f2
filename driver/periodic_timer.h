#pragma once
// A periodic callback on its own thread: absolute-deadline sleeps on the monotonic clock with
// a low timer slack, so ticks neither drift nor bunch up behind a late one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace qvaport {

class PeriodicTimer {
public:
    PeriodicTimer() = default;
    ~PeriodicTimer() { stop(); }
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Starts ticking every `periodNs`; the first tick comes one period from now. Each tick is
    // told the monotonic time (ns) it was due at.
    using Tick = std::function<void(int64_t dueNs)>;
    void start(int64_t periodNs, Tick tick);
    // Stops and joins; returns once no tick runs any more. Safe to call when not running.
    void stop();
    bool running() const { return thread_.joinable(); }
    std::thread::native_handle_type nativeHandle() { return thread_.native_handle(); }

private:
    void run(int64_t periodNs);

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    Tick tick_;
};

} // namespace qvaport
