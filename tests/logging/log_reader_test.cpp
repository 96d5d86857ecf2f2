// The log reader: records of the real writer read back, hand-written files with the format's
// worked examples, hostile files that must stay inside every table, and paths that are no
// regular file.

#include "core/quivex_doc.h"
#include "logging/log_reader.h"
#include "logging/log_writer.h"
#include "support/documents.h"
#include "support/scripted_driver.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;

// Checks how a log file becomes a document: sweep settings, channel settings, readings and sample
// counts. Text comes either from the real writer or from a hand-built log whose values and lines
// can be altered, is stored in a temporary directory and is read into a document that shares its
// program state with the fixture. That state supplies the device tables and scale counts, so tests
// change it before reading. The expectations show out-of-range values being brought back into
// their tables, and refused paths leaving the document unchanged.
constexpr std::size_t kCapacity = core::CQuivexDoc::kSampleCapacity;

// A log file written by hand in the writer's layout, so single lines can be changed.
struct HandLog {
    int channels = 2;
    // Independent of the number of rows in volts: a larger value declares lines that the file does
    // not have, a smaller one leaves rows unread.
    long samples = 2;
    int rateIndex = 12;
    std::array<int, 2> vdiv{0, 0};
    std::array<std::array<double, 8>, 2> readings{};
    std::array<int, 2> mode{1, 1};
    std::array<double, 2> gain{1, 1};
    std::array<double, 2> offset{0, 0};
    std::array<int, 2> position{0, 0};
    std::array<int, 2> probe{1, 1};
    // At 10 V/div and X1 a count is 30000 / 500 / 256 = 0.234375 V, so these rows are 1 and -5
    // counts, then just under 5 and just under -5.
    std::vector<std::array<double, 2>> volts{{0.234375, -1.171875}, {1.171874, -1.171874}};

    // Tests edit the result by index, so the order matters: 0 is the sweep line, 4 the rate and
    // V/div steps, 5 to 12 the readings, 13 to 17 mode, gain, offset, position and probe, and 18
    // the first sample.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // The interval stays 200000 whatever rateIndex is. The time starts at column 43 and the
        // date at column 53, which the NUL byte case relies on.
        lines.push_back(Format("SWP0, %3d, %6ld, %10ld, %10f, 14:05:09  03/04/99", channels,
                               samples, 200000L, 0.0));
        lines.push_back("   1,     0,     0 ");
        lines.push_back(" TITLE");
        lines.push_back(" COMMENT");
        lines.push_back(Format(" %4d, %12d, %12d", rateIndex, vdiv[0], vdiv[1]));
        const char* tags[8] = {" Vpp ", " Vrms", " Vpk ", " Vmin",
                               " Vdc ", " Vdb ", " Per.", " Frq."};
        for (int r = 0; r < 8; ++r) {
            lines.push_back(Format("%s, %12f, %12f", tags[r], readings[0][r], readings[1][r]));
        }
        lines.push_back(Format(" Mode, %12d, %12d", mode[0], mode[1]));
        lines.push_back(Format(" Vref, %12f, %12f", gain[0], gain[1]));
        lines.push_back(Format(" Voff, %12f, %12f", offset[0], offset[1]));
        lines.push_back(Format(" Vert, %12d, %12d", position[0], position[1]));
        lines.push_back(Format(" PrbX, %12d, %12d", probe[0], probe[1]));
        for (std::size_t i = 0; i < volts.size(); ++i) {
            lines.push_back(Format(" %12f, %12f, %12f", 0.0002 * static_cast<double>(i),
                                   volts[i][0], volts[i][1]));
        }
        return lines;
    }

    // The argument types must match the conversions, which is why the sample count is a long for
    // %ld. Text beyond 511 characters would be cut.
    static std::string Format(const char* format, auto... values) {
        char text[512];
        std::snprintf(text, sizeof text, format, values...);
        return text;
    }
};

// The end is added after the last line too, so the file finishes with a line end.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// The document is built on a reference to state, so state must be declared before it. The device
// info is attached in the constructor body, after the document exists.
struct ReaderTest : testing::Test {
    TempDir dir;
    coretest::TestDevice device;
    core::ProgramState state;
    core::CQuivexDoc doc{state};

    ReaderTest() { state.deviceInfo = &device.info; }

