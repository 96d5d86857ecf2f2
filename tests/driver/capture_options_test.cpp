/*
 * Checks that parseCaptureOptions turns command-line words into capture settings. One test parses
 * an empty list and then a full one, comparing the fields; the other feeds single faulty options
 * and compares the message left in the error string. A failed parse gives an empty result, so
 * success is asserted before any field is read.
 */
#include "capture_options.h"

#include <gtest/gtest.h>

namespace qvaport::tools {
namespace {

TEST(CaptureOptions, DefaultsAndEveryOption) {
    std::string error;
    auto o = parseCaptureOptions({}, &error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->port, 1);
    EXPECT_EQ(o->rate, 12);
    EXPECT_EQ(o->count, 500);

    // Several values sit on a limit: 16384 passes here while 16385 is refused below, and 65535 is
    // the largest 16-bit delay. Words become numbers, so "dc" gives 1, "ac" 0, "fall" 2 and "ext"
    // 2.
    o = parseCaptureOptions({"--port",      "2",   "--rate",    "19",    "--count",     "16384",
                             "--range1",    "7",   "--range2",  "3",     "--coupling1", "dc",
                             "--coupling2", "ac",  "--trigger", "fall",  "--level",     "-100",
                             "--source",    "ext", "--delay",   "65535", "--timeout",   "2.5"},
                            &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 2);
    EXPECT_EQ(o->rate, 19);
    EXPECT_EQ(o->count, 16384);
    EXPECT_EQ(o->range[0], 7);
    EXPECT_EQ(o->range[1], 3);
    EXPECT_EQ(o->coupling[0], 1);
    EXPECT_EQ(o->coupling[1], 0);
    EXPECT_EQ(o->triggerMode, 2);
    EXPECT_EQ(o->triggerLevel, -100);
    EXPECT_EQ(o->triggerSource, 2);
    EXPECT_EQ(o->delayTicks, 65535);
    EXPECT_DOUBLE_EQ(o->timeoutSeconds, 2.5);
}

TEST(CaptureOptions, BadOptionsNameTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--port", "3"}, "bad value '3' for --port"},
        {{"--rate", "-1"}, "bad value '-1' for --rate"},
        {{"--count", "16385"}, "bad value '16385' for --count"},
        {{"--count", "12x"}, "bad value '12x' for --count"},
        {{"--range1", "8"}, "bad value '8' for --range1"},
        {{"--coupling2", "DC"}, "bad value 'DC' for --coupling2"},
        {{"--trigger", "up"}, "bad value 'up' for --trigger"},
        {{"--level", "101"}, "bad value '101' for --level"},
        {{"--timeout", "0"}, "bad value '0' for --timeout"},
        {{"--timeout", "nan"}, "bad value 'nan' for --timeout"},
        {{"--delay"}, "option --delay needs a value"},
        {{"--verbose", "1"}, "unknown option --verbose"},
        {{"stray"}, "unknown option stray"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later
        // comparison.
        std::string error;
        EXPECT_FALSE(parseCaptureOptions(c.args, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace qvaport::tools
