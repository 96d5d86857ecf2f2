// The log columns' number readers against the C library's own: bit for bit the double strtod
// gives in the "C" locale (the test process runs in it) and the value strtol gives, for odd
// texts, for every number the writer writes and for decimals just inside and outside the
// exact direct conversion; and the same results under a locale with a decimal comma.

#include "logging/column_numbers.h"

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using logging::ParseDecimal;
using logging::ParseInteger;

uint64_t Bits(double value) {
    return std::bit_cast<uint64_t>(value);
}

// Expects ParseDecimal to give strtod's double for `text` (up to its first NUL, where strtod
// stops).
void ExpectAsStrtod(const std::string& text) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const double parsed = ParseDecimal(text);
    EXPECT_EQ(Bits(parsed), Bits(expected))
        << '"' << text << "\" gives " << parsed << ", strtod " << expected;
}

const std::vector<std::string> kOddDecimals = {
    "",
    " ",
    "+",
    "-",
    ".",
    "-.",
    "+.",
    "e5",
    "-e5",
    "- 5",
    "abc",
    // Signs, points and zeros.
    "5",
    "+5",
    "-5",
    ".5",
    "-.5",
    "+.5",
    "5.",
    "-5.",
    "0",
    "-0",
    "+0",
    "-0.0",
    "-0.000000",
    "0.000000",
    "00000000000000000000000001.5",
    "1.00000000000000000000000",
    // What follows the number.
    "12.5abc",
    "1.5,2.5",
    "3.25 7",
    "1.5x",
    "12-3",
    "1..5",
    // Exponents, complete or not.
    "1e5",
    "1E-3",
    "-2.5e+2",
    "1e",
    "1e+",
    "1e-",
    "5.e3",
    ".5e1",
    "1e400",
    "-1e400",
    "1e-400",
    "4.9e-324",
    "2.4703282292062327e-324",
    "1.7976931348623157e308",
    "1.7976931348623159e308",
    // Hexadecimal, infinities and NaNs.
    "0x1p3",
    "-0X1.8P1",
    "0x",
    "0xg",
    "0x10",
    "inf",
    "-inf",
    "INF",
    "infinity",
    "-Infinity",
    "nan",
    "-nan",
    "NAN",
    "nan(123)",
    "nanx",
    // Leading blanks of every kind strtod skips.
    "  \t 12.5",
    "\v\f\r1.25",
    "\n-7.75",
    "\t\t+0.5",
    // Mantissas at and beyond 2^53, and long ones.
    "9007199254740991",
    "9007199254740992",
    "9007199254740993",
    "-9007199254740993",
    "900719925474099.3",
    "900719925474099.5",
    "123456789012345678901234567890",
    "18446744073709551616",
    "0.30000000000000004",
    "0.1",
    // Powers of ten at and beyond 10^22, and 25-digit fractions.
    "0.0000000000000000000001",
    "0.00000000000000000000001",
    "1.2345678901234567890123",
    "0.1234567890123456789012345",
    "-0.9999999999999999999999999",
    "0.0000000000000000000000001",
    // The writer's own forms.
    "    0.234375",
    "   -1.171875",
    "1000000015047466219876688855040.000000",
    "-0.000001",
    "   99999.999999",
    "4294967296.000000",
    // The writer's fields with their blank, and texts that nearly have that shape.
    "     0.234375",
    "    -1.171875,",
    " 99999.999999",
    "-99999.999999",
    "+99999.999999",
    " 999999.99999",
    "     -0.000000",
    "     1.2345678",
    "     1.234567e3",
    "     1.234567E3",
    "     1.234567x",
    "  -  1.234567",
    "\t    1.234567",
    "    1,234567",
    "    1.23456 ",
    "    .1.234567",
    "   a1.234567",
    "123456.123456",
    std::string(" -1.1718") + '\0' + "75",
};

TEST(ColumnNumbers, OddDecimalsReadAsStrtodReadsThem) {
    for (const std::string& text : kOddDecimals) {
        ExpectAsStrtod(text);
    }
    // A NUL ends the number where strtod's terminated text ends.
    const std::string withNul("1.5\0"
                              "7",
                              5);
    EXPECT_EQ(Bits(ParseDecimal(withNul)), Bits(1.5));
    EXPECT_EQ(Bits(ParseDecimal(std::string("-\0"
                                            "5",
                                            3))),
              Bits(0.0));
}

// Random floats of every size and sign written as the log writer writes them.
TEST(ColumnNumbers, EveryWriterFormattedFloatReadsAsStrtodReadsIt) {
    std::mt19937 rng(20240613);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> volts(-2000.0f, 2000.0f);
    char text[400];
    for (int i = 0; i < 200000; ++i) {
        float value = volts(rng);
        if (i % 2 == 1) {
            value = std::bit_cast<float>(bits(rng)); // any exponent, NaN and infinity included
        }
        std::snprintf(text, sizeof text, "%12f", static_cast<double>(value));
        const double expected = std::strtod(text, nullptr);
        ASSERT_EQ(Bits(ParseDecimal(text)), Bits(expected)) << text;
    }
}