    // Rewrites the same file and reads into the same document on each call, so tests that loop
    // also cover reading over the results of an earlier file.
    bool ReadText(const std::string& text) {
        dir.Touch("read.log", text);
        return logging::ReadLogFile(doc, dir / "read.log");
    }
    bool Read(const HandLog& log) { return ReadText(Join(log.Lines())); }

    // Sample i of channel c.
    int16_t At(int c, std::size_t i) const { return doc.sampleBuffers[c].at(i); }
    // The samples from `first` on are all 0.
    bool ZeroFrom(int c, std::size_t first) const {
        // The size is checked along with the values, because a buffer that had shrunk to the
        // record length would otherwise pass with nothing left to compare.
        const std::vector<int16_t>& s = doc.sampleBuffers[c];
        return s.size() == kCapacity && std::all_of(s.begin() + static_cast<long>(first), s.end(),
                                                    [](int16_t v) { return v == 0; });
    }
};

// --- Records of the real writer -------------------------------------------------------------

struct RoundTrip : ReaderTest {
    // Has a program state of its own, apart from the one the reader's document uses, so the
    // settings of this sweep can reach that document through the file alone.
    loggingtest::LiveDocument live;

    RoundTrip() {
        live->sweep.recordLength = 3000;
        live->sweep.rateIndex = 15;
        live->sweep.sampleIntervalNs = 20000;
        live->sweep.delaySeconds = 0.002f;
        live->sweep.triggerMode = 2;
        live->sweep.triggerSource = 1;
        live->sweep.triggerLevel = 30;
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> counts(-128, 127);
        // The whole buffers are filled, not just the 3000 samples of the record, so the zeros
        // expected after sample 3000 show that nothing beyond the record was carried over.
        for (auto& buffer : live->sampleBuffers) {
            for (int16_t& s : buffer) {
                s = static_cast<int16_t>(counts(rng));
            }
        }
    }

    std::string Write() {
        logging::LogWriter writer(live.state);
        writer.logFileName = dir / "run.log"; // no digit in the extension: the name stays
        EXPECT_EQ(writer.WriteRecord(), logging::LogWriteResult::kWritten);
        return writer.logFileName;
    }
};

