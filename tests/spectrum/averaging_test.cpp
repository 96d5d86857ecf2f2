/*
 * Checks how successive computeSpectrum calls combine in power: a new analyzer keeps just the
 * latest frame, averageMode 1 forms a running mean and -1 holds the maximum of each bin. Expected
 * values come from separate analyzers with the same scaling, so most comparisons can be exact.
 * Setting averageCount to 0 makes the next frame start afresh.
 */
#include "spectrum_analyzer.h"
#include "spectrum_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace spectrum {
namespace {

// Two different frames and their instantaneous spectra.
class Averaging : public testing::Test {
protected:
    void SetUp() override {
        // computeSpectrum gets a bare pointer without a length, so the frames must cover the
        // analyzer's default size, which no test using them changes.
        frameA = test::randomFrame(256, 1);
        frameB = test::cosineFrame(256, 20, 1500.0);
        spectrumA = instantaneous(frameA);
        spectrumB = instantaneous(frameB);
        analyzer.setScaling(0.01f, 0.0f, 1.0f, 1.0f);
    }

    // A fresh analyzer for each call keeps earlier frames out of the result; its scaling must
    // match the one in SetUp.
    static std::vector<float> instantaneous(const std::vector<int16_t>& frame) {
        SpectrumAnalyzer a;
        a.setScaling(0.01f, 0.0f, 1.0f, 1.0f);
        const float* p = a.computeSpectrum(frame.data());
        return {p, p + a.halfSize};
    }

    std::vector<float> power() const {
        return {analyzer.power.get(), analyzer.power.get() + analyzer.halfSize};
    }

    SpectrumAnalyzer analyzer;
    std::vector<int16_t> frameA, frameB;
    std::vector<float> spectrumA, spectrumB;
};

TEST_F(Averaging, InstantaneousModeKeepsCountAtOne) {
    analyzer.computeSpectrum(frameA.data());
    analyzer.computeSpectrum(frameB.data());
    EXPECT_EQ(analyzer.averageCount, 1);
    EXPECT_EQ(power(), spectrumB);
}

TEST_F(Averaging, AverageModeGivesTheMeanOfTheFramesSinceTheReset) {
    analyzer.averageMode = 1;
    analyzer.computeSpectrum(frameB.data()); // discarded by the reset below
    analyzer.averageCount = 0;
    analyzer.computeSpectrum(frameA.data());
    EXPECT_EQ(analyzer.averageCount, 1);
    EXPECT_EQ(power(), spectrumA);

    analyzer.computeSpectrum(frameB.data());
    EXPECT_EQ(analyzer.averageCount, 2);
    for (int i = 0; i < analyzer.halfSize; ++i) {
        // The running mean may round differently from this sum, hence no exact comparison.
        ASSERT_FLOAT_EQ(analyzer.power[i], (spectrumA[i] + spectrumB[i]) / 2) << i;
    }
}

// The count stops at 32000; further frames must not make a steady average creep upward.
TEST_F(Averaging, AverageOfASteadySignalStaysPutAtTheCountCap) {
    analyzer.setSize(2);
    analyzer.setWindow(kWindowNone);
    analyzer.averageMode = 1;
    const std::vector<int16_t> frame = {100, -50, 30, 7};
    analyzer.computeSpectrum(frame.data());
    const std::vector<float> first = power();
    for (int i = 0; i < SpectrumAnalyzer::kMaxAverageCount + 4000; ++i) {
        analyzer.computeSpectrum(frame.data());
    }
    EXPECT_EQ(analyzer.averageCount, SpectrumAnalyzer::kMaxAverageCount);
    for (int i = 0; i < analyzer.halfSize; ++i) {
        // Adding a full 1/32000 share without removing one would raise the level by about 12.5 %
        // over the 4001 frames past the cap, well outside this 1 %.
        EXPECT_NEAR(analyzer.power[i], first[i], 0.01f * first[i]) << i;
    }
}

TEST_F(Averaging, PeakHoldNeverLowersABinUntilReset) {
    analyzer.averageMode = -1;
    analyzer.computeSpectrum(frameA.data());
    analyzer.computeSpectrum(frameB.data());
    const std::vector<int16_t> silence(256, 0);
    analyzer.computeSpectrum(silence.data());
    for (int i = 0; i < analyzer.halfSize; ++i) {
        ASSERT_EQ(analyzer.power[i], std::max(spectrumA[i], spectrumB[i])) << i;
    }

    // Bins where frameA was higher must now fall to frameB's level.
    analyzer.averageCount = 0;
    analyzer.computeSpectrum(frameB.data());
    EXPECT_EQ(power(), spectrumB);
}

} // namespace
} // namespace spectrum
