/*
 * Checks the analyzer's numerical results: the state that size, window and scaling calls leave
 * behind, then the power and phase that a computed frame yields. Each test configures its own
 * analyzer, because size, window, calibration and averaging state stay in the object between
 * calls. A typical test sets window and scaling, passes a frame as long as the current size to
 * computeSpectrum, and reads power, meanPower or phase from the object. Expected values come from
 * closed formulas, a direct DFT in double precision, or the plain reference transform, which must
 * be matched bit for bit.
 */
#include "fft.h"
#include "reference_fft.h"
#include "spectrum_analyzer.h"
#include "spectrum_test_support.h"
#include "window_formulas.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <numeric>

namespace spectrum {
namespace {

// Adds the one-sided bins, 0 to halfSize - 1, in float like the bins themselves. The result should
// equal meanPower, since the bins are normalised to it.
float sumOfBins(const SpectrumAnalyzer& a) {
    return std::accumulate(a.power.get(), a.power.get() + a.halfSize, 0.0f);
}

// Tests below rely on these defaults: several pass 256 samples without calling setSize, and the
// expected powers divide by the 600 ohm impedance. The window is checked at index 128, the middle
// of 256 points, where it reaches its peak of 1.
TEST(SpectrumAnalyzer, StartsWith256PointsBlackmanHarrisInstantaneous) {
    SpectrumAnalyzer a;
    EXPECT_EQ(a.size, 256);
    EXPECT_EQ(a.halfSize, 128);
    EXPECT_EQ(a.log2Size, 8);
    EXPECT_EQ(a.capacity, 8192);
    EXPECT_EQ(a.maxLog2, 13);
    EXPECT_EQ(a.windowType, kWindowBlackmanHarris);
    EXPECT_EQ(a.savedWindow, kWindowBlackmanHarris);
    EXPECT_EQ(a.averageMode, 0);
    EXPECT_EQ(a.averageCount, 0);
    EXPECT_EQ(a.phaseEnabled, 0);
    EXPECT_EQ(a.impedance, 600.0f);
    EXPECT_FLOAT_EQ(a.window[128], 1.0f);
}

TEST(SpectrumAnalyzer, SetSizeAcceptsOnly2To13) {
    struct Case {
        int log2;
        int result;
        int size;
    };
    // The first row holds rejected exponents, which must leave the initial 256 points. The second
    // holds both accepted ends and a value between: 2 gives 4 points, 13 gives 8192, the full
    // capacity.
    const Case cases[] = {{-1, -1, 256}, {1, -1, 256},  {14, -1, 256},
                          {2, 0, 4},     {13, 0, 8192}, {9, 0, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log2);
        SpectrumAnalyzer a;
        a.setWindow(kWindowHamming);
        const float w1 = a.window[1];
        EXPECT_EQ(a.setSize(c.log2), c.result);
        EXPECT_EQ(a.size, c.size);
        EXPECT_EQ(a.halfSize, c.size / 2);
        EXPECT_EQ(a.size, 1 << a.log2Size);
        // An accepted size must recompute the selected window for the new length, while a rejected
        // one must leave the old coefficients untouched. The comparison is exact, so windowFormula
        // has to round to the same float as the analyzer.
        EXPECT_EQ(a.window[1], c.result == 0 ? test::windowFormula(kWindowHamming, 1, c.size) : w1);
    }
}

TEST(SpectrumAnalyzer, SetWindowZeroLeavesCoefficientsAndNegativeReappliesSaved) {
    SpectrumAnalyzer a;
    const float w1 = a.window[1];
    EXPECT_EQ(a.setWindow(kWindowNone), 0);
    EXPECT_EQ(a.window[1], w1);
    // The saved window is now kWindowNone, so reapplying it returns 0 and does not bring back the
    // Blackman-Harris selection the analyzer started with.
    EXPECT_EQ(a.setWindow(-1), 0);
    EXPECT_EQ(a.windowType, kWindowNone);

    EXPECT_EQ(a.setWindow(kWindowTriangle), kWindowTriangle);
    EXPECT_EQ(a.setWindow(-1), kWindowTriangle);
    // 5 is the highest window code, so 6 is refused, and both the active and the saved window must
    // remain the triangle.
    EXPECT_EQ(a.setWindow(6), -1);
    EXPECT_EQ(a.windowType, kWindowTriangle);
    EXPECT_EQ(a.savedWindow, kWindowTriangle);
}

TEST(SpectrumAnalyzer, SetScalingRepairsNonPositiveFactorsAndSetsReferencePower) {
    struct Case {
        float scale, offset, probe, fullScale;
        float wantScale, wantProbe, wantRef;
    };
    // The reference power is ((fullScale + offset) * probe)^2 / 600, with fullScale already in
    // volts, so scale plays no part in it. First row: (3 + 0.5) * 10 = 35 V. Second row: the probe
    // factor -2 becomes 1, giving (4 - 1) * 1 = 3 V and 9 / 600. A negative offset is legitimate
    // and is kept.
    const Case cases[] = {
        {0.01f, 0.5f, 10.0f, 3.0f, 0.01f, 10.0f, 35.0f * 35.0f / 600.0f},
        {0.0f, -1.0f, -2.0f, 4.0f, 1.0f, 1.0f, 9.0f / 600.0f},
        {-3.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f / 600.0f},
    };
    for (const Case& c : cases) {
        SpectrumAnalyzer a;
        a.setScaling(c.scale, c.offset, c.probe, c.fullScale);
        EXPECT_EQ(a.scale, c.wantScale);
        EXPECT_EQ(a.offset, c.offset);
        EXPECT_EQ(a.probeScale, c.wantProbe);
        EXPECT_FLOAT_EQ(a.refPower, c.wantRef);
    }
}

// The whole pipeline against one built from the definitions in double precision: calibration,
// window (applied once), DFT, one-sided bins normalised to the frame's mean power.
TEST(SpectrumAnalyzer, SpectrumMatchesDirectComputationForEveryWindow) {
    const int n = 256;
    const double scale = 0.004, offset = 0.25, probe = 10.0;
    // 17.3 cycles do not fit the frame, so the tone leaks into many bins and the windows give
    // clearly different spectra. The added noise puts some power in the remaining bins.
    std::vector<int16_t> s = test::cosineFrame(n, 17.3, 3000.0);
    const std::vector<int16_t> noise = test::randomFrame(n, 5);
    for (int i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(s[i] + noise[i] / 4);
    }
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        SpectrumAnalyzer a;
        a.setWindow(type);
        a.setScaling(scale, offset, probe, 1.0f);
        a.computeSpectrum(s.data());

        std::vector<double> v(n);
        double squares = 0.0;
        for (int i = 0; i < n; ++i) {
            // Calibration comes before the window, and the mean power is taken from these
            // unwindowed volts. Windowing first would change both the mean and the effect of the
            // offset.
            v[i] = (s[i] * scale + offset) * probe;
            squares += v[i] * v[i];
        }
        const double mean = squares / (n * 600.0);
        EXPECT_NEAR(a.meanPower, mean, 1e-5 * mean);
        std::vector<double> p(n / 2);
        for (int k = 0; k < n / 2; ++k) {
            std::complex<double> x = 0.0;
            for (int i = 0; i < n; ++i) {
                const double w = type == 0 ? 1.0 : test::windowFormula(type, i, n);
                x += v[i] * w * std::polar(1.0, -2 * std::numbers::pi * k * i / n);
            }
            p[k] = std::norm(x);
        }
        const double total = std::accumulate(p.begin(), p.end(), 0.0);
        // The raw DFT powers are scaled by mean / total so that they add up to the mean power. The
        // tolerance is relative to the largest bin, because float rounding errors from strong bins
        // also reach weak ones, where a relative limit would be too strict.
        const double largest = *std::max_element(p.begin(), p.end()) * mean / total;
        for (int k = 0; k < n / 2; ++k) {
            ASSERT_NEAR(a.power[k], p[k] * mean / total, 1e-4 * largest) << "bin " << k;
        }
        EXPECT_NEAR(sumOfBins(a), mean, 1e-5 * mean);
    }
}

TEST(SpectrumAnalyzer, SineOnABinGivesHalfTheSquaredAmplitudeAroundThatBin) {
    const int bin = 10;
    const double amplitudeVolts = 2.0;
    const float scale = 1.0f / 8192.0f;
    const std::vector<int16_t> s = test::cosineFrame(256, bin, amplitudeVolts / scale);
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        SpectrumAnalyzer a;
        a.setWindow(type);
        a.setScaling(scale, 0.0f, 1.0f, 1.0f);
        a.computeSpectrum(s.data());
        // A sine of amplitude A carries A^2 / (2R): here 4 / 1200, about 3.33 mW. The window must
        // not alter this total, only its distribution over the bins.
        const double expected = amplitudeVolts * amplitudeVolts / (2 * 600.0);
        const float total = sumOfBins(a);
        EXPECT_NEAR(total, expected, 1e-4 * expected);
        EXPECT_EQ(std::max_element(a.power.get(), a.power.get() + a.halfSize) - a.power.get(), bin);
        // Sums bins 6 to 14, four on either side of the tone, since a window widens the peak.
        // Without a window the ten whole cycles leave practically everything in bin 10, hence the
        // tighter limit for type 0.
        const float near = std::accumulate(a.power.get() + bin - 4, a.power.get() + bin + 5, 0.0f);
        EXPECT_GT(near, (type == 0 ? 0.99999f : 0.999f) * total);
    }
}

