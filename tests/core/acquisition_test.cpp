// The acquisition cycle against the scripted driver: free run with hold, pause, single sweep,
// printing, block capture, and no live document.

#include "support/rig.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using core::RS_PAUSE;
using core::RS_SINGLE;
using core::RS_STOPPED;
using coretest::Rig;
using Calls = std::vector<std::string>;

int Arms(const Rig& rig) {
    return rig.driver.Count("trigcapdly");
}

int Completions(const Rig& rig) {
    return static_cast<int>(std::count(rig.view.hints.begin(), rig.view.hints.end(),
                                       static_cast<int>(core::kHintSweepComplete)));
}

// Steps until the cycle stops (RS_STOPPED) or `limit` steps have run.
void StepUntilStopped(Rig& rig, int limit = 50) {
    for (int i = 0; i < limit && (rig.state.runState & RS_STOPPED) == 0; ++i) {
        rig.cycle.AcquisitionStep();
    }
    ASSERT_NE(rig.state.runState & RS_STOPPED, 0) << "the cycle did not stop";
}

TEST(AcquisitionTest, OneSweepArmsReadsCompletesAndTellsTheViews) {
    Rig rig;
    rig.live->sweep.delayTicks = 4000;
    rig.driver.pairsPerRead = 200;
    rig.driver.signal = [](int channel, uint32_t) { return int16_t(channel == 0 ? 50 : -20); };
    rig.log.on = true;

    rig.Steps(3);
    EXPECT_EQ(rig.driver.calls,
              (Calls{"trigcapdly(4000)", "chk_trace", "read_samples(500)", "chk_trace",
                     "read_samples(300)", "chk_trace", "read_samples(100)"}));
    EXPECT_EQ(rig.live->samplesRead[0], 500);
    EXPECT_EQ(rig.live->samplesRead[1], 500);
    EXPECT_EQ(rig.pane.shown, Calls{"Sweep    "});

    rig.pane.shown.clear();
    rig.Steps(1); // the record is full: complete the sweep
    EXPECT_EQ(rig.pane.shown, (Calls{"Calc     ", "Log      ", "Hold     "}));
    EXPECT_EQ(rig.log.statusAtWrite, Calls{"Log      "});
    EXPECT_EQ(rig.view.hints, (std::vector<int>{1, 3, 3, 3, 2}));
    EXPECT_FLOAT_EQ(rig.state.liveMeasurements[0].vdc, 11.71875f);
    EXPECT_FLOAT_EQ(rig.state.liveMeasurements[1].vdc, -4.6875f);
    EXPECT_EQ(rig.live->sweepTime, std::time_t{86400 + 3723});

    rig.Steps(1); // default hold 30 is below one step: the next sweep is armed at once
    EXPECT_EQ(Arms(rig), 2);
    EXPECT_EQ(rig.live->samplesRead[0], 200);
}

// The step that finds an erase pending only erases; the restart it was due to make follows
// at the next step. The same at the first sweep and at the restart after a completed one.
TEST(AcquisitionTest, APendingEraseDelaysTheRestartByOneStep) {
    for (const bool afterASweep : {false, true}) {
        SCOPED_TRACE(afterASweep ? "after a completed sweep" : "at the first sweep");
        Rig rig;
        if (afterASweep) {
            rig.Steps(2); // arm, read the whole record, complete
            ASSERT_EQ(rig.state.sweepComplete, 1);
        }
        rig.state.eraseRequested = 1;
        rig.view.hints.clear();
        rig.driver.calls.clear();

        rig.Steps(1);
        EXPECT_EQ(rig.view.hints, std::vector<int>{core::kHintErase});
        EXPECT_EQ(rig.state.eraseRequested, 0);
        EXPECT_TRUE(rig.driver.calls.empty()); // neither armed nor asked for samples

        rig.Steps(1);
        EXPECT_EQ(Arms(rig), 1);
        EXPECT_EQ(rig.view.hints,
                  (std::vector<int>{core::kHintErase, core::kHintNewSweep, core::kHintNewSamples}));
    }
}

