// End to end: a sweep captured from the emulated digitiser through the real driver library,
// measured and logged, opens again as a log document with the live document's settings,
// readings and samples.

#include "logging/log_reader.h"
#include "logging/log_writer.h"
#include "support/emulated_digitiser.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(LoggingEndToEnd, ReplaysALoggedSweepOfTheEmulator) {
    testsupport::TempDir dir;
    coretest::EmulatedDigitiser digitiser;
    ASSERT_NO_FATAL_FAILURE(digitiser.Open());
    digitiser.Start();
    core::ProgramState& state = digitiser.state;
    const core::CQuivexDoc& live = digitiser.live;

    logging::LogWriter writer(state);
    writer.logFileName = dir / "sweep.log"; // no digit in the extension: every sweep goes here
    writer.loggingOn = 1;
    core::AcquisitionCycle cycle(state, digitiser.api, &writer);
    ASSERT_EQ(digitiser.CompleteTwoSweeps(cycle), 2) << "no sweep completed within 20 s";

    core::CQuivexDoc replay(state);
    logging::LogReader reader;
    ASSERT_TRUE(replay.OnOpenDocument(writer.logFileName, reader));
    EXPECT_EQ(replay.isLive, 0);
    EXPECT_EQ(state.liveDocument, &live);
    EXPECT_EQ(replay.sweep.recordLength, 2000);
    EXPECT_EQ(replay.sweep.rateIndex, live.sweep.rateIndex);
    EXPECT_EQ(replay.sweep.sampleIntervalNs, live.sweep.sampleIntervalNs);
    EXPECT_EQ(replay.timeText, live.timeText);
    EXPECT_EQ(replay.dateText, live.dateText);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(replay.channels[c].vdivIndex, live.channels[c].vdivIndex);
        EXPECT_EQ(replay.channels[c].mode, live.channels[c].mode);
        // The readings as written, with six decimals.
        char written[64];
        std::snprintf(written, sizeof written, "%f",
                      static_cast<double>(state.liveMeasurements[c].vrms));
        EXPECT_EQ(replay.loggedMeasurements[c].vrms,
                  static_cast<float>(std::strtod(written, nullptr)));
        // Each sample comes back as captured.
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(replay.sampleBuffers[c][i], live.sampleBuffers[c][i]) << "sample " << i;
        }
    }
}

} // namespace
