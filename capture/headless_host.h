#pragma once
// The instrument without a window: the program-wide state, the live document, the setting
// operations and the acquisition cycle over a driver table, brought up in the windowed
// program's order (device description, device parameters, library start, every setting to
// the digitiser) and stopped with endqva.

#include "capture/capture_options.h"
#include "capture/sweep_sink.h"
#include "core/acquisition_cycle.h"
#include "core/driver_api.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/setting_operations.h"

#include <optional>
#include <string>

namespace capture {

class HeadlessHost {
public:
    // Every completed sweep goes to a new file of `format` in `folder`.
    HeadlessHost(const core::DriverApi& driver, OutputFormat format, const std::string& folder);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Start-up, the windowed program's (core::StartInstrument): qvaconfig, the device
    // parameters, startqva, then every setting of the live document to the digitiser. A device
    // that cannot be opened ends the process (the driver library does so, with status 1 and a
    // line on stderr).
    void Start(int32_t portIndex);

    // Applies the values of a configuration file's text through the setting operations, as
    // Open CFG does, with the same check: a text with any value missing, unreadable, beyond its
    // field or outside its table is refused whole, and the result says why.
    std::optional<std::string> ApplyConfiguration(const std::string& text);

    void AcquisitionStep() { cycle_.AcquisitionStep(); }
    void SecondTick() { cycle_.SecondTick(); }

    // endqva, once; the destructor calls it too.
    void Stop();

    core::ProgramState& state() { return state_; }
    core::CQuivexDoc& live() { return live_; }
    const SweepSink& sink() const { return sink_; }
    const core::AcquisitionCycle& cycle() const { return cycle_; }

private:
    core::DriverApi driver_;
    core::ProgramState state_;
    core::CQuivexDoc live_{state_};
    SweepSink sink_;
    core::SettingOperations operations_;
    core::AcquisitionCycle cycle_;
    bool started_ = false;
};

} // namespace capture
