// The text of a configuration file: the bytes of a fresh set-up, float notation, and how
// single values are read back with their type limits.

#include "config/value_text.h"
#include "support/config_rig.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using configtest::ConfigRig;

// Eleven sweep values come first, then ten for each channel, which makes 31. The two channel
// blocks differ only in their first value, the channel number. The text is compared byte for byte,
// so a changed order or a missing last line end fails here.
TEST(ConfigurationFormatTest, FreshLiveDocumentSavesAsThirtyOneCrLfLines) {
    ConfigRig t;
    ASSERT_TRUE(t.commands.file().SaveConfiguration(t.dir / "fresh.cfg"));
    EXPECT_EQ(testsupport::ReadFile(t.dir / "fresh.cfg"),
              "12\r\n500\r\n200000\r\n0\r\n0\r\n0\r\n0\r\n0\r\n30\r\n0\r\n1\r\n"
              "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n"
              "1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(t.rig.state.configFileName, t.dir / "fresh.cfg");
    EXPECT_TRUE(t.rig.driver.calls.empty()) << "saving sends nothing";
}

TEST(ConfigurationFormatTest, FloatsUseGeneralNotationWithSixDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Six significant digits are kept and trailing zeros dropped, so 1234567 loses its last digit.
    // The exponent form starts at a million and below 0.0001: 100000 and 0.0001 are still written
    // plainly, 0.00001 is not.
    for (const Case c :
         {Case{0.0f, "0"}, Case{0.5f, "0.5"}, Case{13.05f, "13.05"}, Case{-2.5f, "-2.5"},
          Case{3.14159265f, "3.14159"}, Case{100000.0f, "100000"}, Case{1234567.0f, "1.23457e+06"},
          Case{0.0001f, "0.0001"}, Case{0.00001f, "1e-05"}}) {
        EXPECT_EQ(config::FormatFloat(c.value), c.text);
    }
    EXPECT_EQ(config::FormatInteger(-32768), "-32768");
    EXPECT_EQ(config::FormatInteger(4294967295u), "4294967295");
}

// A delay just below the limit would be written "13.1" and refused on reading: it is written
// rounded down and comes back as a delay.
TEST(ConfigurationFormatTest, ADelayJustBelowTheLimitReadsBackAsADelay) {
    ConfigRig t;
    core::CQuivexDoc& live = *t.rig.state.liveDocument;
    // The float next below 13.1f, as floats here lie about 0.00000095 apart. Six digits would
    // round it up to 13.1, which a load turns into a delay of 0.
    live.sweep.delaySeconds = 13.0999994f;
    ASSERT_TRUE(t.commands.file().SaveConfiguration(t.dir / "delay.cfg"));
    const std::string text = testsupport::ReadFile(t.dir / "delay.cfg");
    // Line ends on both sides make the search match a whole value, not part of a longer number.
    EXPECT_NE(text.find("\r\n13.0999\r\n"), std::string::npos) << text;
    // Zero is also what a refused delay becomes, so only a value really taken from the file passes
    // the last check.
    live.sweep.delaySeconds = 0;
    ASSERT_TRUE(t.commands.file().LoadConfiguration(t.dir / "delay.cfg"));
    EXPECT_FLOAT_EQ(t.rig.state.liveDocument->sweep.delaySeconds, 13.0999f);
}

// Two kinds of failure are told apart. A whole number outside its type gives the nearest limit and
// also fails, as 32768 gives 32767; a token that is no whole number gives no value at all.
TEST(ValueReaderTest, IntegersAreLimitedToTheirTypeAndStopTheReader) {
    struct Case {
        const char* token;
        char kind; // 'h' 16-bit, 'i' 32-bit, 'u' unsigned 32-bit
        std::optional<int64_t> value;
        bool failed;
    };
    const Case cases[] = {
        {"12", 'h', 12, false},
        {"+7", 'h', 7, false},
        {"-32768", 'h', -32768, false},
        {"32767", 'h', 32767, false},
        {"32768", 'h', 32767, true},
        {"-40000", 'h', -32768, true},
        {"99999999999999999999999", 'i', 2147483647, true},
        {"-2147483649", 'i', -2147483648LL, true},
        {"4294967295", 'u', 4294967295LL, false},
        {"4294967296", 'u', 4294967295LL, true},
        {"-1", 'u', 0, true},
        {"1.5", 'h', std::nullopt, true},
        {"12abc", 'i', std::nullopt, true},
        {"0x10", 'i', std::nullopt, true},
        {"-", 'h', std::nullopt, true},
        {"+-1", 'i', std::nullopt, true},
    };
    for (const Case& c : cases) {
        std::istringstream in(std::string(c.token) + "\r\n5\r\n");
        config::ValueReader reader(in);
        std::optional<int64_t> got;
        switch (c.kind) {
        case 'h':
            got = reader.ReadInt16();
            break;
        case 'i':
            got = reader.ReadInt32();
            break;
        default:
            got = reader.ReadUInt32();
            break;
        }
        EXPECT_EQ(got, c.value) << c.token;
        EXPECT_EQ(reader.Failed(), c.failed) << c.token;
        // After a stop nothing more comes out, not even the well-formed value behind it.
        EXPECT_EQ(reader.ReadInt16(), c.failed ? std::nullopt : std::optional<int16_t>(5))
            << c.token;
    }
}

TEST(ValueReaderTest, FloatsMustBeFiniteNumbers) {
    struct Case {
        const char* token;
        // No value means the token must be refused. Unlike the integers, a number too large for
        // its type, such as 1e39, is not brought to the nearest limit.
        std::optional<float> value;
    };
    for (const Case& c :
         {Case{"0.5", 0.5f}, Case{"-13.05", -13.05f}, Case{"+2", 2.0f}, Case{"1e-05", 1e-05f},
          Case{"1.23457e+06", 1234570.0f}, Case{"nan", std::nullopt}, Case{"inf", std::nullopt},
          Case{"1e39", std::nullopt}, Case{"0,5", std::nullopt}, Case{"+-1", std::nullopt},
          Case{"1.5.2", std::nullopt}}) {
        std::istringstream in(c.token);
        config::ValueReader reader(in);
        EXPECT_EQ(reader.ReadFloat(), c.value) << c.token;
        EXPECT_EQ(reader.Failed(), !c.value.has_value()) << c.token;
    }
}

TEST(ValueReaderTest, AnyWhiteSpaceSeparatesValuesAndAnOverlongTokenStops) {
    // A leading blank is skipped, a mixed run counts as one separator, and the end of the stream
    // ends the 5.
    std::istringstream in(" 1\n2\r\n\t3\v\f4 5");
    config::ValueReader reader(in);
    for (int16_t expected = 1; expected <= 5; ++expected) {
        EXPECT_EQ(reader.ReadInt16(), expected);
    }
    EXPECT_EQ(reader.ReadInt16(), std::nullopt) << "the end of the values";
    EXPECT_TRUE(reader.Failed());

    // The run of nines in the integer table still gave a limit; 300 digits give no value, and the
    // second read shows that the 2 behind them is not handed out.
    std::istringstream longToken(std::string(300, '1') + " 2");
    config::ValueReader longReader(longToken);
    EXPECT_EQ(longReader.ReadInt32(), std::nullopt);
    EXPECT_EQ(longReader.ReadInt32(), std::nullopt);
}

} // namespace
