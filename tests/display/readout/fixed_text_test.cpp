/*
 * Compares AppendFixed and AppendInteger with the C library's printf, byte for byte, instead of
 * with hand-written texts. Two small wrappers turn the append calls into strings, and CPrintf
 * formats the same value, width and precision in the C locale. Doubles come from a list of awkward
 * values and then from a seeded random stream, while integers come from a short list of limits and
 * digit-count edges. The tests share no state, so they can run in any order.
 */
#include "c_locale_printf.h"
#include "display/readout/fixed_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using readouttest::CPrintf;

// What AppendFixed returns marks where the text stops in out, so the string takes its length from
// there and needs no terminator. The array starts uninitialised, so a wrong end would let stray
// bytes into the comparison.
std::string Fixed(double value, int width, int precision) {
    char out[display::kMaxFixedChars];
    return {out, display::AppendFixed(out, value, width, precision)};
}

// Same scheme as Fixed. minDigits plays the part of printf's integer precision, the least number
// of digits, and not of a count of decimals.
std::string Integer(int64_t value, int width, int minDigits) {
    char out[display::kMaxIntegerChars];
    return {out, display::AppendInteger(out, value, width, minDigits)};
}

// Values where a wrong rounding or a lost sign shows: exact ties at every precision, the
// fast path's edge at 2^43, subnormals, the extremes, zeros, infinities and NaNs.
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
    // Halfway cases of every precision: k + 0.5 units of the last place, exactly
    // representable when the unit is a power of two apart from the 5s.
    for (int k = 0; k < 64; ++k) {
        // These are odd multiples of 1/16, exact in binary and tied at three decimals. With k = 0
        // the value is 0.0625, halfway between 0.062 and 0.063, and the even last digit wins:
        // 0.062.
        values.push_back((k + 0.5) / 8.0);
        values.push_back(-(k + 0.5) / 1024.0);
        // No double holds these exactly, so each lies just above or below the tie at six decimals.
        // Rounding has to follow the stored value and not the decimal one it was meant to be.
        values.push_back((k + 0.5) / 1e6);
    }
    return values;
}

TEST(AppendFixed, MatchesPrintfOnSpecialValues) {
    for (double value : SpecialValues()) {
        for (int precision = 0; precision <= display::kMaxFixedPrecision; ++precision) {
            for (int width : {0, 7, 10, 16}) {
                // The ASSERT ends the test at the first mismatch, which keeps one rounding error
                // from printing a message for every combination.
                ASSERT_EQ(Fixed(value, width, precision), CPrintf("%*.*f", width, precision, value))
                    << "value " << value << " width " << width << " precision " << precision;
            }
        }
    }
}

TEST(AppendFixed, MatchesPrintfOnRandomDoublesAndFloats) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> precisions(0, display::kMaxFixedPrecision);
    // Exponents up to 16 put magnitudes on both sides of 2^43, about 8.8e12, so the fast path and
    // the path beyond it both get values.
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
        // The message gives the bits because a decimal print would not tell NaN payloads or close
        // neighbours apart.
        ASSERT_EQ(Fixed(value, width, precision), CPrintf("%*.*f", width, precision, value))
            << "value bits " << std::bit_cast<uint64_t>(value);
    }
}

// Width pads with blanks and digits pads with zeros inside it: 7 at width 5 and three digits gives
// two blanks and 007, and the sign is not counted as a digit, so -1 gives -001. The int64_t
// minimum is listed because its magnitude does not fit a positive int64_t.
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
