/*
 * Runs a target's two periodic ticks against a clock that the caller supplies. RunCadence reads
 * the time once a turn, runs the step and then the second tick if they are due, asks whether to
 * stop, and sleeps until the nearest deadline.
 */
#include "capture/cadence.h"

#include "core/acquisition_cycle.h"

#include <algorithm>
#include <thread>

namespace capture {

namespace {

using Clock = std::chrono::steady_clock;

struct Ticker {
    Clock::time_point next;
    Clock::duration period;

    bool Due(Clock::time_point now) const { return now >= next; }
    void Advance(Clock::time_point now) {
        next += period;
        // With a 55 ms period and a tick due at 110, a turn at 120 sets 165 and stays on the grid;
        // a turn at 170 finds 165 already past and sets 225.
        if (next <= now) {
            next = now + period;
        }
    }
};

class Steady : public CadenceClock {
public:
    time_point Now() override { return Clock::now(); }
    void SleepUntil(time_point when) override { std::this_thread::sleep_until(when); }
};

} // namespace

CadenceClock& SteadyClock() {
    static Steady clock;
    return clock;
}

Clock::duration RunCadence(CadenceClock& clock, CadenceTarget& target,
                           std::optional<Clock::duration> length) {
    const Clock::time_point start = clock.Now();
    const Clock::time_point end = length ? start + *length : Clock::time_point::max();
    Ticker step{start, std::chrono::milliseconds(core::kStepPeriodMs)};
    Ticker second{start + std::chrono::milliseconds(core::kSecondPeriodMs),
                  std::chrono::milliseconds(core::kSecondPeriodMs)};
    for (;;) {
        const Clock::time_point now = clock.Now();
        // Tested before the ticks, so a step that falls exactly on the end is not run.
        if (now >= end) {
            break;
        }
        if (step.Due(now)) {
            const bool goOn = target.Step();
            step.Advance(now);
            if (!goOn) {
                break;
            }
        }
        if (second.Due(now)) {
            target.SecondTick();
            second.Advance(now);
        }
        if (target.StopRequested()) {
            break;
        }
        clock.SleepUntil(std::min({step.next, second.next, end}));
    }
    return clock.Now() - start;
}

} // namespace capture
