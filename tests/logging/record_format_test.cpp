// The log record's bytes: the documented example, the column positions the reader relies on,
// and the printf formats themselves as the reference for every field.

#include "logging/log_record.h"
#include "support/documents.h"
#include "support/printf_record.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using loggingtest::LiveDocument;

std::string Record(const core::CQuivexDoc& doc, const core::MeasurementPair& m,
                   int32_t fullScaleCounts = 256) {
    std::string out = "stale bytes that must go";
    logging::FormatLogRecord(doc, m, fullScaleCounts, out);
    return out;
}

// The lines without their CR LF; fails the test on a bare LF or CR.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end in CR LF";
            break;
        }
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end: " << line;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

double NumberAt(const std::string& line, std::size_t column) {
    return column < line.size() ? std::strtod(line.c_str() + column, nullptr) : 0.0;
}

// The settings of the documented example: 500 samples at 10 ms/div, no delay, rising edge on
// CH 1 at level 0, both channels at V/div step 3.
void ExampleSettings(LiveDocument& live) {
    live->sweep.recordLength = 500;
    live->sweep.rateIndex = 12;
    live->sweep.sampleIntervalNs = 200000;
    live->sweep.triggerMode = 1;
    live->channels[0].vdivIndex = 3;
    live->channels[1].vdivIndex = 3;
    live->sampleBuffers[0][0] = 10;
    live->sampleBuffers[1][0] = -50;
}

TEST(LogRecord, ReproducesTheDocumentedExample) {
    LiveDocument live;
    ExampleSettings(live);
    core::MeasurementPair m = core::NewMeasurementPair();
    m[0].vpp = 1.5f;
    m[1].vpp = 0.25f;
    const std::vector<std::string> lines = Lines(Record(*live, m));
    ASSERT_EQ(lines.size(), 518u); // 18 header lines and 500 sample lines
    EXPECT_EQ(lines[0], "SWP0,   2,    500,     200000,   0.000000, 14:05:09  03/04/99");
    EXPECT_EQ(lines[1], "   1,     0,     0 ");
    EXPECT_EQ(lines[2], " TITLE");
    EXPECT_EQ(lines[3], " COMMENT");
    EXPECT_EQ(lines[4], "   12,            3,            3");
    EXPECT_EQ(lines[5], " Vpp ,     1.500000,     0.250000");
    EXPECT_EQ(lines[18], "     0.000000,     0.234375,    -1.171875");
    EXPECT_EQ(lines[19], "     0.000200,     0.000000,     0.000000");
}

// The program runs in the user's locale; a decimal-comma locale must not reach the file, on
// the fast path or the wide values that take the slow one.
TEST(LogRecord, IsTheSameInADecimalCommaLocale) {
    LiveDocument live;
    ExampleSettings(live);
    live->sweep.delaySeconds = 0.5f;
    live->sampleBuffers[0][1] = 100;
    core::MeasurementPair m = core::NewMeasurementPair();
    m[0].vpp = 1.5f;
    m[1].vrms = 3.0e12f; // beyond the fast formatter's range
    const std::string inC = Record(*live, m);
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    }
    const std::string inGerman = Record(*live, m);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(inGerman, inC);
    EXPECT_NE(inC.find("   0.500000,"), std::string::npos);
}

