/*
 * Calls a callback at a fixed period from a dedicated thread, deriving each deadline from the
 * previous deadline rather than from the wake-up time. Starting joins an earlier thread first, so
 * the callback and the stop flag are replaced while no tick can use them. Stopping raises the flag
 * and then waits out the current sleep and any running tick.
 */
#include "periodic_timer.h"

#include <cerrno>
#include <sys/prctl.h>
#include <time.h>

namespace qvaport {
namespace {

constexpr long kNsPerSecond = 1000000000L;
constexpr unsigned long kTimerSlackNs = 1000; // the default 50 µs would blur a 1 ms tick

timespec add(timespec t, int64_t ns) {
    t.tv_nsec += static_cast<long>(ns % kNsPerSecond);
    t.tv_sec += static_cast<time_t>(ns / kNsPerSecond);
    // One carry is enough, as both parts are below a second: 0.9 s plus 0.3 s gives 1 s and
    // 200000000 ns.
    if (t.tv_nsec >= kNsPerSecond) {
        t.tv_nsec -= kNsPerSecond;
        ++t.tv_sec;
    }
    return t;
}

int64_t diffNs(const timespec& a, const timespec& b) {
    return (static_cast<int64_t>(a.tv_sec) - b.tv_sec) * kNsPerSecond + (a.tv_nsec - b.tv_nsec);
}

} // namespace

void PeriodicTimer::start(int64_t periodNs, Tick tick) {
    stop();
    tick_ = std::move(tick);
    stopping_.store(false);
    thread_ = std::thread([this, periodNs] { run(periodNs); });
}

void PeriodicTimer::stop() {
    if (!thread_.joinable()) {
        return;
    }
    stopping_.store(true);
    thread_.join();
}

void PeriodicTimer::run(int64_t periodNs) {
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!stopping_.load(std::memory_order_relaxed)) {
        next = add(next, periodNs);
        // A signal ends the sleep early; the deadline is absolute, so sleeping again needs no
        // remaining time.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
        if (stopping_.load(std::memory_order_relaxed)) {
            break;
        }
        tick_(int64_t{next.tv_sec} * kNsPerSecond + next.tv_nsec);
        // After a long stall start afresh rather than firing a burst of catch-up ticks.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (diffNs(now, next) > 10 * periodNs) {
            next = now;
        }
    }
}

} // namespace qvaport
