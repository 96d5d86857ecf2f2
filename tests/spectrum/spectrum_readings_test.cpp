// The numbers a user checks on known signals: the power of a sine in its bin and on the plot,
// the power of a square wave's harmonics, the band and distortion readouts.

#include "computation_test_support.h"
#include "spectrum/compute/display_correction.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace spectrum {
namespace {

using test::ComputationFixture;
using test::kOhms;
using test::kVoltsPerCount;

class Readings : public ComputationFixture {};

// Without window a sine on bin k of amplitude A volts puts A^2 / (2 R) into bin k. Its value
// reads that power in dBm; the plotted trace stands higher by the display correction, which a
// Y cursor laid on it reads.
TEST_F(Readings, SineOnABinWithoutWindowPutsItsPowerIntoThatBin) {
    struct Case {
        int fftLog2, bin;
        int16_t probeIndex;
        double probe;
    };
    const Case cases[] = {{8, 10, 0, 1}, {10, 100, 0, 1}, {13, 1000, 0, 1}, {9, 37, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N 2^" << c.fftLog2 << " bin " << c.bin);
        const int n = 1 << c.fftLog2;
        doc.channels[0].probeIndex = c.probeIndex;
        putFrame(test::sineCounts(n, c.bin, 20000, 0.3));
        const double a = 20000 * kVoltsPerCount * c.probe;
        const double watts = a * a / (2 * kOhms);
        const double dbm = 10 * std::log10(watts * 1000);

        setUp(settings(c.fftLog2, 0, 0));
        computation.updateForNewSweep(doc, 0, noCursors);
        EXPECT_NEAR(computation.displayValues()[std::size_t(c.bin)], watts * 1000,
                    watts * 1000 * 1e-4);

        setUp(settings(c.fftLog2, 0, 1));
        computation.updateForNewSweep(doc, 0, noCursors);
        EXPECT_NEAR(computation.displayValues()[std::size_t(c.bin)], dbm, 1e-3);
        const int row = computation.traceRows(0)[std::size_t(c.bin)];
        const double onePlotRow = (computation.scaleTop() - computation.scaleBottom()) / 600.0;
        const double corrected = dbm + 10 * std::log10(displayCorrectionFactor(c.fftLog2, 0));
        EXPECT_NEAR(levelAtRow(row), corrected, onePlotRow);
    }
}

// With a window the power spreads over the bins next to the peak; together they hold it.
TEST_F(Readings, SineWithAWindowKeepsItsPowerInTheBinsAroundThePeak) {
    const auto frame = test::sineCounts(1024, 100, 20000);
    putFrame(frame);
    const double a = 20000 * kVoltsPerCount;
    const double mw = a * a / (2 * kOhms) * 1000;
    for (int window = 1; window <= 5; ++window) {
        SCOPED_TRACE(window);
        setUp(settings(10, window, 0));
        computation.updateForNewSweep(doc, 0, cursorsAround(92, 108));
        ASSERT_EQ(computation.bandShown(), 1);
        EXPECT_NEAR(computation.bandValue(), mw, 0.01 * mw);
        EXPECT_LT(computation.displayValues()[100], 0.9 * mw); // it did spread
    }
}

// One-sided power of bin k of a frame of volts, by the plain DFT: 2 |X_k|^2 / (N^2 R).
double dftPowerWatts(const std::vector<int16_t>& counts, int k) {
    const auto n = static_cast<int>(counts.size());
    std::complex<double> x = 0;
    for (int i = 0; i < n; ++i) {
        x += counts[std::size_t(i)] * kVoltsPerCount *
             std::polar(1.0, -2 * std::numbers::pi * k * i / n);
    }
    return 2 * std::norm(x) / (double(n) * n * kOhms);
}

TEST_F(Readings, SquareWaveHarmonicsCarryThePowerOfTheirDft) {
    const int n = 1024, period = 128, fundamental = n / period;
    const auto frame = test::squareCounts(n, period, 10000);
    putFrame(frame);
    setUp(settings(10, 0, 0));
    computation.updateForNewSweep(doc, 0, noCursors);
    const auto v = computation.displayValues();
    const double first = v[fundamental];
    for (int h = 1; h * fundamental < n / 2; ++h) {
        const int k = h * fundamental;
        SCOPED_TRACE(testing::Message() << "harmonic " << h);
        if (h % 2 == 1) {
            const double expected = dftPowerWatts(frame, k) * 1000;
            EXPECT_NEAR(v[std::size_t(k)], expected, 0.01 * expected);
        } else {
            EXPECT_LT(v[std::size_t(k)], 1e-6 * first);
        }
    }
    EXPECT_LT(v[fundamental + 1], 1e-6 * first);
}

// The distortion with the cursors around the fundamental: the root of the power outside the
// band over the power inside. For a square wave of P samples per period the fundamental holds
// 8 / (P sin(pi / P))^2 of the power: 48.3 % for large P (sqrt(pi^2 / 8 - 1)).
TEST_F(Readings, DistortionOfASquareWaveAndOfASine) {
    struct Case {
        const char* name;
        std::vector<int16_t> frame;
        int window, lo, hi;
        double expected, tolerance;
    };
    const double p = 128;
    const double squareShare = 8 / std::pow(p * std::sin(std::numbers::pi / p), 2);
    const Case cases[] = {
        {"square", test::squareCounts(1024, 128, 10000), 0, 7, 9,
         100 * std::sqrt(1 / squareShare - 1), 0.01},
        {"sine without window", test::sineCounts(1024, 100, 20000), 0, 99, 101, 0, 0.01},
        {"sine, Blackman-Harris", test::sineCounts(1024, 100, 20000), 5, 94, 106, 0, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putFrame(c.frame);
        setUp(settings(10, c.window));
        computation.updateForNewSweep(doc, 0, cursorsAround(c.lo, c.hi));
        ASSERT_EQ(computation.distortionShown(), 1);
        EXPECT_NEAR(computation.distortionValue(), c.expected, c.tolerance);
    }
    EXPECT_NEAR(100 * std::sqrt(1 / squareShare - 1), 48.3, 0.05);
}

// A harmonic far below the fundamental still shows: 70 dB down is 0.0316 %, 80 dB 0.01 %. The
// rounding of the samples to counts adds its noise (1/12 count squared) to the harmonic.
TEST_F(Readings, DistortionShowsAHarmonicFarBelowTheFundamental) {
    struct Case {
        int fftLog2;
        double db;
    };
    const Case cases[] = {{10, -70}, {13, -70}, {13, -80}, {10, -60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (1 << c.fftLog2) << " points, " << c.db << " dB");
        const int n = 1 << c.fftLog2;
        const double amplitude = 20000;
        const double harmonic = amplitude * std::pow(10.0, c.db / 20);
        const int k = n / 10;
        std::vector<int16_t> frame(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double t = 2 * std::numbers::pi * k * i / n;
            frame[static_cast<std::size_t>(i)] = static_cast<int16_t>(
                std::lround(amplitude * std::sin(t) + harmonic * std::sin(3 * t + 0.7)));
        }
        putFrame(frame);
        setUp(settings(c.fftLog2, 5));
        computation.updateForNewSweep(doc, 0, cursorsAround(k - 10, k + 10));
        const double expected =
            100 * std::sqrt((harmonic * harmonic / 2 + 1.0 / 12) / (amplitude * amplitude / 2));
        ASSERT_EQ(computation.distortionShown(), 1);
        EXPECT_NEAR(computation.distortionValue(), expected, 0.03 * expected);
    }
}

TEST_F(Readings, BandReadoutNeedsBothCursorsAndDistortionOne) {
    putFrame(test::sineCounts(256, 20, 8000));
    setUp(settings(8, 0));
    const double a = 8000 * kVoltsPerCount;
    const double dbm = 10 * std::log10(a * a / (2 * kOhms) * 1000);

    XCursors same; // both cursors on bin 20: the power of that one bin, in dB
    same.placed = {true, true};
    same.frequency = {binFrequency(20), binFrequency(20)};
    computation.updateForNewSweep(doc, 0, same);
    EXPECT_EQ(computation.bandShown(), 1);
    EXPECT_NEAR(computation.bandValue(), dbm, 1e-3);

    XCursors one; // only cursor 2, with cursor 1 at 0 Hz: bins 0 ... 20, no band readout
    one.placed = {false, true};
    one.frequency = {0.0f, binFrequency(20)};
    computation.updateForFullRedraw(doc, 0, one);
    EXPECT_EQ(computation.bandShown(), 0);
    EXPECT_EQ(computation.distortionShown(), 1);
    EXPECT_NEAR(computation.distortionValue(), 0.0, 0.01);

    one.frequency = {0.0f, binFrequency(19)}; // the sine is now outside the band
    computation.updateForFullRedraw(doc, 0, one);
    EXPECT_GT(computation.distortionValue(), 1000.0);

    computation.updateForFullRedraw(doc, 0, noCursors);
    EXPECT_EQ(computation.bandShown(), 0);
    EXPECT_EQ(computation.distortionShown(), 0);
}

// A band without power counts as 1 W (the analyzer never returns a zero sum): the 0.25 W
// outside it read as 50 %, a number, not a division by zero.
TEST_F(Readings, DistortionOfAnEmptyBandIsANumber) {
    setUp(settings(8, 0, 0));
    std::fill_n(analyzer.power.get(), 128, 0.0f);
    analyzer.power[5] = 0.25f;
    analyzer.meanPower = 0.25f;
    computation.mapToRows(0, cursorsAround(40, 50));
    ASSERT_EQ(analyzer.bandSum, 1.0f);
    EXPECT_EQ(computation.distortionValue(), 50.0f);
}

// On the logarithmic axis each point carries the total power of the bins folded onto it.
TEST_F(Readings, LogAxisPointsCarryThePowerOfTheirBins) {
    for (const int db : {0, 1}) {
        SCOPED_TRACE(db);
        setUp(settings(13, 0, db, 1));
        for (int i = 0; i < 4096; ++i) {
            analyzer.power[i] = 1e-6f * static_cast<float>(1 + i % 3);
        }
        analyzer.meanPower = 1e-3f;
        computation.mapToRows(0, noCursors);
        std::vector<double> expected(std::size_t(computation.pointCount()), 0.0);
        const auto binToPoint = computation.binToPoint();
        for (int i = 0; i < 4096; ++i) {
            expected[std::size_t(binToPoint[std::size_t(i)])] += 1e-3 * (1 + i % 3);
        }
        const auto v = computation.displayValues();
        ASSERT_EQ(v.size(), expected.size());
        for (std::size_t j = 0; j < v.size(); ++j) {
            const double want = db ? 10 * std::log10(expected[j]) : expected[j];
            ASSERT_NEAR(v[j], want, db ? 1e-3 : 1e-4 * want) << j;
        }
        if (db) { // the smallest point, one bin of 1e-3 mW, sets the bottom
            EXPECT_EQ(computation.scaleBottom(), -30.0f);
        }
    }
}

} // namespace
} // namespace spectrum
