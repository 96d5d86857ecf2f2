// Every record the writer makes reads back as written: fields wider than their format
// (200 kHz, -10 kV and below) do not shift the fields after them, every count of every V/div
// step comes back as the same count, and the logged delay is the document's delay.

#include "core/quivex_doc.h"
#include "core/units.h"
#include "logging/log_reader.h"
#include "logging/log_record.h"
#include "support/documents.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

struct ReaderFields : testing::Test {
    TempDir dir;
    loggingtest::LiveDocument live;
    core::ProgramState& state = live.state; // the reader takes the device's tables from here
    core::CQuivexDoc doc{state};

    // Writes the live document's record and reads it back into `doc`.
    void RoundTrip() {
        std::string record;
        logging::FormatLogRecord(*live, state.liveMeasurements, state.fullScaleCounts, record);
        dir.Touch("record.log", record);
        ASSERT_TRUE(logging::ReadLogFile(doc, dir / "record.log"));
    }
    // Both channels' samples over the record, with the first mismatch named.
    void ExpectSamplesAsWritten() {
        for (int c = 0; c < 2; ++c) {
            for (int32_t i = 0; i < live->sweep.recordLength; ++i) {
                ASSERT_EQ(doc.sampleBuffers[c][i], live->sampleBuffers[c][i])
                    << "channel " << c + 1 << " sample " << i;
            }
        }
    }
};

// A channel-1 frequency of 200 kHz takes 13 characters in "%12f"; so do volts of -10 kV and
// below on a X1000 probe. Channel 2's reading and samples follow their own separator.
TEST_F(ReaderFields, AWideFieldDoesNotShiftTheNextOne) {
    live->sweep.recordLength = 256;
    auto& ch = live->channels;
    ch[0].probeIndex = 5; // X1000 at 10 V/div: -128 counts are -30000 V
    ch[0].vdivIndex = 0;
    ch[1].vdivIndex = 6;
    for (int i = 0; i < 256; ++i) {
        live->sampleBuffers[0][i] = static_cast<int16_t>(i - 128);
        live->sampleBuffers[1][i] = static_cast<int16_t>(127 - i);
    }
    core::MeasurementPair& m = state.liveMeasurements;
    m[0].frequency = 200000.0f;
    m[1].frequency = 50.0f;
    m[0].period = 5e-6f;
    m[1].period = 0.02f;
    m[0].vmin = -30000.0f;
    m[1].vmin = -0.375f;
    m[0].vpp = 123456.5f;
    m[1].vpp = 0.75f;
    ch[0].offsetVolts = -12345.5f; // a wide setting, too; taken out of the samples again
    ch[1].offsetVolts = 0.25f;
    ch[0].gain = 1;
    ch[1].gain = 1;
    RoundTrip();
    EXPECT_EQ(doc.loggedMeasurements[0].frequency, 200000.0f);
    EXPECT_EQ(doc.loggedMeasurements[1].frequency, 50.0f);
    EXPECT_EQ(doc.loggedMeasurements[1].period, 0.02f);
    EXPECT_EQ(doc.loggedMeasurements[0].vmin, -30000.0f);
    EXPECT_EQ(doc.loggedMeasurements[1].vmin, -0.375f);
    EXPECT_EQ(doc.loggedMeasurements[0].vpp, 123456.5f);
    EXPECT_EQ(doc.loggedMeasurements[1].vpp, 0.75f);
    EXPECT_EQ(doc.channels[0].offsetVolts, -12345.5f);
    EXPECT_EQ(doc.channels[1].offsetVolts, 0.25f);
    EXPECT_EQ(doc.channels[1].vdivIndex, 6);
    EXPECT_EQ(doc.channels[0].probeFactor, 1000);
    ExpectSamplesAsWritten();
}