TEST(AcquisitionTest, HoldLastsOneStepPer60Units) {
    struct Case {
        uint32_t holdTime;
        int holdSteps;
    };
    for (const Case c : {Case{0, 0}, Case{30, 0}, Case{59, 0}, Case{60, 1}, Case{119, 1},
                         Case{120, 2}, Case{600, 10}}) {
        Rig rig;
        rig.live->sweep.holdTime = c.holdTime;
        rig.Steps(2); // arm and read the whole record, then complete it
        ASSERT_EQ(rig.state.sweepComplete, 1);
        int holdSteps = 0;
        for (int i = 0; i < 100 && Arms(rig) == 1; ++i) {
            rig.cycle.AcquisitionStep();
            if (Arms(rig) == 1) {
                EXPECT_EQ(rig.state.statusText, "Hold     ") << c.holdTime;
                ++holdSteps;
            }
        }
        EXPECT_EQ(holdSteps, c.holdSteps) << "holdTime " << c.holdTime;
        EXPECT_EQ(Arms(rig), 2) << c.holdTime;
    }
}

TEST(AcquisitionTest, RunStopDuringASweepLetsItCompleteThenPausesUntilPressedAgain) {
    Rig rig;
    rig.live->sweep.triggerMode = 1;
    rig.driver.pairsPerRead = 100;
    rig.log.on = true;
    rig.Steps(1);
    EXPECT_EQ(rig.state.statusText, "TrgSWP   ");

    rig.cycle.RunStop();
    EXPECT_EQ(rig.state.runState, RS_PAUSE);
    EXPECT_EQ(rig.state.statusText, "PauseSWP ");
    StepUntilStopped(rig);
    EXPECT_EQ(Completions(rig), 1);
    EXPECT_EQ(rig.log.statusAtWrite.size(), 1u);
    rig.Steps(1);
    EXPECT_EQ(rig.state.statusText, "Pause    ");

    const std::size_t callsWhenStopped = rig.driver.calls.size();
    rig.Steps(20);
    EXPECT_EQ(rig.driver.calls.size(), callsWhenStopped);
    EXPECT_EQ(rig.state.statusText, "Pause    ");

    rig.state.eraseRequested = 1; // the Erase button while stopped
    rig.view.hints.clear();
    rig.Steps(1);
    EXPECT_EQ(rig.view.hints, std::vector<int>{core::kHintErase});
    EXPECT_EQ(rig.state.eraseRequested, 0);
    EXPECT_EQ(Arms(rig), 1);

    rig.cycle.RunStop();
    EXPECT_EQ(rig.state.runState, 0);
    EXPECT_EQ(rig.state.statusText, "Sweep    ");
    rig.Steps(1);
    EXPECT_EQ(Arms(rig), 2);
    EXPECT_EQ(rig.state.statusText, "TrgSWP   ");
}

TEST(AcquisitionTest, SingleSweepCountsDownTheHoldInSecondsThenRepeats) {
    Rig rig;
    rig.live->sweep.holdTime = 5;
    rig.driver.pairsPerRead = 100;
    rig.Steps(1); // a sweep is running
    rig.cycle.SingleSweep();
    EXPECT_EQ(rig.state.holdCount, 5u);
    StepUntilStopped(rig);
    EXPECT_EQ(Completions(rig), 1);
    EXPECT_EQ(rig.state.statusText, "SS     5");

    for (const char* expected : {"SS     4", "SS     3", "SS     2", "SS     1"}) {
        rig.cycle.SecondTick();
        EXPECT_EQ(rig.state.statusText, expected);
        rig.Steps(18); // a second of steps: still stopped, the countdown stays shown
        EXPECT_EQ(rig.state.statusText, expected);
        EXPECT_EQ(Arms(rig), 1);
    }
    rig.cycle.SecondTick();
    EXPECT_EQ(rig.state.statusText, "SS     0");
    EXPECT_EQ(rig.state.runState, RS_SINGLE);
    EXPECT_EQ(rig.state.holdCount, 5u);
    rig.Steps(1);
    EXPECT_EQ(Arms(rig), 2);
    StepUntilStopped(rig); // the repeat is again a single sweep
    EXPECT_EQ(Completions(rig), 2);
}

TEST(AcquisitionTest, SingleSweepWithoutHoldStaysStoppedUntilPressedAgain) {
    Rig rig;
    rig.live->sweep.holdTime = 0;
    rig.cycle.SingleSweep();
    StepUntilStopped(rig);
    EXPECT_EQ(rig.state.statusText, "SS ");
    for (int s = 0; s < 3; ++s) {
        rig.cycle.SecondTick();
        rig.Steps(18);
    }
    EXPECT_EQ(Arms(rig), 1);
    rig.cycle.SingleSweep();
    rig.Steps(1);
    EXPECT_EQ(Arms(rig), 2);
}

