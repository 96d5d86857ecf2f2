#pragma once
// The timer-driven acquisition cycle: one step per 55 ms tick decides whether to wait, hold,
// arm a new sweep or collect samples; one second tick counts down the single-sweep repeat.
// Also the run-state commands (Run/Stop, Single Sweep, printing) that steer it.
// Everything here runs on the user-interface thread.

#include "core/driver_api.h"
#include "core/program_state.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string_view>

namespace core {

class CQuivexDoc;
class LogSink;
struct SweepSettings;

// The periods of the two timers that drive the cycle, in both programs.
inline constexpr int kStepPeriodMs = 55;
inline constexpr int kSecondPeriodMs = 1000;

// A digitiser that does not answer looks to the cycle like a sweep armed and never triggered:
// the library reports the capture as waiting and brings no samples. With the trigger off a
// sweep needs no trigger, so one that brings nothing for longer than its delay and its first
// samples take, and this much more, has a digitiser that does not answer.
inline constexpr int kAnswerGraceMs = 2000;
// What the window shows meanwhile.
inline constexpr std::string_view kNoAnswerText =
    "The digitiser does not answer: is it connected and powered?";

// How many steps an armed sweep with the trigger off may bring nothing before the digitiser
// counts as not answering: its delay, then one sample at streamed rates or the whole record at
// block rates (which the digitiser captures before it reports), twice over, plus the grace.
int32_t AnswerWaitSteps(const SweepSettings& sweep, const DeviceInfo* device);

class AcquisitionCycle {
public:
    using Clock = std::function<std::time_t()>;

    // `log` may be null (no logging). `clock` gives the time stamp of completed sweeps.
    AcquisitionCycle(
        ProgramState& state, const DriverApi& driver, LogSink* log = nullptr,
        Clock clock = [] { return std::time(nullptr); });

    void AcquisitionStep(); // every tick of timer 1
    void SecondTick();      // every tick of timer 2

    // Run-state commands. The bar buttons call the first two only while there is a live
    // document.
    void RunStop();
    void SingleSweep();
    void BeginPrinting();  // before the print dialog is shown
    void CancelPrinting(); // the print dialog was cancelled
    void EndPrinting();

    // False from the step at which an armed sweep with the trigger off has brought nothing for
    // AnswerWaitSteps steps, true again from the first step that brings samples or a block.
    // With the trigger on a silent digitiser may be waiting for its trigger: no judgement.
    bool DigitiserAnswers() const { return answers_; }
    // Steps since the sweep was armed or last brought something, while nothing came.
    int32_t SilentSteps() const { return silentSteps_; }

private:
    void NoteAnswer(bool answered, const SweepSettings& sweep);
    uint32_t Read(CQuivexDoc& live);
    void CompleteSweep(CQuivexDoc& live);
    void ResumeAfterPrinting();

    ProgramState& state_;
    const DriverApi& driver_;
    LogSink* log_;
    Clock clock_;
    bool answers_ = true;
    int32_t silentSteps_ = 0;
    int32_t answerWaitSteps_ = 0; // for the sweep armed last
};

} // namespace core
