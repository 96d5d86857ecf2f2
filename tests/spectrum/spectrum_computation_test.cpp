// The spectrum computation around the analyzer: initial state and view setup, calibration from
// the channel settings, which frame is taken, when a frame is computed, averaging, and each
// view's analysis of its own.

#include "computation_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace spectrum {
namespace {

using test::ComputationFixture;
using test::kOhms;
using test::kVoltsPerCount;

TEST(SpectrumComputationInitial, StartsWithTheSettingsAndScaleOfANewView) {
    const SpectrumComputation c;
    const SpectrumSettings& s = c.settings();
    EXPECT_EQ(s.binCount, 128);
    EXPECT_EQ(s.fftLog2, 8);
    EXPECT_EQ(s.windowCode, 5);
    EXPECT_EQ(s.rangeCode, 0);
    EXPECT_EQ(s.logAxis, 0);
    EXPECT_EQ(s.dbScale, 1);
    EXPECT_EQ(s.phaseShown, 0);
    EXPECT_EQ(s.plotHeight, 600);
    EXPECT_EQ(c.scaleTop(), 0.0f);
    EXPECT_EQ(c.scaleBottom(), 1.0f);
    EXPECT_EQ(c.prevTop(), -1.0f);
    EXPECT_EQ(c.prevBottom(), -2.0f);
    EXPECT_EQ(c.raiseCount(), 0);
    EXPECT_EQ(c.bandShown(), 0);
    EXPECT_EQ(c.distortionShown(), 0);
    EXPECT_EQ(c.forceFullRedraw(), 0);
    EXPECT_EQ(c.displayWidth(), 512);
    EXPECT_EQ(c.pixelsPerBin(), 4);
    EXPECT_EQ(c.pointCount(), 128);
    // Its own analyzer matches the settings of a new view.
    EXPECT_EQ(c.analyzer().size, 256);
    EXPECT_EQ(c.analyzer().windowType, 5);
    EXPECT_EQ(c.analyzer().averageMode, 0);
}

class Computation : public ComputationFixture {};

TEST_F(Computation, ViewSetupConfiguresTheAnalyzerAndRestartsInInstantaneousMode) {
    setUp(settings(10, 2));
    analyzer.averageMode = -1;
    analyzer.averageCount = 17;
    analyzer.meanPower = 1e-3f;
    computation.mapToRows(0, noCursors);
    ASSERT_NE(computation.prevBottom(), -2.0f);

    setUp(settings(12, 0, 0));
    EXPECT_EQ(analyzer.size, 4096);
    EXPECT_EQ(analyzer.windowType, 0);
    EXPECT_EQ(analyzer.averageMode, 0);
    EXPECT_EQ(analyzer.averageCount, 0);
    EXPECT_EQ(computation.scaleTop(), 0.0f);
    EXPECT_EQ(computation.scaleBottom(), 1.0f);
    EXPECT_EQ(computation.prevTop(), -1.0f);
    EXPECT_EQ(computation.prevBottom(), -2.0f);
    EXPECT_EQ(computation.displayCorrection(), 1.324f); // mW mode: the factor itself
}

TEST_F(Computation, ViewSetupLimitsEverySettingToItsRange) {
    SpectrumSettings s;
    s.fftLog2 = 20;
    s.binCount = 7;
    s.windowCode = 9;
    s.rangeCode = -3;
    s.logAxis = 5;
    s.plotHeight = 0;
    setUp(s);
    EXPECT_EQ(computation.settings().fftLog2, 13);
    EXPECT_EQ(computation.settings().binCount, 4096);
    EXPECT_EQ(computation.settings().windowCode, 5);
    EXPECT_EQ(computation.settings().rangeCode, 0);
    EXPECT_EQ(computation.settings().logAxis, 1);
    EXPECT_EQ(computation.settings().plotHeight, 1);
    s.fftLog2 = 2;
    setUp(s);
    EXPECT_EQ(computation.settings().fftLog2, 8);
    EXPECT_EQ(analyzer.size, 256);
}

TEST_F(Computation, CalibrationComesFromTheChannelSettings) {
    struct Case {
        const char* name;
        int16_t vdiv, probe;
        float gain, offsetVolts, offsetCorrection;
        int32_t fullScaleCounts;
        float scale, offset, probeScale, refPower;
    };
    const Case cases[] = {
        {"10 V/div, X1, gain 0 taken as 1", 0, 0, 0, 0, 0, 65536, 60.0f / 65536, 0, 1, 1.5f},
        {"256 counts", 0, 0, 1, 0, 0, 256, 0.234375f, 0, 1, 1.5f},
        // 6 V x 2 = 12 V full scale plus 0.75 V offset, times 10: 127.5 V into 600 ohm.
        {"2 V/div, X10, gain 2, offsets", 2, 1, 2, 0.5f, 0.25f, 4096, 12.0f / 2048, 0.75f, 10,
         27.09375f},
        {"50 mV/div, X1000", 7, 5, 1, 0, 0, 4096, 0.3f / 4096, 0, 1000, 22500.0f / 600},
        // Indices outside their tables read the tables' edges. The last full-scale entry is
        // empty, and a scale of 0 is the analyzer's 1 V per count.
        {"V/div index past the table", 99, 0, 1, 0, 0, 4096, 1.0f, 0, 1, 0},
        {"negative V/div index", -1, 0, 1, 0, 0, 4096, 60.0f / 4096, 0, 1, 1.5f},
        {"probe index past the table", 0, 9, 1, 0, 0, 4096, 60.0f / 4096, 0, 1000, 1.5e6f},
        {"negative probe index", 0, -2, 1, 0, 0, 4096, 60.0f / 4096, 0, 1, 1.5f},
        {"no full-scale count", 0, 0, 1, 0, 0, 0, 1.0f, 0, 1, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ChannelSettings ch;
        ch.vdivIndex = c.vdiv;
        ch.probeIndex = c.probe;
        ch.gain = c.gain;
        ch.offsetVolts = c.offsetVolts;
        ch.offsetCorrection = c.offsetCorrection;
        computation.updateCalibration(ch, c.fullScaleCounts);
        EXPECT_FLOAT_EQ(analyzer.scale, c.scale);
        EXPECT_FLOAT_EQ(analyzer.offset, c.offset);
        EXPECT_FLOAT_EQ(analyzer.probeScale, c.probeScale);
        EXPECT_FLOAT_EQ(analyzer.refPower, c.refPower);
        EXPECT_EQ(ch.gain, c.gain == 0 ? 1.0f : c.gain); // only a zero gain is written back
    }
}

// The frame at `location` x 50; frames that would run past the array end at its last sample,
// arrays shorter than the frame are padded with zeros.
TEST_F(Computation, TakesTheFrameAtTheLocationAndNeverReadsPastTheArray) {
    struct Case {
        const char* name;
        std::size_t arraySize;
        int16_t location;
        int fftLog2;
        std::size_t frameStart; // where the sine is put
        int channel;            // asked for
        int samplesChannel;     // holding the samples
    };
    const Case cases[] = {
        {"location 3", 32766, 3, 8, 150, 0, 0},
        {"reaches past the sweep into older samples", 32766, 9, 13, 450, 1, 1},
        {"would run past the array", 32766, 645, 13, 32766 - 8192, 0, 0},
        {"negative location", 32766, -4, 9, 0, 0, 0},
        {"channel index above 1", 32766, 0, 8, 0, 7, 1},
        {"negative channel index", 32766, 0, 8, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.AllocateSampleBuffers(c.arraySize);
        doc.sweep.location = c.location;
        SpectrumSettings s = settings(c.fftLog2, 0, 0);
        setUp(s);
        const int n = 1 << c.fftLog2;
        putFrame(test::sineCounts(n, 10, 10000), c.samplesChannel, c.frameStart);
        computation.updateForNewSweep(doc, c.channel, noCursors);
        // All of the frame's power in bin 10 means exactly this frame was taken.
        const double a = 10000 * kVoltsPerCount;
        EXPECT_NEAR(computation.displayValues()[10], a * a / 2 / kOhms * 1000, 0.05);
        EXPECT_EQ(computation.frameStart(), std::max(0, c.location * 50));
    }
}

TEST_F(Computation, AnArrayShorterThanTheFrameIsPaddedWithZeros) {
    setUp(settings(9, 0, 0));
    const double v = 1000 * kVoltsPerCount;
    for (const std::size_t size : {300u, 100u}) { // the second frame must not keep the first's
        SCOPED_TRACE(size);
        doc.AllocateSampleBuffers(size);
        std::fill(doc.sampleBuffers[0].begin(), doc.sampleBuffers[0].end(), int16_t{1000});
        computation.updateForNewSweep(doc, 0, noCursors);
        EXPECT_NEAR(analyzer.meanPower, v * v * double(size) / 512 / kOhms, 1e-6);
    }
}

TEST_F(Computation, AFullRedrawComputesAFrameOnlyWhenTheLocationMoved) {
    setUp(settings(8, 5));
    computation.restartAveraging(1);
    putFrame(test::sineCounts(8192, 40, 3000));
    doc.sweep.location = 5; // from the first sweep on

    computation.updateForNewSweep(doc, 0, noCursors);
    computation.updateForNewSweep(doc, 0, noCursors);
    EXPECT_EQ(analyzer.averageCount, 2);
    computation.updateForFullRedraw(doc, 0, noCursors);
    EXPECT_EQ(analyzer.averageCount, 2);
    EXPECT_EQ(computation.lastFrameStart(), 250);

    doc.sweep.location = 6;
    computation.updateForFullRedraw(doc, 0, noCursors);
    EXPECT_EQ(analyzer.averageCount, 3);
    EXPECT_EQ(computation.frameStart(), 300);
    computation.updateForFullRedraw(doc, 0, noCursors);
    EXPECT_EQ(analyzer.averageCount, 3);
}

TEST_F(Computation, AFullRedrawPresentsTheLastSpectrumWithTheCurrentCursorsAndCalibration) {
    setUp(settings(8, 0, 0));
    putFrame(test::sineCounts(256, 20, 8000));
    computation.updateForNewSweep(doc, 0, noCursors);
    EXPECT_EQ(computation.bandShown(), 0);
    const float before = analyzer.meanPower;

    // Redraws also repair a zero gain, and show readouts for cursors placed since.
    doc.channels[0].gain = 0;
    computation.updateForFullRedraw(doc, 0, cursorsAround(19, 21));
    EXPECT_EQ(doc.channels[0].gain, 1.0f);
    EXPECT_EQ(analyzer.meanPower, before);
    EXPECT_EQ(computation.bandShown(), 1);
    EXPECT_NEAR(computation.bandValue(), before * 1000, before * 1000 * 1e-3);
}

TEST_F(Computation, PeakHoldNeverFalls) {
    setUp(settings(8, 5, 0));
    computation.restartAveraging(-1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> amplitude(500, 12000);
    std::vector<float> held(128, 0.0f);
    bool rose = false;
    for (int frame = 0; frame < 30; ++frame) {
        putFrame(test::sineCounts(256, 30 + frame % 3, amplitude(rng)));
        computation.updateForNewSweep(doc, 0, noCursors);
        const auto v = computation.displayValues();
        for (std::size_t i = 0; i < held.size(); ++i) {
            ASSERT_GE(v[i], held[i]) << "frame " << frame << " bin " << i;
            rose = rose || v[i] > held[i];
            held[i] = v[i];
        }
    }
    EXPECT_TRUE(rose);
}

// Noise of a steady level: the average converges on the expected floor, 2 sigma^2 / (N R) per
// bin without window, and its spread over the bins shrinks like 1 / sqrt(frames).
TEST_F(Computation, AveragingASteadySignalConverges) {
    setUp(settings(8, 0, 0));
    computation.restartAveraging(1);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> counts(-3000, 3000);
    const auto spread = [](std::span<const float> v) {
        const double mean = std::accumulate(v.begin() + 1, v.end(), 0.0) / double(v.size() - 1);
        double var = 0;
        for (std::size_t i = 1; i < v.size(); ++i) {
            var += (v[i] - mean) * (v[i] - mean);
        }
        return std::pair{mean, std::sqrt(var / double(v.size() - 2)) / mean};
    };
    std::vector<int16_t> frame(256);
    double singleSpread = 0;
    for (int k = 1; k <= 200; ++k) {
        for (auto& s : frame) {
            s = static_cast<int16_t>(counts(rng));
        }
        putFrame(frame);
        computation.updateForNewSweep(doc, 0, noCursors);
        if (k == 1) {
            singleSpread = spread(computation.displayValues()).second;
        }
    }
    EXPECT_EQ(analyzer.averageCount, 200);
    const auto [mean, averagedSpread] = spread(computation.displayValues());
    const double sigma2 = (6001.0 * 6001.0 - 1) / 12 * kVoltsPerCount * kVoltsPerCount;
    EXPECT_NEAR(mean, 2 * sigma2 / 256 / kOhms * 1000, 0.03 * mean);
    EXPECT_GT(singleSpread, 0.6);
    EXPECT_LT(averagedSpread, 0.15);
}

TEST_F(Computation, SwitchingTheAveragingModeRestartsFromTheNextFrame) {
    setUp(settings(8, 0, 0));
    const auto big = test::sineCounts(256, 30, 12000);
    const auto small = test::sineCounts(256, 30, 1000);
    const auto bin30 = [&](const std::vector<int16_t>& f) {
        putFrame(f);
        computation.updateForNewSweep(doc, 0, noCursors);
        return computation.displayValues()[30];
    };
    const float bigLevel = bin30(big);
    const float smallLevel = bin30(small);

    computation.restartAveraging(-1); // peak hold
    bin30(big);
    EXPECT_EQ(bin30(small), bigLevel);
    computation.restartAveraging(-1); // again: a new peak hold
    EXPECT_EQ(bin30(small), smallLevel);

    computation.restartAveraging(1); // average from the next frame on
    EXPECT_EQ(bin30(big), bigLevel);
    EXPECT_EQ(analyzer.averageCount, 1);
    EXPECT_FLOAT_EQ(bin30(small), (bigLevel + smallLevel) / 2);

    computation.restartAveraging(0); // single frames
    EXPECT_EQ(bin30(big), bigLevel);
    EXPECT_EQ(bin30(small), smallLevel);
    EXPECT_EQ(analyzer.averageCount, 1);

    computation.restartAveraging(1);
    bin30(big);
    setUp(settings(8, 0, 0)); // a view setup returns to instantaneous
    EXPECT_EQ(analyzer.averageMode, 0);
    EXPECT_EQ(bin30(small), smallLevel);
}

// Two views on one document: each computes its frame with its own size, window and averaging,
// whatever the other did in between.
TEST_F(Computation, EachViewComputesWithItsOwnSizeWindowAndAveraging) {
    putFrame(test::sineCounts(8192, 300.5, 5000));
    setUp(settings(8, 5));
    computation.restartAveraging(1);
    SpectrumComputation other;
    other.viewSetup(settings(11, 0), doc.sweep);
    other.restartAveraging(-1);

    computation.updateForNewSweep(doc, 0, noCursors);
    other.updateForNewSweep(doc, 0, noCursors);
    other.updateForNewSweep(doc, 0, noCursors);
    computation.updateForFullRedraw(doc, 0, noCursors);
    const std::vector<float> mine(computation.displayValues().begin(),
                                  computation.displayValues().end());
    SpectrumComputation alone;
    alone.viewSetup(settings(8, 5), doc.sweep);
    alone.updateForNewSweep(doc, 0, noCursors);
    EXPECT_EQ(mine, std::vector<float>(alone.displayValues().begin(), alone.displayValues().end()));
    EXPECT_EQ(analyzer.size, 256);
    EXPECT_EQ(analyzer.windowType, 5);
    EXPECT_EQ(analyzer.averageMode, 1);
    EXPECT_EQ(analyzer.averageCount, 1);
    EXPECT_EQ(other.analyzer().size, 2048);
    EXPECT_EQ(other.analyzer().averageMode, -1);
    EXPECT_EQ(other.analyzer().averageCount, 2);
}

// A runaway calibration (a malformed log file) must not reach past the rows or hang the scale.
TEST_F(Computation, ARunawayCalibrationStaysInsideThePlot) {
    const float gains[] = {std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), 3e38f, -1e30f};
    for (const int db : {1, 0}) {
        for (const float gain : gains) {
            SCOPED_TRACE(testing::Message() << "gain " << gain << " dB " << db);
            SpectrumSettings s = settings(8, 5, db);
            s.rangeCode = static_cast<int16_t>(db ? 4 : 0);
            setUp(s);
            putFrame(test::sineCounts(256, 12, 20000));
            doc.channels[0].gain = gain;
            computation.updateForNewSweep(doc, 0, cursorsAround(10, 14));
            for (const int16_t row : computation.traceRows(0)) {
                ASSERT_GE(row, 0);
                ASSERT_LE(row, 600);
            }
            EXPECT_FALSE(std::isinf(computation.scaleTop()));
            EXPECT_FALSE(std::isinf(computation.scaleBottom()));
            if (std::isnan(gain) && !db) { // values that are not numbers sit on the bottom edge
                EXPECT_EQ(computation.traceRows(0)[12], 600);
            }
        }
    }
}

} // namespace
} // namespace spectrum