TEST(AcquisitionTest, PrintingStopsAfterTheRunningSweepAndEndingItResumesFreeRun) {
    struct Case {
        const char* name;
        bool pauseToo;
        bool cancelled;
        bool resumes;
    };
    for (const Case c : {Case{"printed", false, false, true}, Case{"paused", true, false, false},
                         Case{"cancelled", false, true, true}}) {
        Rig rig;
        rig.driver.pairsPerRead = 100;
        rig.Steps(1);
        if (c.pauseToo) {
            rig.cycle.RunStop();
        }
        rig.cycle.BeginPrinting();
        StepUntilStopped(rig);
        EXPECT_EQ(Completions(rig), 1) << c.name;
        rig.Steps(5);
        EXPECT_EQ(rig.state.statusText, "Pause    ") << c.name;
        EXPECT_EQ(Arms(rig), 1) << c.name;
        if (c.cancelled) {
            rig.cycle.CancelPrinting();
        } else {
            rig.cycle.EndPrinting();
        }
        rig.Steps(1);
        EXPECT_EQ(Arms(rig), c.resumes ? 2 : 1) << c.name;
    }
}

TEST(AcquisitionTest, ABlockReportedReadyIsCompletedMeasuredAndLoggedOnce) {
    setenv("TZ", "UTC", 1);
    tzset();
    Rig rig;
    rig.log.on = true;
    rig.driver.pairsPerRead = 500;
    rig.driver.chkTraceResults = {2};
    rig.driver.signal = [](int, uint32_t) { return int16_t{50}; };
    rig.Steps(1);
    EXPECT_EQ(rig.driver.calls, (Calls{"trigcapdly(0)", "chk_trace", "read_samples(500)"}));
    EXPECT_EQ(rig.state.sweepComplete, 1);
    EXPECT_EQ(Completions(rig), 1);
    EXPECT_EQ(rig.log.statusAtWrite.size(), 1u);
    EXPECT_EQ(rig.live->timeText, "01:02:03");
    EXPECT_EQ(rig.live->dateText, "01/02/70");
    EXPECT_FLOAT_EQ(rig.state.liveMeasurements[0].vpk, 11.71875f);

    rig.Steps(1); // the next step starts the next sweep instead of completing again
    EXPECT_EQ(rig.log.statusAtWrite.size(), 1u);
    EXPECT_EQ(Completions(rig), 1);
    EXPECT_EQ(Arms(rig), 2);
}

TEST(AcquisitionTest, ABlockReportedAfterTheRecordIsFullAsksForNoMoreSamples) {
    Rig rig;
    rig.driver.chkTraceResults = {0, 2};
    rig.Steps(2);
    EXPECT_EQ(rig.driver.CallsStartingWith({"read_samples"}),
              (Calls{"read_samples(500)", "read_samples(0)"}));
    EXPECT_EQ(rig.live->samplesRead[0], 500);
    EXPECT_EQ(Completions(rig), 1);
}

TEST(AcquisitionTest, WithNoLiveDocumentNothingReachesTheDriverUntilANewOneIsLive) {
    Rig rig;
    rig.Steps(1);
    rig.live.reset(); // the live window is closed
    rig.driver.calls.clear();
    rig.Steps(10);
    rig.cycle.SecondTick();
    EXPECT_TRUE(rig.driver.calls.empty());
    EXPECT_EQ(rig.state.statusText, "Pause    ");

    // The new document becomes live; the sweep armed before goes on into it, and the
    // following sweeps are armed for it.
    auto next = rig.NewDocument();
    ASSERT_EQ(rig.state.liveDocument, next.get());
    rig.state.activeDocument = next.get();
    rig.driver.signal = [](int, uint32_t) { return int16_t{50}; };
    rig.Steps(1);
    EXPECT_EQ(next->samplesRead[0], 500);
    EXPECT_EQ(next->sampleBuffers[0][499], 50);
    rig.Steps(2);
    EXPECT_FLOAT_EQ(rig.state.liveMeasurements[0].vdc, 11.71875f);
    EXPECT_EQ(Arms(rig), 1);
}

