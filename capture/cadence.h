#pragma once
// The windowed program's two timers without a window: an acquisition step every 55 ms and a
// second tick every 1000 ms from the start, on a clock that tests replace. Like window timers
// they never fire twice to make up for lost time: after a late tick the next one is a whole
// period later.

#include <chrono>
#include <optional>

namespace capture {

class CadenceClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~CadenceClock() = default;
    virtual time_point Now() = 0;
    virtual void SleepUntil(time_point when) = 0;
};

// The steady clock, and sleeping on it.
CadenceClock& SteadyClock();

class CadenceTarget {
public:
    virtual ~CadenceTarget() = default;
    // One acquisition step; false ends the run after it.
    virtual bool Step() = 0;
    virtual void SecondTick() = 0;
    // Asked once a turn, after the ticks due; true ends the run (a stop signal).
    virtual bool StopRequested() = 0;
};

// Runs the ticks of `target` until it ends the run or `length` has passed since the start
// (without a length, until the target ends it). Returns how long it ran.
std::chrono::steady_clock::duration
RunCadence(CadenceClock& clock, CadenceTarget& target,
           std::optional<std::chrono::steady_clock::duration> length);

} // namespace capture