TEST(SpectrumAnalyzer, ConstantInputStaysInBinZeroOnlyWithoutWindow) {
    SpectrumAnalyzer a;
    a.setScaling(0.01f, 0.0f, 1.0f, 1.0f);
    a.setWindow(kWindowNone);
    a.setSize(9); // the unweighted window survives a size change
    const std::vector<int16_t> s(512, 300);
    a.computeSpectrum(s.data());
    EXPECT_FLOAT_EQ(a.power[0], a.meanPower);
    EXPECT_FLOAT_EQ(a.meanPower, 9.0f / 600.0f);
    // Exact zero is attainable here: equal samples cancel completely in the first butterflies, and
    // later stages only multiply and add those zeros.
    for (int i = 1; i < a.halfSize; ++i) {
        ASSERT_EQ(a.power[i], 0.0f) << i;
    }

    a.setWindow(kWindowHanning);
    a.computeSpectrum(s.data());
    EXPECT_LT(a.power[0], a.meanPower);
    EXPECT_GT(a.power[1], 0.0f);
}

// Zero after calibration, or zero after windowing (an impulse on a window's zero end): the
// normalisation has nothing to scale, and the bins must read 0, never NaN.
TEST(SpectrumAnalyzer, FrameWithoutPowerGivesZeroBins) {
    std::vector<int16_t> impulse(256, 0);
    impulse[0] = 1000;
    const std::vector<int16_t> silence(256, 0);
    const std::vector<int16_t> oneVolt(256, 1000); // cancelled by an offset of -1 V
    struct Case {
        const std::vector<int16_t>* samples;
        int window;
        float offset;
    };
    const Case cases[] = {{&silence, 0, 0.0f},  {&silence, 5, 0.0f}, {&oneVolt, 0, -1.0f},
                          {&oneVolt, 4, -1.0f}, {&impulse, 2, 0.0f}, {&impulse, 3, 0.0f}};
    for (const Case& c : cases) {
        // Each mode starts from a fresh analyzer, so its first frame is the powerless one. A NaN
        // entering a running average would stay there for the following frames too.
        for (int mode : {0, 1, -1}) {
            SCOPED_TRACE(testing::Message() << "window " << c.window << " mode " << mode);
            SpectrumAnalyzer a;
            a.setWindow(c.window);
            a.setScaling(0.001f, c.offset, 1.0f, 1.0f);
            a.averageMode = mode;
            a.phaseEnabled = 1;
            a.computeSpectrum(c.samples->data());
            for (int i = 0; i < a.halfSize; ++i) {
                ASSERT_EQ(a.power[i], 0.0f) << i;
                ASSERT_EQ(a.phase[i], 0.0f) << i;
            }
        }
    }
}

