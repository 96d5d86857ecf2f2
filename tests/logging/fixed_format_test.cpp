// The fast fixed-point formatter against snprintf's "%12f", over every value the log record
// can hold and a broad sample of all floats.

#include "logging/fixed_format.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Fast(float v, int width = 12) {
    char text[logging::kMaxFixedText];
    char* end = logging::AppendFixed6(text, v, width);
    return std::string(text, end);
}

std::string Printf(float v, int width = 12) {
    char text[512];
    const int n = std::snprintf(text, sizeof text, "%*f", width, static_cast<double>(v));
    return std::string(text, static_cast<std::size_t>(n));
}

// Counts the values that differ, reporting the first few. Plain buffers: it runs millions of
// times.
int Mismatches(float v, int& reported) {
    char fast[logging::kMaxFixedText];
    const auto fastLength = static_cast<std::size_t>(logging::AppendFixed6(fast, v, 12) - fast);
    char ref[512];
    const int refLength = std::snprintf(ref, sizeof ref, "%12f", static_cast<double>(v));
    if (static_cast<std::size_t>(refLength) == fastLength &&
        std::memcmp(fast, ref, fastLength) == 0) {
        return 0;
    }
    if (reported++ < 5) {
        ADD_FAILURE() << "value " << std::hexfloat << v << ": fast \"" << Fast(v) << "\" printf \""
                      << Printf(v) << "\"";
    }
    return 1;
}

// Every sample count times the volts per count of each V/div step and of several probes and
// calibrations, computed the way the writer does (scale = full scale mV x (1/500)/counts x
// gain; v = s x scale + offset; written v x probe). The 5 V/div steps give exact halfway cases (odd
// multiples of 1/128).
TEST(FixedFormat, MatchesPrintfForEverySampleAtEachScale) {
    struct Scale {
        uint16_t fullScaleMv;
        float gain;
        float offset;
        float probe;
    };
    std::vector<Scale> scales;
    for (const uint16_t fs : {30000, 15000, 6000, 3000, 1500, 600, 300, 150}) {
        scales.push_back({fs, 1.0f, 0.0f, 1.0f});
    }
    for (const float probe : {10.0f, 20.0f, 100.0f, 200.0f, 1000.0f}) {
        scales.push_back({15000, 1.0f, 0.0f, probe});
    }
    for (const uint16_t fs : {30000, 150}) {
        scales.push_back({fs, 0.987f, -0.125f, 1.0f});
        scales.push_back({fs, -1.5f, 3.3f, 10.0f});
    }
    const float k = (1.0f / 500.0f) / 256.0f;
    int bad = 0;
    int reported = 0;
    for (const Scale& sc : scales) {
        const float scale = static_cast<float>(sc.fullScaleMv) * k * sc.gain;
        for (int s = -32768; s <= 32767; ++s) {
            const float v = static_cast<float>(s) * scale + sc.offset;
            bad += Mismatches(v * sc.probe, reported);
        }
    }
    EXPECT_EQ(bad, 0);
}

// The time column accumulates the sample interval in single precision over a whole record.
TEST(FixedFormat, MatchesPrintfForAccumulatedSampleTimes) {
    const int32_t periodsNs[] = {2000000000, 10000000, 200000, 40000, 1000};
    const float delays[] = {0.0f, 13.09f};
    int bad = 0;
    int reported = 0;
    for (const int32_t ns : periodsNs) {
        for (const float delay : delays) {
            const float dt = static_cast<float>(ns) / 1e9f;
            float t = delay;
            for (int i = 0; i < 32767; ++i) {
                bad += Mismatches(t, reported);
                t += dt;
            }
        }
    }
    EXPECT_EQ(bad, 0);
}

// Measurements can be any float: random bit patterns cover every exponent, the edges of the
// fast path and the values left to snprintf (huge, infinite, NaN).
TEST(FixedFormat, MatchesPrintfForRandomFloats) {
    std::mt19937 rng(20240611);
    int bad = 0;
    int reported = 0;
    for (int i = 0; i < 200000; ++i) {
        bad += Mismatches(std::bit_cast<float>(static_cast<uint32_t>(rng())), reported);
    }
    const float edges[] = {0.0f,
                           -0.0f,
                           5e-7f,
                           -5e-7f,
                           4.9999997e-7f,
                           0.0078125f,
                           0.0234375f,
                           -1e-30f,
                           FLT_MIN,
                           std::numeric_limits<float>::denorm_min(),
                           std::ldexp(1.0f, 40),
                           std::nextafter(std::ldexp(1.0f, 40), 0.0f),
                           FLT_MAX,
                           -FLT_MAX,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           -280.0f,
                           999999.9999f,
                           1234567.875f};
    for (const float v : edges) {
        bad += Mismatches(v, reported);
    }
    EXPECT_EQ(bad, 0);
}

TEST(FixedFormat, PadsToTheWidthAndNeverTruncates) {
    EXPECT_EQ(Fast(0.234375f), "    0.234375");
    EXPECT_EQ(Fast(-1.171875f), "   -1.171875");
    EXPECT_EQ(Fast(-0.0f), "   -0.000000");
    EXPECT_EQ(Fast(123456789.0f), "123456792.000000"); // wider than 12: printf widens too
    EXPECT_EQ(Fast(1.5f, 0), "1.500000");
    EXPECT_EQ(Fast(1.5f, 16), "        1.500000");
}

} // namespace
