/*
 * Runs the live document's sweeps as a state machine that each timer step moves on by a little. A
 * step passes the stop, completion and hold gates in turn, arms a sweep if one is pending, then
 * polls the driver and reads what is there. Completion takes two steps: CompleteSweep measures and
 * logs the sweep and sets sweepComplete, and the next step turns that flag into a stop, a hold or
 * a restart. The commands mostly just change bits of runState, which later steps act on, so a
 * sweep in progress is never cut short by them.
 */
#include "core/acquisition_cycle.h"

#include "core/log_sink.h"
#include "core/quivex_doc.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace core {

namespace {
// Hold units used up by one free-running step. A holdTime of 150 goes 150, 90, 30: two steps hold,
// and the third finds less than 60 and restarts.
constexpr uint32_t kHoldUnitsPerStep = 60;
constexpr uint16_t kStopRequests = RS_PAUSE | RS_PRINTING | RS_SINGLE;

std::string FormatTime(std::time_t t, const char* format) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}
} // namespace

// With no delay and 500 samples at 1 ms, a block rate gives 2 * 0.5 s + 2 s = 3 s, or 55 steps; a
// streamed rate gives 2.002 s, or 37 steps.
int32_t AnswerWaitSteps(const SweepSettings& sweep, const DeviceInfo* device) {
    constexpr double kTickSeconds = 0.00025; // of the arm frame's delay
    double periodSeconds = sweep.sampleIntervalNs * 1e-9;
    bool streamed = false;
    // Without a table entry for the rate, the sweep's own interval is used and the whole record is
    // waited for, the longer of the two estimates.
    if (device != nullptr && sweep.rateIndex >= 0 && sweep.rateIndex < device->rate_count) {
        periodSeconds = std::max(periodSeconds, device->sample_period_ns[sweep.rateIndex] * 1e-9);
        streamed = sweep.rateIndex < device->stream_rate_count;
    }
    const double firstSamples = streamed ? periodSeconds : periodSeconds * sweep.recordLength;
    const double seconds =
        2 * (sweep.delayTicks * kTickSeconds + firstSamples) + kAnswerGraceMs / 1000.0;
    return static_cast<int32_t>(std::ceil(seconds * 1000.0 / kStepPeriodMs));
}

AcquisitionCycle::AcquisitionCycle(ProgramState& state, const DriverApi& driver, LogSink* log,
                                   Clock clock)
    : state_(state), driver_(driver), log_(log), clock_(std::move(clock)) {}

void AcquisitionCycle::AcquisitionStep() {
    if (state_.nextDocumentIsLive != 0 || state_.liveDocument == nullptr) {
        state_.SetStatusMode(kStatusPause);
        return;
    }
    CQuivexDoc& live = *state_.liveDocument;
    const SweepSettings& sweep = live.sweep;

    // An erase is still served while stopped, since the restart code below is not reached.
    if ((state_.runState & RS_STOPPED) != 0) {
        if (state_.eraseRequested != 0) {
            state_.eraseRequested = 0;
            live.UpdateAllViews(kHintErase);
        }
        // In single-sweep mode SecondTick shows the countdown, which Pause would overwrite.
        if ((state_.runState & RS_SINGLE) == 0) {
            state_.SetStatusMode(kStatusPause);
        }
        return;
    }

    if (state_.sweepComplete != 0) {
        state_.sweepComplete = 0;
        // Set even when the cycle stops below, so that clearing RS_STOPPED is enough to arm the
        // next sweep.
        state_.restartPending = 1;
        if ((state_.runState & RS_SINGLE) != 0) {
            state_.SetStatusMode(kStatusSingleSweep);
        } else {
            state_.holdCount = sweep.holdTime;
        }
        // Pause, printing and single sweep all take effect here, once the sweep in progress has
        // completed.
        if (state_.runState != 0) {
            state_.runState |= RS_STOPPED;
            return;
        }
        state_.SetStatusMode(kStatusCalc);
    }

    if ((state_.runState & RS_SINGLE) == 0 && sweep.holdTime != 0) {
        if (state_.holdCount >= kHoldUnitsPerStep) {
            state_.holdCount -= kHoldUnitsPerStep;
            state_.SetStatusMode(kStatusHold);
            return;
        }
        // Zero lets the later steps of the sweep pass the hold test.
        state_.holdCount = 0;
    }

    // The erase gets a step of its own, and restartPending stays set until the sweep is really
    // armed.
    if (state_.restartPending != 0) {
        if (state_.eraseRequested != 0) {
            state_.eraseRequested = 0;
            live.UpdateAllViews(kHintErase);
            return; // the restart follows at the next step
        }
        live.UpdateAllViews(kHintNewSweep);
        state_.restartPending = 0;
        state_.SetStatusMode(sweep.triggerMode != 0 ? kStatusTriggeredSweep : kStatusSweep);
        live.samplesRead = {0, 0};
        live.samplesDrawn = {0, 0};
        driver_.trigcapdly(sweep.delayTicks);
        silentSteps_ = 0;
        answerWaitSteps_ = AnswerWaitSteps(sweep, state_.deviceInfo);
    }

    const int32_t traceState = driver_.chk_trace();
    uint32_t got = 0;
    // A ready block completes the sweep in the same step. A streamed record completes one step
    // after its last samples arrive, when the count is found full.
    if (traceState == 2) {
        got = Read(live);
        CompleteSweep(live);
    } else if (live.samplesRead[0] < sweep.recordLength) {
        got = Read(live);
    } else {
        CompleteSweep(live);
    }
    // 1: a stream complete, 2: a block ready; either way the digitiser has spoken.
    NoteAnswer(traceState == 1 || traceState == 2 || got > 0, sweep);

    if (state_.nextDocumentIsLive == 0) {
        if (state_.sweepComplete != 0) {
            live.UpdateAllViews(kHintSweepComplete);
        } else if (live.samplesRead[0] > live.samplesDrawn[0]) {
            live.UpdateAllViews(kHintNewSamples);
        }
    }
}