TEST_F(RoundTrip, ReopensWithTheLoggedSettingsMeasurementsAndSamples) {
    auto& ch = live->channels;
    ch[0].vdivIndex = 0; // 10 V/div, X1
    ch[0].mode = 1;
    ch[0].position = 20;
    // 3000 mV / 500 / 256 is 0.0234375 V per count, one decimal too many for the file. The X10
    // probe set below makes the written step 0.234375 V, which six decimals hold exactly.
    ch[1].vdivIndex = 3; // 1 V/div, X10
    ch[1].mode = 2;
    ch[1].position = -35;
    ch[1].probeIndex = 1;
    // Each row follows the order of the reading lines in the file: Vpp, Vrms, Vpk, Vmin, Vdc, Vdb,
    // period, frequency. The values need at most six decimals, so they can be compared for
    // equality after the round trip.
    const float readings[2][8] = {{4.5f, 1.234567f, 2.0f, -2.5f, 0.125f, -3.75f, 0.02f, 50.0f},
                                  {-0.5f, 0.75f, 9.0f, -8.0f, -1.0f, 7.5f, 0.0f, 1234.5f}};
    core::MeasurementPair& m = live.state.liveMeasurements;
    for (int c = 0; c < 2; ++c) {
        m[c] = {.channel = static_cast<int16_t>(c),
                .vrms = readings[c][1],
                .vdc = readings[c][4],
                .vpp = readings[c][0],
                .vpk = readings[c][2],
                .vmin = readings[c][3],
                .vdb = readings[c][5],
                .period = readings[c][6],
                .frequency = readings[c][7]};
    }
    const std::string path = Write();

    logging::LogReader reader;
    // Goes through the document's own open call with a reader object, where the hand-written files
    // below use ReadLogFile directly.
    ASSERT_TRUE(doc.OnOpenDocument(path, reader));
    EXPECT_EQ(doc.isLive, 0);
    EXPECT_EQ(doc.sweep.recordLength, 3000);
    EXPECT_EQ(doc.sweep.rateIndex, 15);
    EXPECT_EQ(doc.sweep.sampleIntervalNs, 20000); // from the device's table
    EXPECT_EQ(doc.timeText, "14:05:09");
    EXPECT_EQ(doc.dateText, "03/04/99");
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const core::ChannelSettings& read = doc.channels[c];
        EXPECT_EQ(read.channel, c);
        EXPECT_EQ(read.vdivIndex, ch[c].vdivIndex);
        EXPECT_EQ(read.mode, ch[c].mode);
        EXPECT_EQ(read.position, ch[c].position);
        EXPECT_EQ(read.probeFactor, ch[c].probeFactors[ch[c].probeIndex]);
        EXPECT_EQ(read.probeIndex, ch[c].probeIndex); // so the views scale by the logged factor
        EXPECT_EQ(read.gain, 0.0f);                   // written as set: 0, which counts as 1
        EXPECT_EQ(read.offsetVolts, 0.0f);
        const core::Measurements& got = doc.loggedMeasurements[c];
        const float back[8] = {got.vpp, got.vrms, got.vpk,    got.vmin,
                               got.vdc, got.vdb,  got.period, got.frequency};
        for (int r = 0; r < 8; ++r) {
            // The index in the message is the position in the file's order, so reading 6 is the
            // period.
            EXPECT_EQ(back[r], readings[c][r]) << "reading " << r;
        }
        // Both scales are exact in six decimals: every sample comes back as it was.
        EXPECT_TRUE(std::equal(live->sampleBuffers[c].begin(),
                               live->sampleBuffers[c].begin() + 3000,
                               doc.sampleBuffers[c].begin()));
        EXPECT_TRUE(ZeroFrom(c, 3000));
    }
    EXPECT_EQ(doc.samplesRead, (std::array<int32_t, 2>{3000, 3000}));
    EXPECT_EQ(doc.samplesDrawn, (std::array<int32_t, 2>{0, 0}));
    // Not read back: the trigger stays the document's own. The delay is the logged one.
    EXPECT_EQ(doc.sweep.triggerMode, 0);
    EXPECT_EQ(doc.sweep.triggerSource, 0);
    EXPECT_EQ(doc.sweep.triggerLevel, 0);
    EXPECT_EQ(doc.sweep.delaySeconds, 0.002f);
}

// --- The format's examples ------------------------------------------------------------------

TEST_F(ReaderTest, ConvertsTheDocumentedSampleValues) {
    HandLog log; // 10 V/div, X1, no offset: 0.234375 V per count
    log.samples = 3;
    log.volts = {{0.234375, -1.171875}, {1.171874, -1.171874}, {0, 0}};
    ASSERT_TRUE(Read(log));
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(1, 0), -5);
    EXPECT_EQ(At(0, 1), 5); // 4.99999 counts: the nearest count
    // -1.171874 / 0.234375 is -4.999996, so negative values go to the nearest count too. Cutting
    // off the fraction would give -4.
    EXPECT_EQ(At(1, 1), -5);
    EXPECT_EQ(At(0, 2), 0);
    EXPECT_TRUE(ZeroFrom(0, 3));
    EXPECT_TRUE(ZeroFrom(1, 3));
}

// A logged value is (count x scale + offset) x probe, so reading divides by the probe factor first
// and then subtracts the offset.
TEST_F(ReaderTest, TakesTheProbeFactorAndTheOffsetOut) {
    HandLog log;
    log.probe = {10, 1};
    log.offset = {0.078125, -0.5};
    log.volts = {{12.5, -1.671875}, {0, 0}};
    ASSERT_TRUE(Read(log));
    EXPECT_EQ(At(0, 0), 5);  // 12.5 / 10 - 0.078125 = 1.171875
    EXPECT_EQ(At(1, 0), -5); // -1.671875 + 0.5
    EXPECT_EQ(At(1, 1), 2);  // 0 V less the offset: 2.13 counts
}

