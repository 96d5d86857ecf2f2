/*
 * Checks how a comma-separated text of KEY=VALUE items becomes an emulator configuration, and how
 * a signal's voltage follows from its shape and a time. Rows of input and expected result feed
 * loops that call parseEmulatorConfig or Signal::at, with a scoped trace naming the row that
 * failed. A good text must give a result whose fields match, while a bad one must give an empty
 * result and an exact error message. No state passes from one test to another, so they can run in
 * any order.
 */
#include "emulator_config.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace digitiser {
namespace {

using Shape = Signal::Shape;
using Ext = EmulatorConfig::ExtSource;

// Compares with exact ==, which works because the expected values are literals of the same numbers
// the text spells: "1e3" and 1000 give the same double. A field added to Signal has to be added
// here too, or differences in it go unnoticed.
bool sameSignal(const Signal& a, const Signal& b) {
    return a.shape == b.shape && a.frequencyHz == b.frequencyHz && a.amplitudeV == b.amplitudeV &&
           a.offsetV == b.offsetV;
}

TEST(EmulatorConfig, EmptyTextGivesTheDefaults) {
    // Wholly blank text counts as no items at all. A blank between two commas is different: that
    // is an empty item, which RejectsBadItemsNamingThem expects to be refused.
    for (const char* text : {"", "   ", "\t"}) {
        std::string error;
        const auto config = parseEmulatorConfig(text, &error);
        // ASSERT rather than EXPECT, since the lines below dereference the result; a failure
        // leaves the whole test, not just this round.
        ASSERT_TRUE(config) << error;
        EXPECT_TRUE(sameSignal(config->ch1, Signal{Shape::Sine, 50, 20, 0}));
        EXPECT_TRUE(sameSignal(config->ch2, Signal{Shape::Triangle, 20, 10, -5}));
        EXPECT_EQ(config->extSource, Ext::Ch1);
        EXPECT_EQ(config->noiseRmsV, 0);
    }
}

// One text and the whole configuration it must give, so a row also shows that items it doesn't
// mention keep their defaults.
struct GoodCase {
    const char* text;
    Signal ch1;
    Signal ch2;
    Ext extSource;
    Signal ext;
    double noise;
};

TEST(EmulatorConfig, ParsesGoodItems) {
    // d1 and d2 repeat the defaults checked in EmptyTextGivesTheDefaults; a changed default has to
    // be changed in both places.
    const Signal d1{Shape::Sine, 50, 20, 0};
    const Signal d2{Shape::Triangle, 20, 10, -5};
    // Fills the ext column of rows whose source is a channel; it is never compared.
    const Signal none{};
    // The rows also fix the inclusive limits: 1e9 Hz, an amplitude of 10000 and an offset of
    // -10000 are accepted, as is an amplitude of 0. For dc the single number is the level, kept in
    // offsetV with frequency and amplitude 0. Spaces around items and around '=' are ignored.
    const GoodCase cases[] = {
        {"ch1=sine:50:10", {Shape::Sine, 50, 10, 0}, d2, Ext::Ch1, none, 0},
        {"ch1=sine:50:10,ch2=square:20:5:1,ext=ch1,noise=0.05",
         {Shape::Sine, 50, 10, 0},
         {Shape::Square, 20, 5, 1},
         Ext::Ch1,
         none,
         0.05},
        {" ch2 = saw:1e3:0.5:-0.25 , ext=ch2 ",
         d1,
         {Shape::Saw, 1000, 0.5, -0.25},
         Ext::Ch2,
         none,
         0},
        {"ch1=triangle:0.5:+2:-3", {Shape::Triangle, 0.5, 2, -3}, d2, Ext::Ch1, none, 0},
        {"ch1=dc:-1.5", {Shape::Dc, 0, 0, -1.5}, d2, Ext::Ch1, none, 0},
        {"ch2=dc:0", d1, {Shape::Dc, 0, 0, 0}, Ext::Ch1, none, 0},
        {"ext=square:100:1", d1, d2, Ext::Signal, {Shape::Square, 100, 1, 0}, 0},
        {"ext=dc:2", d1, d2, Ext::Signal, {Shape::Dc, 0, 0, 2}, 0},
        {"noise=0", d1, d2, Ext::Ch1, none, 0},
        {"noise=1E-3", d1, d2, Ext::Ch1, none, 0.001},
        {"ch1=sine:1e9:0", {Shape::Sine, 1e9, 0, 0}, d2, Ext::Ch1, none, 0},
        {"ch1=sine:5:10000:-10000", {Shape::Sine, 5, 10000, -10000}, d2, Ext::Ch1, none, 0},
        {"ch1=sine:1:1,ch1=saw:2:2", {Shape::Saw, 2, 2, 0}, d2, Ext::Ch1, none, 0}, // last wins
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto config = parseEmulatorConfig(c.text, &error);
        ASSERT_TRUE(config) << error;
        EXPECT_TRUE(sameSignal(config->ch1, c.ch1));
        EXPECT_TRUE(sameSignal(config->ch2, c.ch2));
        EXPECT_EQ(config->extSource, c.extSource);
        // With a channel as the source, the content of ext is left open, so only a source with its
        // own signal is compared.
        if (c.extSource == Ext::Signal) {
            EXPECT_TRUE(sameSignal(config->ext, c.ext));
        }
        EXPECT_DOUBLE_EQ(config->noiseRmsV, c.noise);
    }
}

// The message is compared in full, so any change of wording in the parser needs the same change
// here.
struct BadCase {
    const char* text;
    const char* message;
};

TEST(EmulatorConfig, RejectsBadItemsNamingThem) {
    // Commas split the text before an item is looked at: "ch1=sine:5,5:1" gives the item
    // "ch1=sine:5", which lacks an amplitude, and that first error is the one reported. Items are
    // counted from 1, and a trailing comma makes one more, empty item. inf, nan, hex and the
    // overflowing 1e999 are refused as numbers, though strtod would take their spelling.
    const BadCase cases[] = {
        {"ch1=sine:abc:1", "bad item 'ch1=sine:abc:1': frequency is not a number"},
        {"ch3=sine:1:1", "bad item 'ch3=sine:1:1': unknown key 'ch3'"},
        {"ch1=sinus:1:1", "bad item 'ch1=sinus:1:1': unknown shape 'sinus'"},
        {"ch1=sine:50", "bad item 'ch1=sine:50': missing amplitude"},
        {"ch1=sine", "bad item 'ch1=sine': missing frequency"},
        {"ch1=sine:50:1:0:9", "bad item 'ch1=sine:50:1:0:9': too many fields"},
        {"ch1=dc", "bad item 'ch1=dc': missing level"},
        {"ch1=dc:1:2", "bad item 'ch1=dc:1:2': too many fields"},
        {"ch1=dc:x", "bad item 'ch1=dc:x': level is not a number"},
        {"ch2=sine:50:x", "bad item 'ch2=sine:50:x': amplitude is not a number"},
        {"ch2=sine:50:1:1v", "bad item 'ch2=sine:50:1:1v': offset is not a number"},
        {"ch1=sine:-5:1", "bad item 'ch1=sine:-5:1': frequency is negative"},
        {"ch1=square:0:1", "bad item 'ch1=square:0:1': frequency must be above 0"},
        {"ch1=sine:2e9:1", "bad item 'ch1=sine:2e9:1': frequency is too large"},
        {"ext=triangle:0.0011e-300:100",
         "bad item 'ext=triangle:0.0011e-300:100': frequency is too small (below 1e-06 Hz)"},
        {"ch1=sine:5:-1", "bad item 'ch1=sine:5:-1': amplitude is negative"},
        {"ch1=sine:5:20000", "bad item 'ch1=sine:5:20000': amplitude is too large"},
        {"ch1=sine:5:1:-1e5", "bad item 'ch1=sine:5:1:-1e5': offset is too large"},
        {"ch1=dc:1e300", "bad item 'ch1=dc:1e300': level is too large"},
        {"ch1=sine:inf:1", "bad item 'ch1=sine:inf:1': frequency is not a number"},
        {"ch1=sine:nan:1", "bad item 'ch1=sine:nan:1': frequency is not a number"},
        {"ch1=sine:1e999:1", "bad item 'ch1=sine:1e999:1': frequency is not a number"},
        {"ch1=sine:0x10:1", "bad item 'ch1=sine:0x10:1': frequency is not a number"},
        {"ch1=sine:5,5:1", "bad item 'ch1=sine:5': missing amplitude"},
        {"noise=-0.1", "bad item 'noise=-0.1': noise is negative"},
        {"noise=lots", "bad item 'noise=lots': noise is not a number"},
        {"noise=", "bad item 'noise=': noise is not a number"},
        {"ext=ch3", "bad item 'ext=ch3': unknown shape 'ch3'"},
        {"ch1", "bad item 'ch1': expected KEY=VALUE"},
        {"=sine:1:1", "bad item '=sine:1:1': missing key"},
        {"ch1=sine:1:1,,noise=0", "item 2 is empty"},
        {"ch1=sine:1:1,", "item 2 is empty"},
        {",ch1=sine:1:1", "item 1 is empty"},
        {"ch1=sine:1:1, ,noise=0", "item 2 is empty"},
        {"ch1=sine:1:1,bogus=1", "bad item 'bogus=1': unknown key 'bogus'"},
        {"stale_busy=2", "bad item 'stale_busy=2': stale_busy must be 0 or 1"},
        {"stale_busy=yes", "bad item 'stale_busy=yes': stale_busy must be 0 or 1"},
        {"slow_handshake=1.5",
         "bad item 'slow_handshake=1.5': slow_handshake must be a whole number from 0 to 1000"},
        {"slow_handshake=-1",
         "bad item 'slow_handshake=-1': slow_handshake must be a whole number from 0 to 1000"},
        {"slow_handshake=1001",
         "bad item 'slow_handshake=1001': slow_handshake must be a whole number from 0 to 1000"},
        {"access_ns=2e6",
         "bad item 'access_ns=2e6': access_ns must be a whole number from 0 to 1000000"},
        {"access_ns=", "bad item 'access_ns=': access_ns must be a whole number from 0 to 1000000"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so a message left by the row before can't satisfy the comparison.
        std::string error;
        EXPECT_FALSE(parseEmulatorConfig(c.text, &error));
        EXPECT_EQ(error, c.message);
    }
    EXPECT_FALSE(parseEmulatorConfig("ch1=bad", nullptr)); // no message wanted
}

// What an item holds reaches the message quoted: control characters escaped, so the message
// stays one line, and a long item cut, so it stays short.
TEST(EmulatorConfig, MessagesQuoteWhatTheItemHolds) {
    const std::string longShape(100000, 'x');
    // The 4 bytes of "ch1=" make this 100004 bytes long. The cut keeps the first 100 bytes, here
    // the key, '=' and 96 x's, and the message then states the full length.
    const std::string longItem = "ch1=" + longShape;
    // In the expected messages "\\n" is a backslash and an n, two visible characters, where the
    // input holds a real line break. Quotes inside an item are escaped too, so they can't be taken
    // for the closing one.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"ch1=sine:1\n0:1", "bad item 'ch1=sine:1\\n0:1': frequency is not a number"},
        {"ch1=si\tne:1:1", "bad item 'ch1=si\\tne:1:1': unknown shape 'si\\tne'"},
        {"c\x1b[2Jh=1", "bad item 'c\\x1b[2Jh=1': unknown key 'c\\x1b[2Jh'"},
        {"ch1='sine':1:1", "bad item 'ch1=\\'sine\\':1:1': unknown shape '\\'sine\\''"},
        {longItem, "bad item '" + longItem.substr(0, 100) + "'... (100004 bytes): unknown shape '" +
                       longShape.substr(0, 100) + "'... (100000 bytes)"},
    };
    for (const auto& c : cases) {
        // Traces the message, not the text, which may hold raw control characters or 100000 bytes.
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(parseEmulatorConfig(c.text, &error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(EmulatorConfig, HardwareOptions) {
    std::string error;
    // An item that has nothing to do with the hardware options must leave all three off.
    const auto off = parseEmulatorConfig("ch1=dc:1", &error);
    ASSERT_TRUE(off) << error;
    EXPECT_FALSE(off->staleBusy);
    EXPECT_EQ(off->slowHandshake, 0);
    EXPECT_EQ(off->accessCostNs, 0);
    // access_ns=1e3 shows that a whole number is judged by its value, not its spelling: an
    // exponent is fine, while 1.5 is refused in the bad cases.
    const auto on =
        parseEmulatorConfig("stale_busy=1, slow_handshake=3, access_ns=1e3, ch2=dc:0", &error);
    ASSERT_TRUE(on) << error;
    EXPECT_TRUE(on->staleBusy);
    EXPECT_EQ(on->slowHandshake, 3);
    EXPECT_EQ(on->accessCostNs, 1000);
    // Both upper limits are inclusive; 1001 and 2e6 in the bad cases lie beyond them.
    const auto limits =
        parseEmulatorConfig("stale_busy=0,slow_handshake=1000,access_ns=1000000", &error);
    ASSERT_TRUE(limits) << error;
    EXPECT_FALSE(limits->staleBusy);
    EXPECT_EQ(limits->slowHandshake, 1000);
    EXPECT_EQ(limits->accessCostNs, 1000000);
}

// t is in seconds, to go with frequencies in Hz.
struct ShapeCase {
    Signal signal;
    double t;
    double expected;
};

// Each shape swings between offset - amplitude and offset + amplitude. The square is high in the
// first half of its period, the triangle starts at its lowest point and peaks halfway, and the saw
// climbs through the whole period, then drops.
TEST(Signal, ShapesFollowTheirDefinitions) {
    const Signal sine{Shape::Sine, 50, 2, 1};
    const Signal square{Shape::Square, 10, 3, -1};
    const Signal triangle{Shape::Triangle, 1, 4, 0};
    const Signal saw{Shape::Saw, 2, 1, 0.5};
    const Signal dc{Shape::Dc, 0, 0, -2.5};
    // The saw at 2 Hz has a period of 0.5 s: t = 0.125 is a quarter through, so 0.5 + (-1 + 2 *
    // 0.25) = 0. At t = -0.125 the phase -0.25 has to wrap to 0.75, giving 0.5 + (-1 + 1.5) = 1;
    // without the wrap it would be -1.
    const ShapeCase cases[] = {
        {sine, 0, 1},        {sine, 0.005, 3},    {sine, 0.015, -1},     {sine, 0.01, 1},
        {square, 0, 2},      {square, 0.049, 2},  {square, 0.051, -4},   {square, 0.099, -4},
        {square, 0.1, 2},    {triangle, 0, -4},   {triangle, 0.25, 0},   {triangle, 0.5, 4},
        {triangle, 0.75, 0}, {triangle, 1.0, -4}, {triangle, 0.125, -2}, {saw, 0, -0.5},
        {saw, 0.125, 0},     {saw, 0.25, 0.5},    {saw, 0.4999999, 1.5}, {saw, 0.5, -0.5},
        {saw, -0.125, 1},    {dc, 0, -2.5},       {dc, 123.4, -2.5},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "shape " << static_cast<int>(c.signal.shape) << " at " << c.t);
        // The tolerance covers rounding in the sine and the saw sample just before its drop, which
        // is 1.4999996 by the formula and 1.5 in the table.
        EXPECT_NEAR(c.signal.at(c.t), c.expected, 1e-5);
    }
}

} // namespace
} // namespace digitiser
