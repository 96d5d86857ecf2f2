#pragma once
// The real driver library on its emulated digitiser, for the end-to-end tests: a live document
// that is also the active one, its settings sent to the device, and the acquisition loop that
// waits for complete sweeps. Links with quivex_core_driver.

#include "core/acquisition_cycle.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/real_driver.h"
#include "core/setting_operations.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace coretest {

// Channel 1 carries a 50 Hz sine of 10 V amplitude, channel 2 0 V.
class EmulatedDigitiser {
public:
    // The emulator reads its signals from the environment; a real device named there would be
    // taken instead.
    EmulatedDigitiser() : api(BindEmulator()) {}

    core::DriverApi api;
    core::ProgramState state;
    core::CQuivexDoc live{state};
    core::SettingOperations ops{state, api, nullptr};

    // Opens the live document and asks the library for its device. Fatal failures end only this
    // call: wrap it in ASSERT_NO_FATAL_FAILURE.
    void Open() {
        ASSERT_TRUE(live.OnNewDocument());
        state.activeDocument = &live;
        state.deviceInfo = api.qvaconfig(state.portIndex);
        ASSERT_NE(state.deviceInfo, nullptr);
    }

    // Starts the device with every setting of the live document, then 2 ms/div (40 us per
    // sample) and 2000 samples: four periods of 50 Hz. 10 V amplitude at 5 V/div on channel 1
    // stays inside the converter.
    void Start() {
        api.startqva(state.portIndex);
        ops.ApplySweepSettings(live.sweep);
        for (int i = 0; i < 2; ++i) {
            live.channels[i].channel = static_cast<int16_t>(i);
            ops.ApplyChannelSettings(live.channels[i]);
        }
        ops.SetRate(live.sweep, 14);
        ops.SetRecordLength(live.sweep, 2000);
        ops.SetVdiv(live.channels[0], 1);
    }

    // Steps `cycle` as timer 1 does until two sweeps have completed or 20 s have passed, then
    // ends the library. Returns the sweeps completed.
    int CompleteTwoSweeps(core::AcquisitionCycle& cycle) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int completed = 0;
        while (completed < 2 && std::chrono::steady_clock::now() < deadline) {
            cycle.AcquisitionStep();
            if (state.sweepComplete != 0) {
                ++completed; // the second sweep is the first one armed with all settings in place
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(55));
        }
        api.endqva();
        return completed;
    }

private:
    static core::DriverApi BindEmulator() {
        unsetenv("QVAPORT_DEVICE");
        setenv("QVAPORT_EMULATOR", "ch1=sine:50:10,ch2=dc:0", 1);
        return core::realDriver();
    }
};

} // namespace coretest