TEST_F(ReaderTest, OneChannelFillsChannelOneOnly) {
    HandLog log;
    log.channels = 1;
    // The file still holds a second column with its own step, mode and reading. The header's
    // channel count of 1 is what makes the reader pass over them.
    log.vdiv = {2, 5};
    log.mode = {2, 3};
    log.readings[1][0] = 9.5;
    ASSERT_TRUE(Read(log));
    EXPECT_EQ(doc.channels[0].vdivIndex, 2);
    EXPECT_EQ(doc.channels[0].mode, 2);
    // Step 2 is 6000 mV full scale, 0.046875 V per count, so 0.234375 V reads as 5.
    EXPECT_NE(At(0, 0), 0);
    // Channel 2 keeps the document's settings and an array of zeros.
    EXPECT_EQ(doc.channels[1].vdivIndex, 0);
    EXPECT_EQ(doc.channels[1].mode, 1);
    EXPECT_EQ(doc.loggedMeasurements[1].vpp, 0.0f);
    EXPECT_TRUE(ZeroFrom(1, 0));
    // The count for channel 2 is 2 as well, although its samples stay at zero.
    EXPECT_EQ(doc.samplesRead, (std::array<int32_t, 2>{2, 2}));
}

TEST_F(ReaderTest, ThreeOrMoreChannelsCountAsTwo) {
    for (const int channels : {3, 999}) {
        HandLog log;
        log.channels = channels;
        ASSERT_TRUE(Read(log));
        EXPECT_EQ(At(0, 0), 1) << channels;
        EXPECT_EQ(At(1, 0), -5) << channels;
    }
}

TEST_F(ReaderTest, MissingSampleLinesReadAsEmpty) {
    HandLog log;
    log.samples = 6;
    log.offset = {0.5, 0};
    ASSERT_TRUE(Read(log)); // two sample lines of six
    EXPECT_EQ(doc.sweep.recordLength, 6);
    EXPECT_EQ(At(0, 1), 3); // (1.171874 - 0.5) / 0.234375: 2.87 counts
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(At(0, i), -2) << i; // 0 V less the offset: -2.13 counts
        EXPECT_EQ(At(1, i), 0) << i;
    }
    // Past the record the array holds plain zero counts. The offset is taken out of missing lines
    // inside the record, not here.
    EXPECT_TRUE(ZeroFrom(0, 6));
}

TEST_F(ReaderTest, TheSampleIntervalComesFromTheRateAndItsMultiplier) {
    state.rateMultiplier = 2;
    HandLog log;
    log.rateIndex = 19;
    ASSERT_TRUE(Read(log));
    EXPECT_EQ(doc.sweep.rateIndex, 19);
    // Index 19 stands for 1000 ns and the multiplier of 2 doubles it. The 200000 in the file's
    // first line plays no part.
    EXPECT_EQ(doc.sweep.sampleIntervalNs, 2000); // 1000 ns per sample, both channels on
}

// A device family with tables of its own: the log document gets the device's full-scale
// values as the live document does, and its counts.
TEST_F(ReaderTest, ScalesWithTheDeviceTablesOfTheLiveDocument) {
    const uint16_t table[4] = {5000, 2000, 1000, 500};
    std::copy(std::begin(table), std::end(table), device.fullScaleMv);
    // Limits the table to its first four entries, so a logged step of 7 is brought down to 3.
    device.info.range_count = 4;
    state.deviceFamily = 200;
    state.fullScaleCounts = 4096;
    HandLog log;
    log.vdiv = {2, 7};
    // With 4096 counts, 1000 mV / 500 / 4096 is 0.00048828125 V per count, and 64 of them are
    // 0.03125 V. Channel 2 is scaled with the 500 mV of its corrected step, half as much.
    log.volts = {{0.03125, 0.015625}}; // 64 counts of 1000 mV, 64 of 500 mV
    log.samples = 1;
    ASSERT_TRUE(Read(log));
    EXPECT_EQ(doc.channels[0].rangeCount, 4);
    EXPECT_EQ(doc.channels[0].fullScaleMv[2], 1000);
    EXPECT_EQ(doc.channels[1].vdivIndex, 3); // the device has four steps
    EXPECT_EQ(At(0, 0), 64);
    EXPECT_EQ(At(1, 0), 64);
}

// --- Hostile files --------------------------------------------------------------------------

struct Hostile {
    // Also becomes the test's name once other characters are turned into underscores, so two names
    // must still differ after that.
    const char* name;
    std::function<void(HandLog&)> log;                   // the file's values
    std::function<void(std::vector<std::string>&)> edit; // then its lines, if set
    std::function<void(ReaderTest&)> setup;              // the reader's state, if set
    // Called for every case without a test for emptiness, so each entry must provide it.
    std::function<void(const ReaderTest&)> check;
};

