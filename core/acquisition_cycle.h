#pragma once
// The timer-driven acquisition cycle: one step per 55 ms tick decides whether to wait, hold,
// arm a new sweep or collect samples; one second tick counts down the single-sweep repeat.
// Also the run-state commands (Run/Stop, Single Sweep, printing) that steer it.
// Everything here runs on the user-interface thread.

#include "core/driver_api.h"
#include "core/program_state.h"

#include <ctime>
#include <functional>

namespace core {

class CQuivexDoc;
class LogSink;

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

private:
    void Read(CQuivexDoc& live);
    void CompleteSweep(CQuivexDoc& live);
    void ResumeAfterPrinting();

    ProgramState& state_;
    const DriverApi& driver_;
    LogSink* log_;
    Clock clock_;
};

} // namespace core