TEST(SpectrumAnalyzer, PhaseOfACosineAndZeroForAnExactlyRealBin) {
    const int n = 64;
    const int bin = 5;
    // 2.5 lies in the second quadrant, so a plain arctangent of im / re would give about -0.64
    // instead. At -pi / 2 the real part nearly vanishes, which tests the division-free path
    // through the quadrants.
    for (double phi : {0.0, 0.7, -std::numbers::pi / 2, 2.5}) {
        SCOPED_TRACE(phi);
        SpectrumAnalyzer a;
        a.setSize(6);
        a.setWindow(kWindowNone);
        a.setScaling(0.001f, 0.0f, 1.0f, 1.0f);
        a.phaseEnabled = 1;
        // The temporary frame lives until the end of this full expression, so its pointer stays
        // valid for the whole call.
        a.computeSpectrum(test::cosineFrame(n, bin, 20000.0, phi).data());
        EXPECT_NEAR(a.phase[bin], phi, 1e-3);
    }
    // A negative constant: bin 0 is real and negative, where atan2 would say pi.
    SpectrumAnalyzer a;
    a.setWindow(kWindowNone);
    a.setScaling(0.01f, 0.0f, 1.0f, 1.0f);
    a.phaseEnabled = 1;
    const std::vector<int16_t> negative(256, -100);
    a.computeSpectrum(negative.data());
    // Establishes the condition for the phase check that follows: the imaginary part is exactly 0,
    // not merely small.
    EXPECT_EQ(a.im[0], 0.0f);
    EXPECT_EQ(a.phase[0], 0.0f);
}

TEST(SpectrumAnalyzer, TransformWindowsOnlyTheForwardDirection) {
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        SpectrumAnalyzer a;
        a.setWindow(kWindowBlackman);
        std::vector<float> re(256), im(256);
        for (int i = 0; i < 256; ++i) {
            re[i] = std::sin(0.3f * i);
            im[i] = std::cos(0.1f * i);
        }
        std::vector<float> wantRe = re, wantIm = im;
        // Expected input for the forward case is windowed before the reference transform, real and
        // imaginary parts alike. For -1 the samples go in unweighted, and the reference divides
        // the result by 256.
        if (direction > 0) {
            for (int i = 0; i < 256; ++i) {
                wantRe[i] *= a.window[i];
                wantIm[i] *= a.window[i];
            }
        }
        test::referenceFft(wantRe.data(), wantIm.data(), 8, direction);
        a.transform(re.data(), im.data(), 8, direction);
        // Comparing bytes demands identical floats, down to the sign of a zero, which EXPECT_EQ on
        // the values would let pass.
        EXPECT_EQ(std::memcmp(re.data(), wantRe.data(), sizeof(float) * 256), 0);
        EXPECT_EQ(std::memcmp(im.data(), wantIm.data(), sizeof(float) * 256), 0);
    }
}

} // namespace
} // namespace spectrum