// The sample count passes through 16 bits before it is limited: 65538 - 65536 leaves 2, while
// 40000 becomes -25536 and ends as 0. A count that is positive but too large is cut to 32766.
const Hostile kHostile[] = {
    {"negative sample count",
     [](HandLog& l) { l.samples = -5; },
     {},
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.recordLength, 0);
         EXPECT_EQ(t.doc.samplesRead, (std::array<int32_t, 2>{0, 0}));
         // The buffers keep their full size even when no sample is read.
         EXPECT_TRUE(t.ZeroFrom(0, 0));
     }},
    {"count above the arrays",
     [](HandLog& l) { l.samples = 32767; },
     {},
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.recordLength, 32766);
         EXPECT_EQ(t.doc.samplesRead[0], 32766);
         EXPECT_EQ(t.At(0, 0), 1);
         EXPECT_EQ(t.At(0, kCapacity - 1), 0); // a missing line
     }},
    {"count kept as a 16-bit value",
     [](HandLog& l) { l.samples = 65538; },
     {},
     {},
     [](const ReaderTest& t) { EXPECT_EQ(t.doc.sweep.recordLength, 2); }},
    {"count negative as a 16-bit value",
     [](HandLog& l) { l.samples = 40000; },
     {},
     {},
     [](const ReaderTest& t) { EXPECT_EQ(t.doc.sweep.recordLength, 0); }},
    {"no channel",
     [](HandLog& l) { l.channels = 0; },
     {},
     {},
     [](const ReaderTest& t) {
         // The record length is taken from the header even without a channel, but no samples are
         // counted as read.
         EXPECT_EQ(t.doc.sweep.recordLength, 2);
         EXPECT_EQ(t.doc.samplesRead, (std::array<int32_t, 2>{0, 0}));
         EXPECT_EQ(t.doc.channels[0].vdivIndex, 0);
         EXPECT_TRUE(t.ZeroFrom(0, 0));
         EXPECT_TRUE(t.ZeroFrom(1, 0));
     }},
    {"probe factor 0 counts as 1",
     [](HandLog& l) {
         l.probe = {0, 1};
     },
     {},
     {},
     [](const ReaderTest& t) {
         // The logged 0 is kept in the settings. Dividing the samples by it would give infinities
         // or NaN, so the conversion uses 1 instead.
         EXPECT_EQ(t.doc.channels[0].probeFactor, 0);
         EXPECT_EQ(t.doc.channels[0].probeIndex, 0);
         EXPECT_EQ(t.At(0, 0), 1);
     }},
    {"probe factor outside the probe table",
     [](HandLog& l) {
         l.probe = {7, 1000};
         l.volts[0][0] = 1.640625; // 7 counts of 0.234375 V
     },
     {},
     {},
     [](const ReaderTest& t) {
         // The logged factor converts the samples even when the table lacks it: 1.640625 / 7 is
         // 0.234375 V, one count. The index falls back to 0, while 1000 is found at index 5.
         EXPECT_EQ(t.doc.channels[0].probeFactor, 7);
         EXPECT_EQ(t.doc.channels[0].probeIndex, 0);
         EXPECT_EQ(t.At(0, 0), 1);
         EXPECT_EQ(t.doc.channels[1].probeIndex, 5);
     }},
    {"full-scale value 0 gives no scale",
     [](HandLog& l) {
         l.vdiv = {9, 14};
     },
     {},
     [](ReaderTest& t) { t.state.deviceInfo = nullptr; }, // all 15 steps valid, 8 of them 0
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.channels[0].vdivIndex, 9);
         EXPECT_EQ(t.doc.channels[1].vdivIndex, 14);
         // A full-scale value of 0 makes the volts per count 0, which cannot be divided by, so the
         // samples stay zero.
         EXPECT_TRUE(t.ZeroFrom(0, 0));
         EXPECT_TRUE(t.ZeroFrom(1, 0));
     }},
    {"full-scale count 0 gives no scale",
     {},
     {},
     [](ReaderTest& t) { t.state.fullScaleCounts = 0; },
     [](const ReaderTest& t) {
         EXPECT_TRUE(t.ZeroFrom(0, 0));
         EXPECT_TRUE(t.ZeroFrom(1, 0));
     }},
    {"V/div steps outside the device's",
     [](HandLog& l) {
         l.vdiv = {12, -3};
         l.volts[0] = {0.009375, 0.234375}; // 8 counts at 50 mV/div, 1 at 10 V/div
     },
     {},
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.channels[0].vdivIndex, 7);
         EXPECT_EQ(t.doc.channels[1].vdivIndex, 0);
         // The scale is that of the corrected step, not of the logged one: 150 mV / 500 / 256 is
         // 0.001171875 V per count, and 0.009375 V is 8 of them.
         EXPECT_EQ(t.At(0, 0), 8);
         EXPECT_EQ(t.At(1, 0), 1);
     }},
    {"rate index above the device's",
     [](HandLog& l) { l.rateIndex = 25; },
     {},
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.rateIndex, 19);
         EXPECT_EQ(t.doc.sweep.sampleIntervalNs, 1000);
     }},
    {"rate index below 0",
     [](HandLog& l) { l.rateIndex = -3; },
     {},
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.rateIndex, 0);
         // Two seconds in nanoseconds, still below the 32-bit limit of 2147483647.
         EXPECT_EQ(t.doc.sweep.sampleIntervalNs, 2000000000);
     }},
    {"rate index without a device",
     [](HandLog& l) { l.rateIndex = 30000; },
     {},
     [](ReaderTest& t) { t.state.deviceInfo = nullptr; },
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.rateIndex, 19);
         EXPECT_EQ(t.doc.sweep.sampleIntervalNs, 2000000); // the document's own
     }},
    {"mode and position outside their ranges",
     [](HandLog& l) {
         l.mode = {9, -1};
         l.position = {500, -500};
     },
     {},
     {},
     [](const ReaderTest& t) {
         // A mode out of range falls back to 1 on either side, unlike a position, which goes to
         // the nearer end of its range.
         EXPECT_EQ(t.doc.channels[0].mode, 1);
         EXPECT_EQ(t.doc.channels[1].mode, 1);
         EXPECT_EQ(t.doc.channels[0].position, 100);
         EXPECT_EQ(t.doc.channels[1].position, -100);
     }},
    {"NaN, infinite and huge samples",
     {},
     [](std::vector<std::string>& lines) {
         lines.at(18) = "     0.000000,          nan,          inf";
         lines.at(19) = "     0.000200,         -inf,  1e30";
         lines.push_back("     0.000400, -99999999999999999999.0,  0x1p3");
     },
     {},
     [](const ReaderTest& t) {
         // NaN has no count and becomes 0. Infinite and huge values stop at the ends of the 16-bit
         // range, because converting a floating value that does not fit an integer type is
         // undefined in C++.
         EXPECT_EQ(t.At(0, 0), 0);
         EXPECT_EQ(t.At(1, 0), 32767);
         EXPECT_EQ(t.At(0, 1), -32768);
         EXPECT_EQ(t.At(1, 1), 32767);
         EXPECT_EQ(t.At(0, 2), 0); // beyond the record of two
     }},
    {"settings that are no numbers",
     {},
     [](std::vector<std::string>& lines) {
         lines.at(14) = " Vref,          nan,          inf";
         lines.at(15) = " Voff,         -inf,          nan";
         lines.at(5) = " Vpp ,          nan,          inf";
     },
     {},
     [](const ReaderTest& t) {
         // Gain and offset would spoil each sample if NaN or infinity got through, so both become
         // 0, and a gain of 0 counts as 1. The first sample therefore still reads as one count.
         for (const core::ChannelSettings& ch : t.doc.channels) {
             EXPECT_EQ(ch.gain, 0.0f);
             EXPECT_EQ(ch.offsetVolts, 0.0f);
         }
         EXPECT_EQ(t.At(0, 0), 1);
         EXPECT_TRUE(std::isnan(t.doc.loggedMeasurements[0].vpp)); // readings as logged
         EXPECT_TRUE(std::isinf(t.doc.loggedMeasurements[1].vpp));
     }},
    {"over-long header line",
     {},
     [](std::vector<std::string>& lines) { lines.at(4) += std::string(300, '7'); },
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.rateIndex, 12);
         EXPECT_EQ(t.doc.loggedMeasurements[0].vpp, 1.5f); // the next line is not shifted
     }},
    {"only the first 80 characters count",
     [](HandLog& l) { l.readings[0][0] = 1.5; },
     [](std::vector<std::string>& lines) {
         // The first 78 characters are the tag, channel 1's value and blanks, so the limit leaves
         // "2." and channel 2 reads 2.0 instead of 2.75.
         lines.at(5) = " Vpp ,     1.500000," + std::string(58, ' ') + "2.75"; // "2." at 78
         lines.at(18) += std::string(40, ' ') + "\r\r\r" + std::string(100, '9');
         // Cut after "12", this is 12 / 0.234375 = 51.2 counts. The full 12.5 would give 53.
         lines.at(19) = "     0.000200,    -1.171874," + std::string(50, ' ') + "12.5"; // at 78
     },
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.loggedMeasurements[1].vpp, 2.0f);
         EXPECT_EQ(t.At(1, 0), -5);
         EXPECT_EQ(t.At(0, 1), -5); // the sample line after the long one
         EXPECT_EQ(t.At(1, 1), 51); // "12": 51.2 counts
     }},
    {"a CR inside a line ends nothing",
     {},
     [](std::vector<std::string>& lines) { lines.at(2) = " TI\rTLE\r\r"; },
     {},
     [](const ReaderTest& t) { EXPECT_EQ(t.doc.loggedMeasurements[0].vpp, 1.5f); }},
    {"NUL bytes",
     [](HandLog& l) { l.channels = 1; },
     [](std::vector<std::string>& lines) {
         // Fields after a NUL on the same line are still found: the channel count here, and the
         // date after the NUL in the time. Inside a text field the NUL ends the text, so
         // "14:05:09" is kept as "14:0".
         lines.at(0).replace(3, 1, 1, '\0');  // before the channel count
         lines.at(0).replace(47, 1, 1, '\0'); // inside the time
         lines.at(0).replace(58, 1, 1, '\0'); // inside the date
         lines.at(18).replace(0, 1, 1, '\0');
     },
     {},
     [](const ReaderTest& t) {
         EXPECT_EQ(t.doc.sweep.recordLength, 2);
         EXPECT_EQ(t.doc.timeText, "14:0");
         EXPECT_EQ(t.doc.dateText, "03/04");
         EXPECT_EQ(t.At(0, 0), 1);
         EXPECT_EQ(t.At(0, 1), 5);
     }},
};

