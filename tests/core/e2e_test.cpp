// End to end: the real driver library and its emulated digitiser, captured through the
// acquisition cycle and measured.

#include "core/acquisition_cycle.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/real_driver.h"
#include "core/setting_operations.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(CoreEndToEnd, CapturesAndMeasuresASineFromTheEmulator) {
    unsetenv("QVAPORT_DEVICE");
    setenv("QVAPORT_EMULATOR", "ch1=sine:50:10,ch2=dc:0", 1);
    const core::DriverApi api = core::realDriver();
    core::ProgramState state;
    core::CQuivexDoc live(state);
    ASSERT_TRUE(live.OnNewDocument());
    state.activeDocument = &live;
    state.deviceInfo = api.qvaconfig(state.portIndex);
    ASSERT_NE(state.deviceInfo, nullptr);
    ASSERT_EQ(state.deviceInfo->dev_type, 1);
    api.startqva(state.portIndex);

    core::SettingOperations ops(state, api, nullptr);
    ops.ApplySweepSettings(live.sweep);
    for (int i = 0; i < 2; ++i) {
        live.channels[i].channel = static_cast<int16_t>(i);
        ops.ApplyChannelSettings(live.channels[i]);
    }
    // 2 ms/div: 40 us per sample, 500 samples = 20 ms = one period of 50 Hz; use 2000
    // samples for four periods. 10 V amplitude at 5 V/div stays inside the converter.
    ops.SetRate(live.sweep, 14);
    ops.SetRecordLength(live.sweep, 2000);
    ops.SetVdiv(live.channels[0], 1);

    core::AcquisitionCycle cycle(state, api);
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
    ASSERT_EQ(completed, 2) << "no sweep completed within 20 s";

    const core::Measurements& m = state.liveMeasurements[0];
    const float voltsPerCount = 15000.0f / 500 / 256; // one count at 5 V/div
    const float secondsPerSample = 40e-6f;
    EXPECT_NEAR(m.period, 0.02f, secondsPerSample);
    EXPECT_NEAR(m.frequency, 50.0f, 50.0f * secondsPerSample / 0.02f);
    EXPECT_NEAR(m.vrms, 10.0f / std::sqrt(2.0f), voltsPerCount);
    EXPECT_NEAR(state.liveMeasurements[1].vrms, 0.0f, voltsPerCount);
}

} // namespace
