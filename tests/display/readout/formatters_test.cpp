/*
 * Checks the readout formatters in three ways: against literal texts, against a printf version of
 * the same unit choice, and under a locale with a decimal comma. The literal table pins unit
 * thresholds, signs and padding, and the printf references then extend the check to random floats.
 * The forms that write into a caller's buffer are compared with the string forms, so they rest on
 * the earlier tests. The locale test changes process-wide state and puts it back before it asserts
 * anything.
 */
#include "c_locale_printf.h"
#include "display/readout/formatters.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

using display::FormatDecibels;
using display::FormatFrequency;
using display::FormatMilliwatts;
using display::FormatTime;
using display::FormatVoltage;
using readouttest::CPrintf;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The formatters also have a form that takes a buffer, and the pointer type here picks the one
// that takes a float and returns a string.
struct Case {
    std::string (*format)(float);
    float value;
    const char* expected;
};

TEST(Formatters, EdgeCasesGiveTheirExactTexts) {
    // Trailing blanks are part of the expected texts and differ by unit, so they must not be
    // trimmed. NaN fails every >= test and so lands in the last unit of a formatter, such as uSec
    // or uV.
    const Case cases[] = {
        // Thresholds are inclusive at the upper unit.
        {FormatTime, 1.0f, "  1.000 Sec      "},
        {FormatTime, 0.001f, "  1.000 mSec      "},
        {FormatTime, 0.0005f, "500.000 uSec      "},
        {FormatTime, 12.5f, " 12.500 Sec      "},
        // A negative time is not made absolute.
        {FormatTime, -2.0f, "-2000000.000 uSec      "},
        {FormatTime, kNaN, "    nan uSec      "},
        {FormatTime, -kInf, "   -inf uSec      "},
        // Voltages choose the unit by magnitude and keep the sign.
        {FormatVoltage, -2.5f, " -2.500 V "},
        {FormatVoltage, 1000.0f, "  1.000 kV "},
        {FormatVoltage, -1500.0f, " -1.500 kV "},
        {FormatVoltage, 0.25f, "250.000 mV    "},
        {FormatVoltage, -0.001f, " -1.000 mV    "},
        {FormatVoltage, 0.0f, "  0.000 uV    "},
        {FormatVoltage, kNaN, "    nan uV    "},
        {FormatFrequency, 999.0f, "999.000 Hz   "},
        {FormatFrequency, 1000.0f, "  1.000 KHz "},
        {FormatFrequency, 1000000.0f, "  1.000 MHz"},
        {FormatFrequency, 2.5e7f, " 25.000 MHz"},
        {FormatFrequency, kNaN, "    nan Hz   "},
        {FormatDecibels, -280.0f, "-280.000 dB "},
        {FormatDecibels, 3.0f, "  3.000 dB "},
        {FormatMilliwatts, 0.5f, "  0.500 mW "},
        {FormatMilliwatts, -12345.678f, "-12345.678 mW "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format(c.value), c.expected) << "value " << c.value;
    }
}

// The same branches written with printf's own conversions, as the reference.
std::string TimeByPrintf(float v) {
    // Comparing and scaling happen in double. 0.001f widens to slightly more than 0.001, so it
    // passes the test below and prints as 1.000 mSec.
    const double d = v;
    if (d >= 1.0)
        return CPrintf("%7.3f Sec      ", d);
    if (d >= 0.001)
        return CPrintf("%7.3f mSec      ", d * 1000);
    return CPrintf("%7.3f uSec      ", d * 1000000);
}
std::string FrequencyByPrintf(float v) {
    // Frequencies are compared with their sign, so a negative one falls through to Hz whatever its
    // size.
    const double d = v;
    if (d >= 1000000)
        return CPrintf("%7.3f MHz", d / 1000000);
    if (d >= 1000)
        return CPrintf("%7.3f KHz ", d / 1000);
    return CPrintf("%7.3f Hz   ", d);
}
std::string VoltageByPrintf(float v) {
    const double d = v;
    // The magnitude picks the unit while the signed value is printed: -1500 passes this test and
    // gives -1.500 kV.
    if (std::fabs(d) >= 1000)
        return CPrintf("%7.3f kV ", d / 1000);
    if (std::fabs(d) >= 1.0)
        return CPrintf("%7.3f V ", d);
    if (std::fabs(d) >= 0.001)
        return CPrintf("%7.3f mV    ", d * 1000);
    return CPrintf("%7.3f uV    ", d * 1000000);
}
std::string DecibelsByPrintf(float v) {
    return CPrintf("%7.3f dB ", static_cast<double>(v));
}
std::string MilliwattsByPrintf(float v) {
    return CPrintf("%7.3f mW ", static_cast<double>(v));
}

