#include "spectrum_analyzer.h"

#include <gtest/gtest.h>

namespace spectrum {
namespace {

// Four bins of 1 Hz (fmax 4 Hz) holding 0, 2, 4 and 8 W: bin i spans i ... i+1 Hz, and a
// frequency f falls into bin trunc(f - 0.5).
TEST(BandPower, SumsTheBinsBetweenTheTwoFrequencies) {
    struct Case {
        float f1, f2;
        float band;
        double outside;
    };
    const Case cases[] = {
        {1.5f, 1.5f, 2.0f, 12.0},   // one bin
        {1.6f, 3.2f, 6.0f, 8.0},    // bins 1 and 2
        {3.2f, 1.6f, 6.0f, 8.0},    // either order
        {0.2f, 0.9f, 1.0f, 14.0},   // below half a bin: bin 0, whose 0 W reads 1.0
        {0.0f, 100.0f, 14.0f, 0.0}, // above fmax: limited to the last bin
        {4.0f, 4.0f, 8.0f, 6.0},    // fmax itself is in the last bin
        {-5.0f, 1.5f, 2.0f, 12.0},  // below 0: bins 0 and 1
    };
    SpectrumAnalyzer a;
    ASSERT_EQ(a.setSize(3), 0);
    const float bins[] = {0.0f, 2.0f, 4.0f, 8.0f};
    std::copy(std::begin(bins), std::end(bins), a.power.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f1 << " .. " << c.f2);
        a.bandPower(c.f1, c.f2, 4.0f);
        EXPECT_EQ(a.bandSum, c.band);
        EXPECT_EQ(a.totalSum, 14.0f);
        EXPECT_EQ(a.outsideSum, c.outside);
    }
}

TEST(BandPower, EmptySpectrumReportsOneForBothSums) {
    SpectrumAnalyzer a;
    a.bandPower(100.0f, 200.0f, 1000.0f);
    EXPECT_EQ(a.bandSum, 1.0f);
    EXPECT_EQ(a.totalSum, 1.0f);
}

} // namespace
} // namespace spectrum