// Mantissas up to a little past 2^53 with 0 to 25 fraction digits: both sides of the limits
// of the direct conversion.
TEST(ColumnNumbers, DecimalsAroundTheExactLimitsReadAsStrtodReadsThem) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<uint64_t> mantissa(0, (uint64_t{1} << 53) + 4096);
    std::uniform_int_distribution<int> digits(0, 25);
    for (int i = 0; i < 200000; ++i) {
        std::string text = std::to_string(mantissa(rng));
        const auto fraction = static_cast<std::size_t>(digits(rng));
        if (text.size() <= fraction) {
            text.insert(0, fraction - text.size() + 1, '0');
        }
        if (fraction > 0) {
            text.insert(text.size() - fraction, 1, '.');
        }
        if (i % 3 == 0) {
            text.insert(0, 1, '-');
        }
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(Bits(ParseDecimal(text)), Bits(expected)) << text;
    }
}

// Texts shaped nearly like the writer's fields (a blank and "%12f"), with every character the
// fast reading of that shape must tell apart: blanks of other kinds, signs in odd places,
// a missing point, too few or too many digits, what follows the field.
TEST(ColumnNumbers, NearlyWriterShapedFieldsReadAsStrtodReadsThem) {
    std::mt19937 rng(5);
    const std::string lead = "    \t+-1";
    const std::string integer = "       --+ \t.,a0123456789";
    const std::string point = "......,0 ";
    const std::string decimal = "0123456789012345678 e";
    const std::string after = ",,,, 0eEx.";
    const auto pick = [&](const std::string& from) { return from[rng() % from.size()]; };
    for (int i = 0; i < 300000; ++i) {
        std::string text(1, pick(lead));
        for (int k = 0; k < 5; ++k) {
            text += pick(integer);
        }
        text += pick(point);
        for (int k = 0; k < 6; ++k) {
            text += pick(decimal);
        }
        if (i % 3 != 0) {
            text += pick(after);
        }
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(Bits(ParseDecimal(text)), Bits(expected)) << '"' << text << '"';
    }
}

TEST(ColumnNumbers, IntegersReadAsStrtolReadsThem) {
    const std::vector<std::string> texts = {"",
                                            " ",
                                            "-",
                                            "+",
                                            "5",
                                            "+5",
                                            "-5",
                                            "  -12",
                                            "\t7",
                                            "\v\f\r\n3",
                                            "12abc",
                                            "1.9",
                                            "-1.9",
                                            "0x10",
                                            "007",
                                            "- 5",
                                            "9223372036854775807",
                                            "9223372036854775808",
                                            "-9223372036854775808",
                                            "-9223372036854775809",
                                            "99999999999999999999999",
                                            "-99999999999999999999999",
                                            "65536",
                                            "32767",
                                            "-32768",
                                            "40000"};
    for (const std::string& text : texts) {
        EXPECT_EQ(ParseInteger(text), std::strtol(text.c_str(), nullptr, 10)) << '"' << text << '"';
    }
}

TEST(ColumnNumbers, AColumnPastTheLineGivesZero) {
    EXPECT_EQ(logging::DecimalAt("  1.5", 0), 1.5);
    EXPECT_EQ(logging::DecimalAt("  1.5", 3), 0.5); // from the column on, not the whole line
    EXPECT_EQ(logging::DecimalAt("  1.5", 5), 0.0);
    EXPECT_EQ(logging::DecimalAt("", 0), 0.0);
    EXPECT_EQ(logging::IntegerAt("SWP0,   2,    500", 10), 500);
    EXPECT_EQ(logging::IntegerAt("SWP0,   2,    500", 7), 2);
    EXPECT_EQ(logging::IntegerAt("SWP0,   2", 10), 0);
}

// The program runs in the user's locale; one with a decimal comma must not change a number.
TEST(ColumnNumbers, ADecimalCommaLocaleChangesNothing) {
    std::vector<uint64_t> inC;
    for (const std::string& text : kOddDecimals) {
        inC.push_back(Bits(ParseDecimal(text)));
    }
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            comma = name;
            break;
        }
    }
    if (comma == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // The locale is in force: the C library's own strtod now stops at the point.
    const double localStrtod = std::strtod("0.5", nullptr);
    std::vector<uint64_t> inComma;
    for (const std::string& text : kOddDecimals) {
        inComma.push_back(Bits(ParseDecimal(text)));
    }
    const double slow = logging::CLocaleStrtod("0.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(localStrtod, 0.0) << comma;
    EXPECT_EQ(inComma, inC);
    EXPECT_EQ(slow, 0.25);
}

} // namespace
