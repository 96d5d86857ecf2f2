// Levels, the display correction, the vertical scale and the mapping of values to plot rows.

#include "computation_test_support.h"
#include "spectrum/compute/display_correction.h"
#include "spectrum/compute/levels.h"
#include "spectrum/compute/vertical_scale.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace spectrum {
namespace {

using test::ComputationFixture;

TEST(Decibels, AreRelativeToOneMilliwattWithTheFloor) {
    struct Case {
        float mw, db;
    };
    const Case cases[] = {
        {1.0f, 0.0f},
        {1000.0f, 30.0f},
        {0.5e-3f, -33.0103f},
        {0.0f, -140.0f},   // an empty bin
        {1e-20f, -140.0f}, // below the floor
        {-1.0f, -140.0f},
        {std::numeric_limits<float>::quiet_NaN(), -140.0f},
        {std::numeric_limits<float>::infinity(), 385.3184f}, // the largest float, not infinity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mw);
        EXPECT_NEAR(decibels(c.mw), c.db, 1e-3);
    }
}

TEST(DisplayCorrection, PicksTheEntryOfSizeAndWindow) {
    struct Case {
        int fftLog2, window;
        float factor;
    };
    const Case cases[] = {
        {8, 0, 1.7288f},  {8, 5, 2.22f},    {9, 0, 1.091f}, {10, 2, 1.7155f},
        {11, 5, 2.0051f}, {12, 1, 1.5788f}, {12, 3, 1.53f}, {13, 4, 1.8149f},
        {13, 5, 2.041f},  {7, -1, 1.7288f}, // outside the table: its edges
        {14, 9, 2.041f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fftLog2 << ", " << c.window);
        EXPECT_EQ(displayCorrectionFactor(c.fftLog2, c.window), c.factor);
        EXPECT_EQ(displayCorrectionFor(c.fftLog2, c.window, false), c.factor);
        EXPECT_NEAR(displayCorrectionFor(c.fftLog2, c.window, true), 10 * std::log10(c.factor),
                    1e-5);
    }
}

TEST(VerticalScaleDecibels, TopStepsOfTenStrictlyAboveANegativeReference) {
    struct Case {
        float ref, top;
    };
    const Case cases[] = {{3, 10},  {-25, -20}, {-20, -10},   {0, 0},
                          {10, 10}, {10.5, 20}, {-140, -130}, {385.3f, 390}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        VerticalScale s;
        s.chooseDecibels(c.ref, -150, 0);
        EXPECT_EQ(s.scaleTop, c.top);
    }
}

TEST(VerticalScaleDecibels, BottomIsTheFirstStepOfTenAtOrBelowTheSmallestValue) {
    struct Case {
        float minimum, bottom;
    };
    const Case cases[] = {{-55, -60}, {-60, -60}, {-5, -10}, {100, -10}, {-140, -140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        VerticalScale s;
        s.chooseDecibels(0, c.minimum, 0);
        EXPECT_EQ(s.scaleBottom, c.bottom);
    }
}

// Each step is one update: a scale is chosen and then taken into use, as the row mapping does.
class Hysteresis : public testing::Test {
protected:
    float update(float minimum) {
        scale.chooseDecibels(0, minimum, 0);
        scale.takeIntoUse();
        return scale.scaleBottom;
    }
    VerticalScale scale;
};

TEST_F(Hysteresis, OneNoisyFrameDoesNotLiftTheBottom) {
    EXPECT_EQ(update(-95), -100);
    EXPECT_EQ(update(-35), -100);
    EXPECT_EQ(update(-95), -100);
    EXPECT_EQ(scale.raiseCount, 1);
}

TEST_F(Hysteresis, ALowerBottomIsTakenAtOnce) {
    update(-95);
    EXPECT_EQ(update(-125), -130);
    EXPECT_EQ(scale.raiseCount, 0);
}

TEST_F(Hysteresis, AHigherBottomIsTakenOnTheFifthUpdateAskingForIt) {
    update(-125);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(update(-35), -130) << i;
        EXPECT_EQ(scale.raiseCount, i);
    }
    EXPECT_EQ(update(-35), -40);
    EXPECT_EQ(scale.raiseCount, 0);
}

TEST_F(Hysteresis, UpdatesNotAskingForAHigherBottomKeepTheCount) {
    update(-95);
    update(-35);
    update(-35);
    update(-35);
    update(-95); // does not ask, does not clear
    update(-95);
    EXPECT_EQ(update(-35), -100);
    EXPECT_EQ(update(-35), -40);
}

TEST_F(Hysteresis, ARiseOfTenIsTakenAtOnce) {
    update(-95);
    EXPECT_EQ(update(-85), -90);
    EXPECT_EQ(scale.raiseCount, 0);
}

TEST(VerticalScaleMilliwatts, TopIsTheFirstDecadeFromAThousandthNotBelowTheReference) {
    struct Case {
        float ref, top;
    };
    // Each decade exactly the float nearest to its power of ten, however many steps up.
    const Case cases[] = {{0.5f, 1.0f},        {5e-4f, 0.001f},   {0.001f, 0.001f},
                          {0.0011f, 0.01f},    {123.0f, 1000.0f}, {0.0f, 0.001f},
                          {5000.0f, 10000.0f}, {5e4f, 100000.0f}, {2e6f, 1e7f},
                          {3e11f, 1e12f},      {1e20f, 1e20f},    {2e37f, 1e38f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        VerticalScale s;
        s.chooseMilliwatts(c.ref);
        EXPECT_EQ(s.scaleTop, c.top);
        EXPECT_EQ(s.scaleBottom, 0.0f);
    }
    VerticalScale runaway; // an infinite reference stops at the largest decade a float holds
    runaway.chooseMilliwatts(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(runaway.scaleTop));
}

// The computation on spectra written straight into the analyzer: 256 points, window none.
class RowMapping : public ComputationFixture {
protected:
    void SetUp() override { setUp(settings(8, 0)); }

    void fill(float mw) { std::fill_n(analyzer.power.get(), analyzer.halfSize, mw / 1000.0f); }
};

TEST_F(RowMapping, FixedRangeFollowsTheFullScaleLevelNotTheSignal) {
    // 10 V/div: full scale 30 V, (30 V)^2 / 600 ohm = 1.5 W = 31.76 dBm, so the top is 40.
    const float ranges[] = {140, 120, 100, 80, 70, 60, 50, 40, 30};
    for (int code = 1; code <= 9; ++code) {
        SCOPED_TRACE(code);
        SpectrumSettings s = settings(8, 0);
        s.rangeCode = static_cast<int16_t>(code);
        setUp(s);
        updateCalibration();
        for (const float mean : {1e-9f, 1e-3f, 10.0f}) {
            analyzer.meanPower = mean;
            fill(mean * 1000 / 128);
            computation.mapToRows(0, noCursors);
            EXPECT_EQ(computation.scaleTop(), 40.0f);
            EXPECT_EQ(computation.scaleBottom(), 40.0f - ranges[code - 1]);
        }
    }
}

TEST_F(RowMapping, DecibelValuesMapBelowTheTopWithTheCorrectionAndClamp) {
    // Range 9 (30 dB) with a full-scale level below 0 dBm: scale 0 ... -30 dB. The correction
    // for 256 points without window raises the trace by 10 log10(1.7288) = 2.377 dB.
    SpectrumSettings s = settings(8, 0);
    s.rangeCode = 9;
    setUp(s);
    doc.channels[0].vdivIndex = 5; // 600 mV full scale: -2.2 dBm
    updateCalibration();
    fill(1.0f);                      // 0 dB: above the corrected top, on the top edge
    analyzer.power[1] = 3.16228e-5f; // -15 dB
    analyzer.power[2] = 1e-7f;       // -40 dB: below the bottom, on the bottom edge
    analyzer.power[3] = 0.0f;        // -140 dB
    computation.mapToRows(0, noCursors);
    ASSERT_EQ(computation.scaleTop(), 0.0f);
    ASSERT_EQ(computation.scaleBottom(), -30.0f);
    const auto rows = computation.traceRows(0);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 252); // trunc((15 - 2.377) / 30 * 600)
    EXPECT_EQ(rows[2], 600);
    EXPECT_EQ(rows[3], 600);
    EXPECT_NEAR(computation.displayValues()[3], -140.0f, 1e-3);
}

TEST_F(RowMapping, MilliwattValuesAreMultipliedByTheCorrection) {
    setUp(settings(8, 0, 0));
    analyzer.meanPower = 0.5e-3f; // top 1 mW
    fill(0.0f);
    analyzer.power[1] = 0.2e-3f;
    analyzer.power[2] = 1e-3f;
    computation.mapToRows(1, noCursors);
    EXPECT_FLOAT_EQ(computation.scaleTop(), 1.0f);
    EXPECT_EQ(computation.scaleBottom(), 0.0f);
    const auto rows = computation.traceRows(1);
    EXPECT_EQ(rows[0], 600);
    EXPECT_EQ(rows[1], 392); // trunc((1 - 0.2 * 1.7288) * 600)
    EXPECT_EQ(rows[2], 0);
}

TEST_F(RowMapping, PhaseRowsRunFromPlusPiAtTheTopToMinusPiAtTheBottom) {
    SpectrumSettings s = settings(8, 0);
    s.phaseShown = 1;
    setUp(s);
    EXPECT_EQ(analyzer.phaseEnabled, 1);
    fill(1.0f);
    const float phases[] = {3.1415927f, 0.0f, 1.5707964f, -3.1415927f, -1.5707964f};
    std::copy(std::begin(phases), std::end(phases), analyzer.phase.get());
    computation.mapToRows(0, noCursors);
    const auto rows = computation.traceRows(SpectrumComputation::kPhaseTrace);
    ASSERT_EQ(rows.size(), 128u);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 299);
    EXPECT_EQ(rows[2], 149);
    EXPECT_EQ(rows[3], 599); // the constants 3.141592 and 6.283185 leave -pi just short
    EXPECT_EQ(rows[4], 449);
}

TEST_F(RowMapping, TheScaleChangeIsReportedOnceAndForcesAFullRedraw) {
    analyzer.meanPower = 1e-3f;
    fill(1e-9f);                                       // -90 dB
    EXPECT_EQ(computation.mapToRows(0, noCursors), 1); // the first scale of a new view
    EXPECT_EQ(computation.forceFullRedraw(), 1);
    computation.clearForceFullRedraw();
    EXPECT_EQ(computation.drawLimit(), 128);
    EXPECT_EQ(computation.mapToRows(0, noCursors), 0);
    EXPECT_EQ(computation.forceFullRedraw(), 0);

    // One noisy frame with a far higher floor changes nothing; five in a row lift the bottom.
    fill(1e-6f); // -60 dB
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(computation.mapToRows(0, noCursors), 0) << i;
        EXPECT_EQ(computation.scaleBottom(), -90.0f);
    }
    EXPECT_EQ(computation.mapToRows(0, noCursors), 1);
    EXPECT_EQ(computation.scaleBottom(), -60.0f);
    EXPECT_EQ(computation.prevBottom(), -60.0f);
}

} // namespace
} // namespace spectrum