// The library reports an armed sweep of a digitiser that does not answer as waiting and brings
// nothing. With the trigger off nothing needs waiting for: past its delay and first samples
// twice over, and a grace of 2 s, the digitiser counts as not answering, until it answers.
TEST(AcquisitionTest, ASweepThatBringsNothingWithTheTriggerOffMeansTheDigitiserDoesNotAnswer) {
    struct Case {
        const char* name;
        int16_t rate;
        int32_t record;
        int32_t delayTicks;
        int32_t waitSteps; // ceil(1000 * (2 * (delay + first samples) + 2 s) / 55 ms)
    };
    for (const Case& c : {Case{"block, 500 samples of 200 us", 12, 500, 0, 40},
                          Case{"block with a delay of 1 s", 12, 500, 4000, 77},
                          Case{"block of 16384 samples", 12, 16384, 0, 156},
                          Case{"streamed, 2 s a sample", 0, 500, 0, 110},
                          Case{"streamed, 400 us a sample", 11, 500, 0, 37}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.driver.pairsPerRead = 0; // nothing ever comes
        rig.ops.SetRate(rig.live->sweep, c.rate);
        rig.ops.SetRecordLength(rig.live->sweep, c.record);
        rig.live->sweep.delayTicks = c.delayTicks;
        EXPECT_EQ(core::AnswerWaitSteps(rig.live->sweep, &rig.device.info), c.waitSteps);

        rig.Steps(c.waitSteps);
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
        rig.Steps(1);
        EXPECT_FALSE(rig.cycle.DigitiserAnswers());
        EXPECT_EQ(rig.cycle.SilentSteps(), c.waitSteps + 1);
        EXPECT_EQ(Arms(rig), 1);

        // It stays so while nothing comes, and ends with the first samples.
        rig.Steps(50);
        EXPECT_FALSE(rig.cycle.DigitiserAnswers());
        rig.driver.pairsPerRead = 1;
        rig.Steps(1);
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
        EXPECT_EQ(rig.cycle.SilentSteps(), 0);
    }
}

TEST(AcquisitionTest, WhatTheDigitiserBringsOrAWaitForATriggerKeepsItAnswering) {
    {
        SCOPED_TRACE("a block reported ready, even without samples");
        Rig rig;
        rig.driver.pairsPerRead = 0;
        rig.Steps(core::AnswerWaitSteps(rig.live->sweep, &rig.device.info) + 1);
        ASSERT_FALSE(rig.cycle.DigitiserAnswers());
        rig.driver.chkTraceResults = {2};
        rig.Steps(1);
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
    }
    {
        SCOPED_TRACE("streamed samples that come within the wait, and a re-arm after each sweep");
        Rig rig;
        rig.ops.SetRate(rig.live->sweep, 0); // 110 steps' wait
        for (int i = 0; i < 12; ++i) {
            rig.driver.pairsPerRead = 0;
            rig.Steps(100);
            rig.driver.pairsPerRead = 50;
            rig.Steps(1);
        }
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
        EXPECT_GE(Arms(rig), 2);
    }
    {
        SCOPED_TRACE("a setting that re-arms starts the wait again, at the new sweep's length");
        Rig rig;
        rig.driver.pairsPerRead = 0;
        rig.ops.SetRate(rig.live->sweep, 12); // 40 steps' wait
        rig.Steps(30);
        rig.ops.SetRate(rig.live->sweep, 0); // 110 steps' wait, from the next arm
        rig.Steps(110);
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
        rig.Steps(1);
        EXPECT_FALSE(rig.cycle.DigitiserAnswers());
        EXPECT_EQ(Arms(rig), 2);
    }
    {
        SCOPED_TRACE("the trigger on: a silent digitiser may be waiting for it");
        Rig rig;
        rig.driver.pairsPerRead = 0;
        rig.ops.SetTriggerMode(rig.live->sweep, 1);
        rig.Steps(1000);
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
        EXPECT_EQ(rig.state.statusText, "TrgSWP   ");
    }
    {
        SCOPED_TRACE("steps that arm nothing: stopped, or holding between sweeps");
        Rig rig;
        rig.driver.pairsPerRead = 0;
        rig.state.runState = core::RS_PAUSE | core::RS_STOPPED;
        rig.Steps(100);
        rig.state.runState = 0;
        rig.live->sweep.holdTime = 60 * 100;
        rig.state.holdCount = 60 * 100;
        rig.Steps(100);
        EXPECT_TRUE(rig.cycle.DigitiserAnswers());
        EXPECT_EQ(Arms(rig), 0);
    }
}

} // namespace
