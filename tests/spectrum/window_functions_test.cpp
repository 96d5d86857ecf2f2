/*
 * Checks the window coefficients both as SpectrumAnalyzer holds them in its window array and as
 * fillWindow writes them to a plain buffer. The analyzer's values are held against
 * test::windowFormula, while the table's anchors for the first and largest values do not depend on
 * that formula.
 */
#include "spectrum_analyzer.h"
#include "window_formulas.h"
#include "window_functions.h"

#include <gtest/gtest.h>

namespace spectrum {
namespace {

struct WindowCase {
    int type;
    const char* name;
    float first;  // w[0]
    // For the triangle this is 254/255, about 0.99608: with 256 points the centre lies at 127.5,
    // between two samples, so neither reaches 1.
    float middle; // largest value, near i = N/2
};

// first/middle give a rough sanity anchor besides the formula check.
const WindowCase kWindows[] = {
    {kWindowHamming, "Hamming", 0.08f, 1.0f},
    {kWindowHanning, "Hanning", 0.0f, 1.0f},
    {kWindowTriangle, "triangle", 0.0f, 0.99608f},
    {kWindowBlackman, "Blackman", 0.0f, 1.0f},
    {kWindowBlackmanHarris, "Blackman-Harris", 6.0e-5f, 1.0f},
};

TEST(WindowFunctions, CoefficientsForN256FollowTheirFormulas) {
    SpectrumAnalyzer analyzer;
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(analyzer.setWindow(c.type), c.type);
        for (int i = 0; i < 256; ++i) {
            ASSERT_FLOAT_EQ(analyzer.window[i], test::windowFormula(c.type, i, 256)) << "i " << i;
        }
        EXPECT_NEAR(analyzer.window[0], c.first, 1e-5f);
        float peak = 0.0f;
        for (int i = 0; i < 256; ++i) {
            peak = std::max(peak, analyzer.window[i]);
        }
        EXPECT_NEAR(peak, c.middle, 1e-4f);
    }
}

TEST(WindowFunctions, TrianglePeaksJustBelowOneBetween127And128) {
    float w[256];
    fillWindow(w, 256, kWindowTriangle);
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_LT(w[127], 1.0f);
    EXPECT_LT(w[128], 1.0f);
    EXPECT_NEAR(w[127], w[128], 1e-6f);
    EXPECT_GT(w[127], w[126]);
    EXPECT_GT(w[128], w[129]);
}

TEST(WindowFunctions, WindowFollowsSizeChanges) {
    SpectrumAnalyzer analyzer;
    ASSERT_EQ(analyzer.setWindow(kWindowHanning), kWindowHanning);
    // Size 10 gives 2^10 = 1024 points; setWindow is not called again, so the resize itself must
    // refill the coefficients.
    ASSERT_EQ(analyzer.setSize(10), 0);
    for (int i = 0; i < 1024; ++i) {
        ASSERT_FLOAT_EQ(analyzer.window[i], test::windowFormula(kWindowHanning, i, 1024));
    }
}

} // namespace
} // namespace spectrum