void AcquisitionCycle::NoteAnswer(bool answered, const SweepSettings& sweep) {
    if (answered) {
        silentSteps_ = 0;
        answers_ = true;
        return;
    }
    // A silent step proves nothing here, so both the count and the last verdict stay as they are.
    if (sweep.triggerMode != 0) {
        return;
    }
    ++silentSteps_;
    // With a wait of 37 steps, the 38th silent step changes the verdict. Arming a new sweep resets
    // the count but not the verdict; only an answer does that.
    if (silentSteps_ > answerWaitSteps_) {
        answers_ = false;
    }
}

uint32_t AcquisitionCycle::Read(CQuivexDoc& live) {
    // Never ask for more than the record still lacks or the arrays still hold: a block
    // reported ready after the record is full asks for nothing.
    const int32_t capacity =
        static_cast<int32_t>(std::min(live.sampleBuffers[0].size(), live.sampleBuffers[1].size()));
    const int32_t end = std::min(live.sweep.recordLength, capacity);
    // Keeps the offset inside the arrays if the record length was shortened during the sweep. With
    // 480 of 500 samples read, 20 are wanted.
    const int32_t already = std::clamp(live.samplesRead[0], 0, end);
    const auto wanted = static_cast<uint32_t>(end - already);
    const uint32_t got = driver_.read_samples(live.sampleBuffers[0].data() + already,
                                              live.sampleBuffers[1].data() + already, wanted);
    live.samplesRead[0] = already + static_cast<int32_t>(std::min(got, wanted));
    // Both channels advance together, so the cycle tests only the first count.
    live.samplesRead[1] = live.samplesRead[0];
    return got;
}

// The time stamp and the measurements must be in place before the log record is written, because
// the record is made from them.
void AcquisitionCycle::CompleteSweep(CQuivexDoc& live) {
    state_.sweepComplete = 1;
    live.sweepTime = clock_();
    live.timeText = FormatTime(live.sweepTime, "%H:%M:%S");
    live.dateText = FormatTime(live.sweepTime, "%m/%d/%y");
    state_.SetStatusMode(kStatusCalc);
    for (int c = 0; c < 2; ++c) {
        state_.liveMeasurements[c].Measure(std::span<const int16_t>(live.sampleBuffers[c]),
                                           live.sweep, live.channels[c], state_.fullScaleCounts);
    }
    if (log_ != nullptr && log_->LoggingOn()) {
        state_.SetStatusMode(kStatusLog);
        log_->WriteLogRecord();
    }
    state_.SetStatusMode(kStatusHold);
}

// The countdown also runs while a sweep is being captured, so it times from start to start. If it
// expires before the sweep has completed, there is no stop to lift, and the restart waits for the
// next expiry. With a holdTime of 0 nothing counts down and the single sweep does not repeat.
void AcquisitionCycle::SecondTick() {
    if (state_.liveDocument == nullptr || state_.holdCount == 0 ||
        (state_.runState & RS_SINGLE) == 0) {
        return;
    }
    --state_.holdCount;
    state_.SetStatusMode(kStatusSingleSweep);
    if (state_.holdCount == 0) {
        // RS_SINGLE stays set, so the repeated sweep stops again when complete.
        state_.runState &= static_cast<uint16_t>(~RS_STOPPED);
        state_.holdCount = state_.liveDocument->sweep.holdTime;
    }
}

void AcquisitionCycle::RunStop() {
    if ((state_.runState & kStopRequests) != 0) {
        // Drops RS_STOPPED along with the request; otherwise the steps would keep returning early.
        state_.runState = 0;
        state_.SetStatusMode(kStatusSweep);
    } else if (state_.runState == 0) {
        state_.runState |= RS_PAUSE;
        state_.SetStatusMode(kStatusPauseSweep);
    }
}

void AcquisitionCycle::SingleSweep() {
    if (state_.liveDocument == nullptr) {
        return;
    }
    // Lets a stopped cycle arm again; a sweep already running simply becomes the single one.
    state_.runState &= static_cast<uint16_t>(~RS_STOPPED);
    state_.runState |= RS_SINGLE;
    state_.holdCount = state_.liveDocument->sweep.holdTime;
}

void AcquisitionCycle::BeginPrinting() {
    state_.runState |= RS_PRINTING;
}

void AcquisitionCycle::ResumeAfterPrinting() {
    state_.runState &= static_cast<uint16_t>(~RS_PRINTING);
    // A stop left over from printing alone is lifted, but one that pause or single sweep also
    // asked for remains.
    if ((state_.runState & ~RS_STOPPED) == 0) {
        state_.runState = 0;
    }
}

void AcquisitionCycle::CancelPrinting() {
    // Same as the end of printing: a sweep completed while the print dialog was open has set
    // RS_STOPPED, and clearing only RS_PRINTING would leave acquisition stopped with nothing
    // that Run/Stop could lift.
    ResumeAfterPrinting();
}

void AcquisitionCycle::EndPrinting() {
    ResumeAfterPrinting();
}

} // namespace core
