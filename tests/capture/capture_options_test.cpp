// The command line of quivex-capture.

#include "capture/capture_options.h"

#include <gtest/gtest.h>

namespace capture {
namespace {

// Each expected value is the defaults with the named fields changed, and all eight fields are
// compared, so an option that disturbs another one's field fails here too. Ports count from 1 on
// the command line and from 0 in portIndex: "--port 3" gives 2.
TEST(QuivexCaptureOptions, TakesEveryOptionInBothForms) {
    struct Case {
        std::vector<std::string> args;
        Options expected;
    };
    const Options defaults;
    // Works on a copy, so a row's change never leaks into the defaults the other rows start from.
    const auto with = [&](auto change) {
        Options o = defaults;
        change(o);
        return o;
    };
    // Where an option comes twice the last one counts: "/3" then "/2" gives index 1, and "sr" then
    // "log" ends at the default format again.
    const Case cases[] = {
        {{}, defaults},
        {{"/1"}, with([](Options& o) { o.portIndex = 0; })},
        {{"/3", "/2"}, with([](Options& o) { o.portIndex = 1; })},
        {{"--port", "3"}, with([](Options& o) { o.portIndex = 2; })},
        {{"--port=1"}, with([](Options& o) { o.portIndex = 0; })},
        {{"--config", "a b.cfg"}, with([](Options& o) { o.config = "a b.cfg"; })},
        {{"--sweeps=12", "--seconds", "2.5"}, with([](Options& o) {
             o.sweeps = 12;
             o.seconds = 2.5;
         })},
        {{"--sweeps", "2147483647"}, with([](Options& o) { o.sweeps = 2147483647; })},
        {{"--seconds", "0.05"}, with([](Options& o) { o.seconds = 0.05; })},
        // A folder named like a port is a folder: only a whole argument selects the port.
        {{"--out", "/2"}, with([](Options& o) { o.outputFolder = "/2"; })},
        {{"--out=/data/run/3"}, with([](Options& o) { o.outputFolder = "/data/run/3"; })},
        {{"--format", "csv"}, with([](Options& o) { o.format = OutputFormat::Csv; })},
        {{"--format=wav"}, with([](Options& o) { o.format = OutputFormat::Wav; })},
        {{"--format", "sr", "--format", "log"}, defaults},
        {{"--quiet"}, with([](Options& o) { o.quiet = true; })},
        {{"--help"}, with([](Options& o) { o.help = true; })},
        {{"-h"}, with([](Options& o) { o.help = true; })},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        const auto parsed = ParseOptions(c.args);
        // This has to be an ASSERT: std::get on the wrong alternative would throw. The message is
        // read from the error just when the check fails.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed))
            << std::get<OptionError>(parsed).message;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.portIndex, c.expected.portIndex);
        EXPECT_EQ(o.config, c.expected.config);
        EXPECT_EQ(o.sweeps, c.expected.sweeps);
        // The comparison is exact, so the text "0.05" must parse to the very value the literal
        // has.
        EXPECT_EQ(o.seconds, c.expected.seconds);
        EXPECT_EQ(o.outputFolder, c.expected.outputFolder);
        EXPECT_EQ(o.format, c.expected.format);
        EXPECT_EQ(o.quiet, c.expected.quiet);
        EXPECT_EQ(o.help, c.expected.help);
    }
}

TEST(QuivexCaptureOptions, RefusesBadValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // 2147483648 is one above the largest count accepted in the test before. "1,5" must not pass
    // as 1 with the rest dropped, and "nan" and "inf" are refused although common number parsers
    // accept them. An empty value ("--out=") and an absent one ("--out" at the end) have different
    // messages, and a valid option in front does not hide the error.
    const Case cases[] = {
        {{"/4"}, "unknown option \"/4\""},
        {{"-q"}, "unknown option \"-q\""},
        {{"--quiet=yes"}, "unknown option \"--quiet=yes\""},
        {{"--port", "0"}, "--port \"0\": the port is 1, 2 or 3"},
        {{"--port", "4"}, "--port \"4\": the port is 1, 2 or 3"},
        {{"--sweeps", "0"}, "--sweeps \"0\": the count is a whole number from 1"},
        {{"--sweeps", "3x"}, "--sweeps \"3x\""},
        {{"--sweeps", "2147483648"}, "--sweeps \"2147483648\""},
        {{"--sweeps", ""}, "--sweeps \"\""},
        {{"--seconds", "0"}, "--seconds \"0\": the time is a decimal number of seconds above 0"},
        {{"--seconds", "-1"}, "--seconds \"-1\""},
        {{"--seconds", "1,5"}, "--seconds \"1,5\""},
        {{"--seconds", "nan"}, "--seconds \"nan\""},
        {{"--seconds", "inf"}, "--seconds \"inf\""},
        {{"--seconds", "1e12"}, "--seconds \"1e12\""},
        {{"--format", "txt"}, "--format \"txt\": the format is log, csv, wav or sr"},
        {{"--config", ""}, "--config \"\": names no file"},
        {{"--out="}, "--out \"\": names no folder"},
        {{"--config"}, "--config needs a value"},
        {{"--sweeps", "2", "--out"}, "--out needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto parsed = ParseOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed));
        // Compares the beginning, so a row may give a message in full or just its start. A message
        // shorter than expected still fails, since substr then returns all of it.
        EXPECT_EQ(std::get<OptionError>(parsed).message.substr(0, c.message.size()), c.message);
    }
}

} // namespace
} // namespace capture
