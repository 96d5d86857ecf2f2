#pragma once
// A fresh instrument for one test: program state, scripted driver, recording bars, status
// pane and views, and a live document that is also the active one, started with the type-1
// test device.

#include "core/acquisition_cycle.h"
#include "core/instrument_start.h"
#include "core/log_sink.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/setting_operations.h"
#include "recorders.h"
#include "scripted_driver.h"

#include <memory>
#include <string>
#include <vector>

namespace coretest {

class RecordingLog : public core::LogSink {
public:
    explicit RecordingLog(core::ProgramState& state) : state_(state) {}
    bool on = false;
    std::string fileName = "log00000";
    std::vector<std::string> statusAtWrite; // the status text when each record was written
    bool LoggingOn() const override { return on; }
    std::string_view LogFileName() const override { return fileName; }
    void WriteLogRecord() override { statusAtWrite.push_back(state_.statusText); }

private:
    core::ProgramState& state_;
};

struct Rig {
    TestDevice device;
    core::ProgramState state;
    ScriptedDriver driver;
    core::DriverApi api = driver.Api();
    RecordingBars bars;
    RecordingPane pane;
    RecordingLog log{state};
    int averagingResets = 0;
    core::SettingOperations ops{state, api, &bars, [this] { ++averagingResets; }};
    core::AcquisitionCycle cycle{state, api, &log, [] { return std::time_t{86400 + 3723}; }};
    std::unique_ptr<core::CQuivexDoc> live;
    RecordingView view;

    Rig() {
        state.statusPane = &pane;
        state.deviceInfo = &device.info;
        live = NewDocument();
        live->channels[1].channel = 1; // as start-up numbers them
        state.activeDocument = live.get();
        live->AddView(view);
    }
    ~Rig() {
        if (live) {
            live->RemoveView(view);
        }
    }

    std::unique_ptr<core::CQuivexDoc> NewDocument() {
        auto doc = std::make_unique<core::CQuivexDoc>(state);
        doc->OnNewDocument();
        return doc;
    }

    // Start-up's transfer of all settings of the live document to the digitiser.
    void ApplyAll() { core::ApplyLiveSettings(state, ops); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            cycle.AcquisitionStep();
        }
    }
};

} // namespace coretest