TEST(LogRecord, PutsEveryValueAtItsColumn) {
    LiveDocument live;
    live->sweep.recordLength = 300;
    live->sweep.sampleIntervalNs = 40000;
    live->sweep.rateIndex = 14;
    live->sweep.delaySeconds = 0.5f;
    auto& ch = live->channels;
    ch[0] = {.channel = 0,
             .position = -37,
             .offsetVolts = -0.75f,
             .mode = 2,
             .probeIndex = 1,
             .vdivIndex = 5,
             .gain = 1.25f};
    ch[1] = {.channel = 1,
             .position = 88,
             .offsetVolts = 2.5f,
             .mode = 3,
             .probeIndex = 2,
             .vdivIndex = 7,
             .gain = 1.0f};
    live.FillSine(120, 50);
    core::MeasurementPair m = core::NewMeasurementPair();
    const float readings[2][8] = {{4.5f, 1.25f, 2.0f, -2.5f, 0.125f, -3.75f, 0.02f, 50.0f},
                                  {-0.5f, 0.75f, 9.0f, -8.0f, -1.0f, 7.5f, 0.0f, 1234.5f}};
    for (int c = 0; c < 2; ++c) {
        m[c].vpp = readings[c][0];
        m[c].vrms = readings[c][1];
        m[c].vpk = readings[c][2];
        m[c].vmin = readings[c][3];
        m[c].vdc = readings[c][4];
        m[c].vdb = readings[c][5];
        m[c].period = readings[c][6];
        m[c].frequency = readings[c][7];
    }
    const std::vector<std::string> lines = Lines(Record(*live, m));
    ASSERT_EQ(lines.size(), 318u);

    const std::string& head = lines[0];
    EXPECT_EQ(head.substr(6, 3), "  2");
    EXPECT_EQ(head.substr(11, 6), "   300");
    EXPECT_EQ(head.substr(43, 8), "14:05:09");
    EXPECT_EQ(head.substr(53, 8), "03/04/99");
    EXPECT_EQ(head.size(), 61u);

    const double expected[14][2] = {{5, 7},
                                    {readings[0][0], readings[1][0]},
                                    {readings[0][1], readings[1][1]},
                                    {readings[0][2], readings[1][2]},
                                    {readings[0][3], readings[1][3]},
                                    {readings[0][4], readings[1][4]},
                                    {readings[0][5], readings[1][5]},
                                    {readings[0][6], readings[1][6]},
                                    {readings[0][7], readings[1][7]},
                                    {2, 3},       // mode
                                    {1.25, 1.0},  // gain
                                    {-0.75, 2.5}, // offset
                                    {-37, 88},    // position
                                    {10, 20}};    // probe factor
    for (int line = 4; line <= 17; ++line) {
        ASSERT_EQ(lines[line].size(), 33u) << "line " << line;
        for (int c = 0; c < 2; ++c) {
            const std::size_t column = 5 + 14 * c;
            EXPECT_EQ(lines[line].substr(column, 2), ", ") << "line " << line << " channel " << c;
            EXPECT_NEAR(NumberAt(lines[line], column + 2), expected[line - 4][c], 5e-7)
                << "line " << line << " channel " << c;
        }
    }

    // Sample lines: the time from the delay on, then each channel's volts.
    for (int i = 0; i < 300; ++i) {
        const std::string& line = lines[18 + i];
        ASSERT_EQ(line.size(), 41u) << "sample " << i;
        EXPECT_NEAR(NumberAt(line, 0), 0.5 + 40e-6 * i, 2e-5) << "sample " << i;
        for (int c = 0; c < 2; ++c) {
            const std::size_t column = 13 + 14 * c;
            ASSERT_EQ(line.substr(column, 2), ", ") << "sample " << i << " channel " << c;
            const core::ChannelSettings& s = ch[c];
            const double volts =
                (live->sampleBuffers[c][i] * (s.fullScaleMv[s.vdivIndex] / 500.0 / 256.0 * s.gain) +
                 s.offsetVolts) *
                s.probeFactors[s.probeIndex];
            EXPECT_NEAR(NumberAt(line, column + 2), volts, 1e-5) << "sample " << i;
        }
    }
}

// Every field against its printf format, for settings that reach the corners: long records,
// wide values, negative gains, offset corrections, large probe factors, extreme samples.
struct Settings {
    const char* name;
    int32_t recordLength;
    int32_t sampleIntervalNs;
    float delaySeconds;
    int16_t vdiv[2];
    float gain[2];
    float offset[2];
    float correction[2];
    int16_t probeIndex[2];
    uint32_t seed; // 0: a sine; else random samples over the whole 16-bit range
};

class MatchesPrintf : public testing::TestWithParam<Settings> {};

TEST_P(MatchesPrintf, ByteForByte) {
    const Settings& s = GetParam();
    LiveDocument live;
    live->sweep.recordLength = s.recordLength;
    live->sweep.sampleIntervalNs = s.sampleIntervalNs;
    live->sweep.delaySeconds = s.delaySeconds;
    live->sweep.triggerMode = 2;
    live->sweep.triggerSource = 2;
    live->sweep.triggerLevel = -100;
    for (int c = 0; c < 2; ++c) {
        live->channels[c].vdivIndex = s.vdiv[c];
        live->channels[c].gain = s.gain[c];
        live->channels[c].offsetVolts = s.offset[c];
        live->channels[c].offsetCorrection = s.correction[c];
        live->channels[c].probeIndex = s.probeIndex[c];
    }
    if (s.seed == 0) {
        live.FillSine(127, 125);
    } else {
        std::mt19937 rng(s.seed);
        for (auto& buffer : live->sampleBuffers) {
            for (int16_t& sample : buffer) {
                sample = static_cast<int16_t>(rng());
            }
        }
    }
    core::MeasurementPair m = core::NewMeasurementPair();
    m[0].vdb = -280.0f;
    m[1].frequency = 1e30f;
    m[1].vrms = 123456.7f;
    EXPECT_EQ(Record(*live, m), loggingtest::PrintfRecordText(*live, m, 256));
}

