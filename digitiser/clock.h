#pragma once
// The digitiser's time base: real time, or a virtual clock that tests advance.

#include <chrono>
#include <cstdint>

namespace digitiser {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowNs() = 0;
    // Called on every register access, so a clock can charge the time a bus access takes.
    virtual void onAccess() {}
    // False when onAccess does nothing, so the digitiser need not call it on every access.
    virtual bool chargesAccess() const { return true; }
};

// Real time. With an access cost every register access takes that long, as on a real port
// where each access is a bus cycle of about a microsecond; the wait spins, since a sleep is far
// coarser than that.
class SteadyClock final : public Clock {
public:
    explicit SteadyClock(int64_t accessCostNs = 0) : accessCostNs_(accessCostNs) {}
    int64_t nowNs() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void onAccess() override {
        if (accessCostNs_ > 0) {
            const int64_t until = nowNs() + accessCostNs_;
            while (nowNs() < until) {
            }
        }
    }
    bool chargesAccess() const override { return accessCostNs_ > 0; }

private:
    int64_t accessCostNs_;
};

// Advances only when told to, and by `accessCostNs` on every register access.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t accessCostNs = 0) : accessCostNs_(accessCostNs) {}
    int64_t nowNs() override { return now_; }
    void onAccess() override { now_ += accessCostNs_; }
    bool chargesAccess() const override { return accessCostNs_ != 0; }
    void advance(int64_t ns) { now_ += ns; }

private:
    int64_t now_ = 0;
    int64_t accessCostNs_;
};

} // namespace digitiser