TEST(Formatters, MatchPrintfForAnyFloat) {
    struct Pair {
        std::string (*format)(float);
        std::string (*reference)(float);
    };
    const Pair pairs[] = {{FormatTime, TimeByPrintf},
                          {FormatFrequency, FrequencyByPrintf},
                          {FormatVoltage, VoltageByPrintf},
                          {FormatDecibels, DecibelsByPrintf},
                          {FormatMilliwatts, MilliwattsByPrintf}};
    std::mt19937 random(77);
    std::uniform_real_distribution<double> exponents(-8.0, 8.0);
    // The last three sit just under a threshold. The unit is chosen before rounding, so 0.9999999f
    // stays in mSec and prints as 1000.000 mSec, not as 1.000 Sec.
    const float extremes[] = {std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(),
                              kInf,
                              -kInf,
                              kNaN,
                              -kNaN,
                              -0.0f,
                              0.9999999f,
                              0.0009999999f,
                              999999.94f};
    for (const Pair& pair : pairs) {
        for (float value : extremes) {
            ASSERT_EQ(pair.format(value), pair.reference(value)) << value;
        }
        for (int i = 0; i < 100000; ++i) {
            // Even rounds take any bit pattern, mostly far from the thresholds. Odd rounds spread
            // magnitudes evenly by decade from 1e-8 to 1e8, so every unit gets its share.
            const float value = i % 2 == 0 ? std::bit_cast<float>(static_cast<uint32_t>(random()))
                                           : static_cast<float>(std::pow(10.0, exponents(random)) *
                                                                ((random() & 1) != 0 ? -1.0 : 1.0));
            ASSERT_EQ(pair.format(value), pair.reference(value))
                << "bits " << std::bit_cast<uint32_t>(value);
        }
    }
}

TEST(Formatters, BufferFormsAreTheSameTextsTerminated) {
    display::FormatBuffer buffer;
    // The longest texts: the largest floats in the smallest unit of each formatter.
    const float big = -std::numeric_limits<float>::max();
    // Each call writes to the same buffer, so a result is compared before the next call. For
    // FormatTime the scaled value has 45 integer digits, and with sign, decimals and unit the text
    // is 61 characters before its terminator.
    EXPECT_EQ(display::FormatTime(buffer, big), FormatTime(big));
    EXPECT_EQ(buffer[FormatTime(big).size()], '\0');
    EXPECT_EQ(display::FormatFrequency(buffer, big), FormatFrequency(big));
    EXPECT_EQ(display::FormatVoltage(buffer, big), FormatVoltage(big));
    EXPECT_EQ(display::FormatDecibels(buffer, big), FormatDecibels(big));
    EXPECT_EQ(display::FormatMilliwatts(buffer, big), FormatMilliwatts(big));
}

// Qt programs take LC_NUMERIC from the environment; a decimal comma must not reach the texts.
TEST(Formatters, IgnoreADecimalCommaLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* found = nullptr;
    for (const char* name : names) {
        // setlocale returns null and changes nothing for a name the system lacks, so the loop can
        // try several spellings and the skip below leaves the locale as it was.
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string printed = probe;
    const std::string time = FormatTime(1.5f);
    const std::string volts = FormatVoltage(-0.25f);
    // The locale goes back before the first assertion, because a failed ASSERT returns at once and
    // would leave the comma in force for later tests. That is why the texts are stored first.
    std::setlocale(LC_NUMERIC, "C");
    // Proves that plain printf really wrote a comma; otherwise the two checks below would pass
    // without testing anything.
    ASSERT_EQ(printed, "1,5") << found << " is no decimal-comma locale";
    EXPECT_EQ(time, "  1.500 Sec      ");
    EXPECT_EQ(volts, "-250.000 mV    ");
}

} // namespace