INSTANTIATE_TEST_SUITE_P(
    Records, MatchesPrintf,
    testing::Values(
        Settings{"Default", 500, 200000, 0.0f, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, 0},
        Settings{
            "GainZeroCountsAsOne", 500, 200000, 0.0f, {3, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0},
        Settings{"Longest",
                 16384,
                 1000,
                 12.75f,
                 {7, 0},
                 {0.987f, -1.5f},
                 {-0.125f, 3.3f},
                 {0.01f, -0.2f},
                 {5, 2},
                 7},
        Settings{"SlowAndWide",
                 32766,
                 2000000000,
                 13.0f,
                 {0, 4},
                 {3.0f, 1.0f},
                 {100.0f, -100.0f},
                 {0, 0},
                 {3, 4},
                 11},
        Settings{"HeaderOnly", 0, 40000, 0.0f, {1, 2}, {1, 1}, {0, 0}, {0, 0}, {0, 1}, 0}),
    [](const testing::TestParamInfo<Settings>& p) { return std::string(p.param.name); });

// The digitiser's 8-bit counts, each of them many times and in random order, against printf:
// the voltage texts made once per count must be those of every line. The scales reach the
// signs, -0, every width up to values longer than the field.
struct CountScale {
    const char* name;
    int16_t vdiv;
    float gain;
    float offset;
    float correction;
    int16_t probeIndex;
};

class CountsMatchPrintf : public testing::TestWithParam<CountScale> {};

TEST_P(CountsMatchPrintf, ByteForByte) {
    const CountScale& s = GetParam();
    LiveDocument live;
    live->sweep.recordLength = 4096;
    live->sweep.sampleIntervalNs = 1000;
    for (int c = 0; c < 2; ++c) {
        live->channels[c].vdivIndex = static_cast<int16_t>((s.vdiv + 3 * c) % 8);
        live->channels[c].gain = c == 0 ? s.gain : -s.gain;
        live->channels[c].offsetVolts = c == 0 ? s.offset : -s.offset;
        live->channels[c].offsetCorrection = s.correction;
        live->channels[c].probeIndex = static_cast<int16_t>((s.probeIndex + c) % 6);
    }
    std::mt19937 rng(static_cast<uint32_t>(s.vdiv * 7 + s.probeIndex));
    std::uniform_int_distribution<int> counts(-128, 127);
    for (auto& buffer : live->sampleBuffers) {
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            // Every count in order first, then random ones, then an outlier now and then.
            const int v = i < 256 ? static_cast<int>(i) - 128
                                  : (i % 997 == 0 ? 300 - static_cast<int>(i % 600) : counts(rng));
            buffer[i] = static_cast<int16_t>(v);
        }
    }
    const core::MeasurementPair m = core::NewMeasurementPair();
    EXPECT_EQ(Record(*live, m), loggingtest::PrintfRecordText(*live, m, 256));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, CountsMatchPrintf,
    testing::Values(CountScale{"Plain", 3, 1.0f, 0.0f, 0.0f, 0},
                    CountScale{"NegativeZeroAndOffsets", 7, 1.0f, -0.0f, 0.0f, 1},
                    CountScale{"OddScale", 5, 0.987f, 0.1f, -0.033f, 2},
                    CountScale{"Wide", 0, 3.0f, -100.0f, 0.5f, 5},
                    CountScale{"LongerThanTheField", 0, 500.0f, 0.0f, 0.0f, 5}),
    [](const testing::TestParamInfo<CountScale>& p) { return std::string(p.param.name); });

// Settings outside their tables (never made by the setting operations) give safe values, and
// a record longer than the sample arrays reads 0 counts past their end.
TEST(LogRecord, OutOfRangeSettingsNeverReadPastTheirTables) {
    LiveDocument live;
    live->AllocateSampleBuffers(10);
    live->sweep.recordLength = 12;
    live->channels[0].vdivIndex = 99; // no scale: volts are the offset
    live->channels[0].offsetVolts = 0.5f;
    live->channels[1].probeIndex = -3; // probe factor 1
    live->channels[1].vdivIndex = 0;
    live->sampleBuffers[0].assign(10, 100);
    live->sampleBuffers[1].assign(10, 4);
    const std::vector<std::string> lines = Lines(Record(*live, core::NewMeasurementPair()));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[17], " PrbX,            1,            1");
    EXPECT_EQ(lines[18].substr(13), ",     0.500000,     0.937500");
    EXPECT_EQ(lines[27].substr(13), ",     0.500000,     0.937500");
    EXPECT_EQ(lines[28].substr(13), ",     0.500000,     0.000000");
    EXPECT_EQ(lines[29].substr(13), ",     0.500000,     0.000000");
}

} // namespace