// GoogleTest looks this up through the parameter's namespace and prints the case name in failures,
// rather than the bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

// ReaderTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class HostileFile : public ReaderTest, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileFile, StaysInsideEveryTable) {
    const Hostile& h = GetParam();
    HandLog log;
    // A marker on the line after the rate and V/div line. Cases that damage earlier lines check it
    // to see that later lines have not shifted. It is set before the case's own values, which may
    // replace it.
    log.readings[0][0] = 1.5;
    if (h.log) {
        h.log(log);
    }
    std::vector<std::string> lines = log.Lines();
    if (h.edit) {
        h.edit(lines);
    }
    if (h.setup) {
        // Has to run before the file is read, because it changes the device info or counts that
        // the conversion uses.
        h.setup(*this);
    }
    ASSERT_TRUE(ReadText(Join(lines)));
    h.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFile, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& param) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so "V/div steps outside the device's" becomes
                             // "V_div_steps_outside_the_device_s".
                             std::string name = param.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     // isalnum is undefined for negative values other than EOF,
                                     // which a plain char can hold, hence the cast.
                                     return std::isalnum(static_cast<unsigned char>(c)) == 0;
                                 },
                                 '_');
                             return name;
                         });

TEST_F(ReaderTest, LineFeedsAloneEndLinesToo) {
    HandLog log;
    log.readings[0][0] = 1.5;
    ASSERT_TRUE(ReadText(Join(log.Lines(), "\n")));
    EXPECT_EQ(doc.loggedMeasurements[0].vpp, 1.5f);
    // The date is the last field of its line, so a line end left in the text, or a last digit lost
    // to a CR that is not there, would show here.
    EXPECT_EQ(doc.dateText, "03/04/99");
    EXPECT_EQ(At(1, 0), -5);
}

