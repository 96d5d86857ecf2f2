// The plot layout and the frequency axis: widths per transform size, the axis limits, and the
// logarithmic axis mapping of bins to display points.

#include "computation_test_support.h"
#include "spectrum/compute/frequency_axis.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace spectrum {
namespace {

using test::ComputationFixture;

class SpectrumAxis : public ComputationFixture {};

TEST_F(SpectrumAxis, LayoutFollowsTransformSizeAndAxis) {
    struct Case {
        int fftLog2, logAxis;
        int width, pixelsPerBin;
    };
    const Case cases[] = {
        {8, 0, 512, 4},   {9, 0, 512, 2}, {10, 0, 512, 1}, {11, 0, 1024, 1}, {12, 0, 2048, 1},
        {13, 0, 4096, 1}, {8, 1, 512, 0}, {11, 1, 512, 0}, {13, 1, 512, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "log2 " << c.fftLog2 << " log axis " << c.logAxis);
        setUp(settings(c.fftLog2, 5, 1, c.logAxis));
        const int bins = 1 << (c.fftLog2 - 1);
        EXPECT_EQ(computation.settings().binCount, bins);
        EXPECT_EQ(computation.displayWidth(), c.width);
        EXPECT_EQ(computation.pixelsPerBin(), c.pixelsPerBin);
        if (c.logAxis) {
            EXPECT_LT(computation.pointCount(), 512);
            EXPECT_EQ(computation.pointX().size(), std::size_t(computation.pointCount()));
        } else {
            EXPECT_EQ(computation.pointCount(), bins);
            // Bin 0 shares the column of bin 1; the last bin is one step short of the width.
            EXPECT_EQ(computation.pointColumn(0), c.pixelsPerBin);
            EXPECT_EQ(computation.pointColumn(1), c.pixelsPerBin);
            EXPECT_EQ(computation.pointColumn(bins - 1), c.width - c.pixelsPerBin);
        }
        EXPECT_EQ(analyzer.size, 2 * bins);
    }
}

TEST(FrequencyAxisLimits, FollowTheSampleInterval) {
    struct Case {
        int32_t ns;
        bool logAxis;
        float nyquist, high, low;
    };
    const Case cases[] = {
        {20000, false, 25000.0f, 25000.0f, 0.0f},
        {20000, true, 25000.0f, 100000.0f, 10.0f},
        {500000, true, 1000.0f, 1000.0f, 0.1f}, // a power of ten is its own top
        {2000000000, true, 0.25f, 1.0f, 0.0001f},
        {1000, true, 500000.0f, 1e6f, 100.0f},
        // No interval, or a negative one, is taken as 1 ns instead of dividing by zero.
        {0, false, 5e8f, 5e8f, 0.0f},
        {-7, true, 5e8f, 1e9f, 1e5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ns << " ns, log axis " << c.logAxis);
        const FrequencyAxis axis = frequencyAxis(c.ns, c.logAxis);
        EXPECT_FLOAT_EQ(axis.nyquist, c.nyquist);
        EXPECT_FLOAT_EQ(axis.axisHigh, c.high);
        EXPECT_FLOAT_EQ(axis.axisLow, c.low);
    }
}

// The mapping written out once more: bin i at its own frequency (i + 1/2) df, at position
// floor(128 log10(f / axisLow)) (negative below axisLow), a new point whenever the position
// changes.
struct Mapping {
    std::vector<int> pointX;
    std::vector<int> binToPoint;
};

Mapping referenceMapping(float nyquist, float axisLow, int binCount) {
    const double df = double{nyquist / static_cast<float>(binCount)};
    Mapping m;
    for (int i = 0; i < binCount; ++i) {
        const double f = (i + 0.5) * df;
        const int p = static_cast<int>(std::floor(128.0 * std::log10(f / double{axisLow})));
        if (m.pointX.empty() || p != m.pointX.back()) {
            m.pointX.push_back(p);
        }
        m.binToPoint.push_back(static_cast<int>(m.pointX.size()) - 1);
    }
    return m;
}

TEST_F(SpectrumAxis, LogMappingPlacesEachBinAtItsOwnFrequency) {
    const int32_t intervals[] = {2000000000, 400000000, 20000000, 500000, 40000, 20000, 1000, 3};
    for (const int32_t ns : intervals) {
        for (int log2 = 8; log2 <= 13; ++log2) {
            SCOPED_TRACE(testing::Message() << ns << " ns, log2 " << log2);
            doc.sweep.sampleIntervalNs = ns;
            setUp(settings(log2, 5, 1, 1));
            const int bins = computation.settings().binCount;
            const Mapping ref =
                referenceMapping(computation.nyquist(), computation.axisLow(), bins);

            ASSERT_EQ(computation.pointCount(), static_cast<int>(ref.pointX.size()));
            const auto pointX = computation.pointX();
            const auto binToPoint = computation.binToPoint();
            ASSERT_EQ(binToPoint.size(), std::size_t(bins));
            EXPECT_EQ(std::vector<int>(pointX.begin(), pointX.end()), ref.pointX);
            EXPECT_EQ(std::vector<int>(binToPoint.begin(), binToPoint.end()), ref.binToPoint);
            EXPECT_LE(pointX.back(), 511);
        }
    }
}

// 8192 points at 25 kHz: bins 6.1 Hz apart from 3.05 Hz, the axis from 10 Hz. The two bins
// below 10 Hz lie left of the plot; a 100 Hz tone peaks in column 128, where a cursor reads
// 100 Hz.
TEST_F(SpectrumAxis, AToneOf100HertzPeaksAt100Hertz) {
    doc.sweep.sampleIntervalNs = 20000;
    setUp(settings(13, 5, 1, 1));
    ASSERT_FLOAT_EQ(computation.axisLow(), 10.0f);
    const auto pointX = computation.pointX();
    EXPECT_EQ(pointX[0], -66); // 3.05 Hz
    EXPECT_EQ(pointX[1], -5);  // 9.16 Hz
    EXPECT_EQ(pointX[2], 23);  // 15.3 Hz

    putFrame(test::sineCounts(8192, 100.0 * 8192 * 20e-6, 20000));
    computation.updateForNewSweep(doc, 0, noCursors);
    const auto values = computation.displayValues();
    const auto peak = std::max_element(values.begin(), values.end()) - values.begin();
    EXPECT_EQ(computation.pointColumn(static_cast<int>(peak)), 128);
}

TEST_F(SpectrumAxis, LogTraceAt25KilohertzEndsNear435) {
    doc.sweep.sampleIntervalNs = 20000;
    setUp(settings(8, 5, 1, 1));
    EXPECT_FLOAT_EQ(computation.axisLow(), 10.0f);
    const int last = computation.pointColumn(computation.pointCount() - 1);
    EXPECT_GE(last, 433);
    EXPECT_LE(last, 435);
}

// After a change of sweep rate the bins follow the new spacing at the next sweep, as a fresh
// setup would place them.
TEST_F(SpectrumAxis, LogMappingFollowsARateChangeAtTheNextSweep) {
    setUp(settings(10, 5, 1, 1));
    doc.sweep.sampleIntervalNs = 1000;
    computation.updateForNewSweep(doc, 0, noCursors);
    const std::vector<int16_t> followed(computation.pointX().begin(), computation.pointX().end());

    SpectrumComputation fresh;
    fresh.viewSetup(settings(10, 5, 1, 1), doc.sweep);
    EXPECT_EQ(followed, std::vector<int16_t>(fresh.pointX().begin(), fresh.pointX().end()));
    EXPECT_FLOAT_EQ(computation.axisLow(), 100.0f);
}

} // namespace
} // namespace spectrum
