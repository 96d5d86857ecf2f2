// End to end: the real driver library and its emulated digitiser, captured through the
// acquisition cycle and measured.

#include "support/emulated_digitiser.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(CoreEndToEnd, CapturesAndMeasuresASineFromTheEmulator) {
    coretest::EmulatedDigitiser digitiser;
    ASSERT_NO_FATAL_FAILURE(digitiser.Open());
    ASSERT_EQ(digitiser.state.deviceInfo->dev_type, 1);
    digitiser.Start();

    core::ProgramState& state = digitiser.state;
    core::AcquisitionCycle cycle(state, digitiser.api);
    const int completed = digitiser.CompleteTwoSweeps(cycle);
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
