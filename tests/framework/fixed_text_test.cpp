// The fixed-point writer against printf in the C locale, byte for byte: the fields the readouts
// write (any double, width and precision) and the log record's "%12f" of a float, over every
// value a sample line can hold, the edges of the writer's paths and random bit patterns.

#include "display/readout/c_locale_printf.h"
#include "framework/fixed_text.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using readouttest::CPrintf;

std::string Fixed(double value, int width, int precision) {
    char out[framework::kMaxFixedChars];
    return {out, framework::AppendFixed(out, value, width, precision)};
}

std::string Integer(int64_t value, int width, int minDigits) {
    char out[framework::kMaxIntegerChars];
    return {out, framework::AppendInteger(out, value, width, minDigits)};
}

// A log record's field: "%<width>f" of a float, in the room the record gives a float's field.
std::string LogField(float v, int width = 12) {
    char out[framework::kMaxFloatFixedChars];
    return {out, framework::AppendFloatFixed6(out, v, width)};
}

// Floats at the edges of the float entry's paths (the 64-bit product, the shift of 2^63, the
// slow path from 2^43) and of the former log writer's (2^40), and readings the log holds.
std::vector<float> FloatEdges() {
    return {0.0f,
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
            -std::numeric_limits<float>::quiet_NaN(),
            -280.0f,
            999999.9999f,
            1234567.875f,
            std::ldexp(1.0f, 43),
            std::nextafter(std::ldexp(1.0f, 43), 0.0f),
            std::ldexp(1.0f, 23),
            8388607.5f,
            std::ldexp(1.0f, 24),
            16777215.0f,
            std::ldexp(1.0f, -40),
            std::ldexp(1.0f, -41),
            -std::nextafter(std::ldexp(1.0f, -40), 0.0f)};
}

// Values where a wrong rounding or a lost sign shows: exact ties at every precision, the
// fast path's edge at 2^43, subnormals, the extremes, zeros, infinities and NaNs; and the
// float edges above.
std::vector<double> SpecialValues() {
    std::vector<double> values{0.0,
                               -0.0,
                               0.5,
                               1.5,
                               2.5,
                               -2.5,
                               0.0625,
                               0.03125,
                               0.0005,
                               0.0015,
                               1e-7,
                               -1e-7,
                               4.9999995e-7,
                               5e-7,
                               9.9999995,
                               999.9995,
                               0x1p43,
                               0x1p43 - 0.5,
                               -0x1p43,
                               0x1p53,
                               1e15 + 0.5,
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};
    for (const float v : FloatEdges()) {
        values.push_back(static_cast<double>(v));
    }
    // Halfway cases of every precision: k + 0.5 units of the last place, exactly
    // representable when the unit is a power of two apart from the 5s.
    for (int k = 0; k < 64; ++k) {
        values.push_back((k + 0.5) / 8.0);
        values.push_back(-(k + 0.5) / 1024.0);
        values.push_back((k + 0.5) / 1e6);
    }
    return values;
}

TEST(AppendFixed, MatchesPrintfOnSpecialValues) {
    for (double value : SpecialValues()) {
        for (int precision = 0; precision <= framework::kMaxFixedPrecision; ++precision) {
            for (int width : {0, 7, 10, 12, 16}) {
                ASSERT_EQ(Fixed(value, width, precision), CPrintf("%*.*f", width, precision, value))
                    << "value " << value << " width " << width << " precision " << precision;
            }
        }
    }
}

TEST(AppendFixed, MatchesPrintfOnRandomDoublesAndFloats) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> precisions(0, framework::kMaxFixedPrecision);
    std::uniform_real_distribution<double> exponents(-12.0, 16.0);
    for (int i = 0; i < 200000; ++i) {
        double value = 0;
        switch (i % 3) {
        case 0: // any bit pattern: NaNs, infinities, subnormals and huge values included
            value = std::bit_cast<double>(random());
            break;
        case 1: // any float, as the readings reach the formatters
            value = std::bit_cast<float>(static_cast<uint32_t>(random()));
            break;
        default: // the magnitudes the instrument shows
            value = std::pow(10.0, exponents(random)) * ((random() & 1) != 0 ? -1.0 : 1.0);
            break;
        }
        const int precision = precisions(random);
        const int width = static_cast<int>(random() % 17);
        ASSERT_EQ(Fixed(value, width, precision), CPrintf("%*.*f", width, precision, value))
            << "value bits " << std::bit_cast<uint64_t>(value);
    }
}

// Counts the log fields that differ from printf's "%12f", reporting the first few.
int Mismatches(float v, int& reported) {
    const std::string ours = LogField(v);
    const std::string reference = CPrintf("%12f", static_cast<double>(v));
    if (ours == reference) {
        return 0;
    }
    if (reported++ < 5) {
        ADD_FAILURE() << "value " << std::hexfloat << v << ": \"" << ours << "\", printf \""
                      << reference << "\"";
    }
    return 1;
}

// Every sample count times the volts per count of each V/div step and of several probes and
// calibrations, computed the way the writer does (scale = full scale mV x (1/500)/counts x
// gain; v = s x scale + offset; written v x probe). The 5 V/div steps give exact halfway cases (odd
// multiples of 1/128).
TEST(LogField, MatchesPrintfForEverySampleAtEachScale) {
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
TEST(LogField, MatchesPrintfForAccumulatedSampleTimes) {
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
// fast path and the slow one (huge, infinite, NaN); then the edges themselves.
TEST(LogField, MatchesPrintfForRandomFloats) {
    std::mt19937 rng(20240611);
    int bad = 0;
    int reported = 0;
    for (int i = 0; i < 200000; ++i) {
        bad += Mismatches(std::bit_cast<float>(static_cast<uint32_t>(rng())), reported);
    }
    for (const float v : FloatEdges()) {
        bad += Mismatches(v, reported);
    }
    EXPECT_EQ(bad, 0);
}

TEST(LogField, PadsToTheWidthAndNeverTruncates) {
    EXPECT_EQ(LogField(0.234375f), "    0.234375");
    EXPECT_EQ(LogField(-1.171875f), "   -1.171875");
    EXPECT_EQ(LogField(-0.0f), "   -0.000000");
    EXPECT_EQ(LogField(123456789.0f), "123456792.000000"); // wider than 12: printf widens too
    EXPECT_EQ(LogField(1.5f, 0), "1.500000");
    EXPECT_EQ(LogField(1.5f, 16), "        1.500000");
}

TEST(AppendInteger, MatchesPrintf) {
    const std::vector<int64_t> values{0,
                                      1,
                                      -1,
                                      7,
                                      999,
                                      1000,
                                      -1000,
                                      21845,
                                      2147483647,
                                      -2147483648LL * 50,
                                      std::numeric_limits<int64_t>::max(),
                                      std::numeric_limits<int64_t>::min()};
    for (int64_t value : values) {
        for (int width : {0, 3, 5, 20}) {
            for (int digits : {1, 3}) {
                ASSERT_EQ(Integer(value, width, digits),
                          CPrintf("%*.*lld", width, digits, static_cast<long long>(value)))
                    << value;
            }
        }
    }
}

} // namespace