TEST_F(ReaderTest, AnEmptyFileOpensEmpty) {
    // Having no lines is not an error: each line reads as empty and its numbers as 0, so the file
    // opens with no channels and no samples.
    ASSERT_TRUE(ReadText(""));
    EXPECT_EQ(doc.sweep.recordLength, 0);
    EXPECT_EQ(doc.sweep.rateIndex, 0);
    EXPECT_EQ(doc.timeText, "");
    EXPECT_EQ(doc.samplesRead, (std::array<int32_t, 2>{0, 0}));
    EXPECT_TRUE(ZeroFrom(0, 0));
    EXPECT_TRUE(ZeroFrom(1, 0));
}

// Random bytes, lines and digits: whatever a file holds, every value stays inside its table.
TEST_F(ReaderTest, AnyBytesGiveValuesInsideTheTables) {
    // The fixed seed makes the rounds repeatable, so the round number in a failure is enough to
    // find the same bytes again.
    std::mt19937 rng(11);
    const std::string alphabet = "0123456789-+.eE \t\r\n\n\n,xinfa";
    for (int round = 0; round < 300; ++round) {
        std::string text = Join(HandLog{}.Lines());
        std::uniform_int_distribution<std::size_t> where(0, text.size() - 1);
        for (int k = 0; k < 40; ++k) {
            const std::size_t at = where(rng);
            // Even rounds write arbitrary bytes. Odd rounds draw from characters that form
            // numbers, "nan", "inf" and hex, with extra line feeds that split lines and move the
            // later ones to other roles.
            text[at] =
                round % 2 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        }
        ASSERT_TRUE(ReadText(text)) << round;
        ASSERT_GE(doc.sweep.recordLength, 0);
        ASSERT_LE(doc.sweep.recordLength, 32766);
        ASSERT_GE(doc.sweep.rateIndex, 0);
        ASSERT_LT(doc.sweep.rateIndex, 20);
        for (int c = 0; c < 2; ++c) {
            const core::ChannelSettings& ch = doc.channels[c];
            ASSERT_GE(ch.vdivIndex, 0);
            // The test device has eight V/div steps. The limit would be 15 without a device.
            ASSERT_LT(ch.vdivIndex, 8);
            ASSERT_GE(ch.mode, 0);
            ASSERT_LE(ch.mode, 3);
            ASSERT_LE(std::abs(ch.position), 100);
            ASSERT_GE(ch.probeIndex, 0);
            ASSERT_LT(ch.probeIndex, 6);
            ASSERT_EQ(doc.sampleBuffers[c].size(), kCapacity);
            ASSERT_LE(doc.timeText.size(), 8u);
            ASSERT_LE(doc.dateText.size(), 9u);
        }
    }
}

