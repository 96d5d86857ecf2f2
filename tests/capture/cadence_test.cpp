// The capture's two timers on a virtual clock: steps every 55 ms and second ticks every 1000 ms
// from the start, no catching up after a late tick, and the end at the length asked for.

#include "capture/cadence.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Time passes only by sleeping, and by what a step costs.
class VirtualClock : public capture::CadenceClock {
public:
    time_point now{};
    int sleeps = 0;
    int sleepsThatDoNotWait = 0; // asked for a time already past
    time_point Now() override { return now; }
    void SleepUntil(time_point when) override {
        ++sleeps;
        // A loop that sleeps without time passing would never end: it fails instead.
        if (when <= now && ++sleepsThatDoNotWait > 100) {
            throw std::runtime_error("the loop spins without time passing");
        }
        now = std::max(now, when);
    }
};

// Records when each tick came, in milliseconds from the start.
class Recorder : public capture::CadenceTarget {
public:
    explicit Recorder(VirtualClock& clock) : clock_(clock) {}
    std::vector<long> steps, seconds;
    std::function<Clock::duration(int step)> stepCost = [](int) { return Clock::duration{}; };
    int stopAfterSteps = -1;   // Step returns false at this step
    int signalAfterSteps = -1; // StopRequested turns true after this step

    bool Step() override {
        steps.push_back(Ms());
        clock_.now += stepCost(static_cast<int>(steps.size()));
        return static_cast<int>(steps.size()) != stopAfterSteps;
    }
    void SecondTick() override { seconds.push_back(Ms()); }
    bool StopRequested() override {
        return signalAfterSteps >= 0 && static_cast<int>(steps.size()) >= signalAfterSteps;
    }

private:
    long Ms() const {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now - Clock::time_point{})
                .count());
    }
    VirtualClock& clock_;
};

std::vector<long> Every(long period, long first, long last) {
    std::vector<long> times;
    for (long t = first; t <= last; t += period) {
        times.push_back(t);
    }
    return times;
}

TEST(CaptureCadence, StepsEvery55MsAndSecondsEvery1000MsUntilTheLength) {
    VirtualClock clock;
    Recorder target(clock);
    const Clock::duration ran = capture::RunCadence(clock, target, 2500ms);
    EXPECT_EQ(target.steps, Every(55, 0, 2499));
    EXPECT_EQ(target.seconds, (std::vector<long>{1000, 2000}));
    EXPECT_EQ(ran, 2500ms);
    // One wake for each tick after the first (45 steps, 2 seconds) and one at the end: it
    // never wakes for nothing and never spins.
    EXPECT_EQ(clock.sleeps, 45 + 2 + 1);
    EXPECT_EQ(clock.sleepsThatDoNotWait, 0);
}

// Like a window timer: the tick missed while a step ran long comes once when it ends, and the
// next a whole period after that; the other lost ticks are not made up in a burst.
TEST(CaptureCadence, ALateStepIsFollowedAWholePeriodLaterWithoutCatchingUp) {
    VirtualClock clock;
    Recorder target(clock);
    target.stepCost = [](int step) { return step == 3 ? Clock::duration(200ms) : 0ms; };
    capture::RunCadence(clock, target, 700ms);
    // Steps at 0, 55, 110; the third ends at 310, three ticks late: one then, the next at 365.
    EXPECT_EQ(target.steps,
              (std::vector<long>{0, 55, 110, 310, 365, 420, 475, 530, 585, 640, 695}));
    EXPECT_EQ(clock.sleepsThatDoNotWait, 1);
    EXPECT_TRUE(target.seconds.empty());
}

TEST(CaptureCadence, TheTargetOrASignalEndsTheRunAfterTheTickInProgress) {
    {
        VirtualClock clock;
        Recorder target(clock);
        target.stopAfterSteps = 20; // the sweeps asked for are written at the 20th step
        const Clock::duration ran = capture::RunCadence(clock, target, std::nullopt);
        EXPECT_EQ(target.steps, Every(55, 0, 19 * 55));
        EXPECT_EQ(target.seconds, std::vector<long>{1000});
        EXPECT_EQ(ran, 19 * 55ms);
    }
    {
        VirtualClock clock;
        Recorder target(clock);
        target.signalAfterSteps = 3;
        capture::RunCadence(clock, target, 10s);
        EXPECT_EQ(target.steps, (std::vector<long>{0, 55, 110}));
    }
}

} // namespace