// Lines whose numbers stand in the format's columns without the separators read as they
// always did: from the channel's column.
TEST_F(ReaderFields, ColumnsWithoutSeparatorsReadFromTheirPlaces) {
    std::string text = "SWP0    2      2\r\n\r\n\r\n\r\n";
    const auto append = [&](const char* format, auto... values) {
        char line[128];
        std::snprintf(line, sizeof line, format, values...);
        text += line;
    };
    append(" %4d  %12d  %12d\r\n", 12, 3, 4);
    for (int r = 0; r < 8; ++r) {
        append(" %4s  %12f  %12f\r\n", "Vxx", 1.5 + r, -2.25 - r);
    }
    append(" %4s  %12d  %12d\r\n", "Mode", 1, 2);
    append(" %4s  %12f  %12f\r\n", "Vref", 1.0, 1.0);
    append(" %4s  %12f  %12f\r\n", "Voff", 0.0, 0.0);
    append(" %4s  %12d  %12d\r\n", "Vert", 0, 0);
    append(" %4s  %12d  %12d\r\n", "PrbX", 1, 1);
    append(" %12f  %12f  %12f\r\n", 0.0, 0.234375, -0.5859375);
    append(" %12f  %12f  %12f\r\n", 0.0002, 1.171875, 0.0);
    dir.Touch("columns.log", text);
    ASSERT_TRUE(logging::ReadLogFile(doc, dir / "columns.log"));
    EXPECT_EQ(doc.sweep.rateIndex, 12);
    EXPECT_EQ(doc.channels[0].vdivIndex, 3);
    EXPECT_EQ(doc.channels[1].vdivIndex, 4);
    EXPECT_EQ(doc.loggedMeasurements[0].vpp, 1.5f);
    EXPECT_EQ(doc.loggedMeasurements[1].vpp, -2.25f);
    EXPECT_EQ(doc.loggedMeasurements[1].frequency, -9.25f);
    EXPECT_EQ(doc.channels[1].mode, 2);
    // 1 V/div: 0.0234375 V per count; 0.5 V/div: 0.01171875 V per count.
    EXPECT_EQ(doc.sampleBuffers[0][0], 10);
    EXPECT_EQ(doc.sampleBuffers[1][0], -50);
    EXPECT_EQ(doc.sampleBuffers[0][1], 50);
}

// The writer's six decimals and single precision put a sample's volts within a fraction of a
// count of the count; the nearest count is the one written. Every count, every V/div step,
// every probe, with and without an offset, on the 8-bit and the 12-bit converter.
struct Converter {
    int32_t fullScaleCounts;
};

class EveryCount : public ReaderFields, public testing::WithParamInterface<Converter> {};

TEST_P(EveryCount, ComesBackAsTheSameCount) {
    const int32_t counts = GetParam().fullScaleCounts;
    state.fullScaleCounts = counts;
    live->sweep.recordLength = counts;
    for (int c = 0; c < 2; ++c) {
        for (int32_t i = 0; i < counts; ++i) {
            // Channel 2 runs the other way, so that both see every count on every line.
            const int32_t count = c == 0 ? i - counts / 2 : counts / 2 - 1 - i;
            live->sampleBuffers[c][i] = static_cast<int16_t>(count);
        }
    }
    for (int16_t vdiv = 0; vdiv < core::kVdivSteps; ++vdiv) {
        for (int16_t probe = 0; probe < core::kProbeCount; ++probe) {
            for (const float offset : {0.0f, -0.5f, 2.7f}) {
                SCOPED_TRACE(testing::Message() << "V/div step " << vdiv << ", probe " << probe
                                                << ", offset " << offset);
                for (core::ChannelSettings& ch : live->channels) {
                    ch.vdivIndex = vdiv;
                    ch.probeIndex = probe;
                    ch.offsetVolts = offset;
                    ch.gain = 1;
                }
                RoundTrip();
                ExpectSamplesAsWritten();
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Converters, EveryCount, testing::Values(Converter{256}, Converter{4096}),
                         [](const testing::TestParamInfo<Converter>& param) {
                             return std::to_string(param.param.fullScaleCounts) + "Counts";
                         });

// The delay of line 0 is the document's: the views, the cursors, Copy Text and the exports
// take the times of the samples from it; the Sweep Setup dialog shows its ticks.
TEST_F(ReaderFields, TheLoggedDelayIsTheDocumentsDelay) {
    const struct {
        float delay;
        int32_t ticks;
    } cases[] = {{0.5f, 2000}, {0.00025f, 1}, {13.0f, 52000}, {0.0f, 0}};
    for (const auto& [delay, ticks] : cases) {
        live->sweep.delaySeconds = delay;
        doc.sweep.delaySeconds = 7.0f; // what an earlier read left
        doc.sweep.delayTicks = 28000;
        RoundTrip();
        char written[32];
        std::snprintf(written, sizeof written, "%f", static_cast<double>(delay));
        EXPECT_EQ(doc.sweep.delaySeconds, std::stof(written)) << written;
        EXPECT_EQ(doc.sweep.delayTicks, ticks) << written;
    }
}

// A delay outside the settings' range, or no number, counts as none.
TEST_F(ReaderFields, ADelayOutsideItsRangeCountsAsNone) {
    for (const char* delay : {"  -0.500000", "  13.100000", "        nan", "   1e9999  ", "   abc     "}) {
        SCOPED_TRACE(delay);
        std::string record;
        live->sweep.delaySeconds = 0.75f;
        logging::FormatLogRecord(*live, state.liveMeasurements, state.fullScaleCounts, record);
        record.replace(record.find("   0.750000,"), 11, delay);
        dir.Touch("delay.log", record);
        doc.sweep.delaySeconds = 7.0f;
        ASSERT_TRUE(logging::ReadLogFile(doc, dir / "delay.log"));
        EXPECT_EQ(doc.sweep.delaySeconds, 0.0f);
    }
}

} // namespace