// --- What is no log file --------------------------------------------------------------------

TEST_F(ReaderTest, RefusesWhatIsNoRegularFileAndLeavesTheDocumentAlone) {
    doc.OnNewDocument();
    // This and the next two values differ from what a new document or a log would hold, so a
    // partial read before a refusal would be noticed.
    doc.sweep.recordLength = 777;
    doc.channels[0].vdivIndex = 4;
    doc.sampleBuffers[0][5] = 42;
    const core::SweepSettings sweep = doc.sweep;
    const auto channels = doc.channels;
    const std::string fifo = dir / "fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // guard against it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    dir.Touch("unreadable", Join(HandLog{}.Lines()));
    ::chmod((dir / "unreadable").c_str(), 0);
    const bool root = ::geteuid() == 0; // root reads it anyway

    // /dev/null opens without trouble but is a device, not a regular file. The last path has a NUL
    // inside, so C file calls would see just the part before it.
    const std::vector<std::string> paths = {dir / "missing.000",
                                            dir / "folder",
                                            fifo,
                                            "/dev/null",
                                            "",
                                            std::string(dir / "x") + '\0' + "y"};
    for (const std::string& path : paths) {
        EXPECT_FALSE(logging::ReadLogFile(doc, path)) << path;
    }
    if (!root) {
        EXPECT_FALSE(logging::ReadLogFile(doc, dir / "unreadable"));
    }
    // Compared once after all the refusals, so a change made by any of the paths shows up here.
    EXPECT_EQ(doc.sweep, sweep);
    EXPECT_EQ(doc.channels, channels);
    EXPECT_EQ(doc.sampleBuffers[0][5], 42);
    EXPECT_EQ(doc.sampleBuffers[0].size(), kCapacity);
}

} // namespace
