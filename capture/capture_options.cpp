/*
 * Turns the command line into an Options value, or into a one-line error at the first argument it
 * cannot accept. ParseOptions handles the flags without a value first, then splits off or fetches
 * the value of the others and hands it to small readers that return an empty optional for bad
 * text. Those readers know nothing of option names; the parser adds the name and the reason to the
 * message.
 */
#include "capture/capture_options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace capture {

const char* const kUsage =
    "Usage: quivex-capture [/1|/2|/3] [--config FILE] [--sweeps N] [--seconds T]\n"
    "                      [--out DIR] [--format log|csv|wav|sr] [--quiet]\n"
    "Runs the acquisition cycle without a window and writes every completed sweep to a file\n"
    "of its own.\n"
    "\n"
    "  /1, /2, /3         parallel port 1, 2 or 3, as in the windowed program (default /2)\n"
    "  --port N           the same as /N\n"
    "  --config FILE      apply a configuration file written by Save CFG\n"
    "  --sweeps N         stop after N sweeps\n"
    "  --seconds T        stop after T seconds (a decimal number)\n"
    "  --out DIR          the folder for the files (default: the current folder)\n"
    "  --format FORMAT    log: log files log00000.000, log00000.001, ... that the windowed\n"
    "                     program replays (default); csv, wav or sr: sweep00000.csv, ...\n"
    "  --quiet            no progress line and no summary\n"
    "  -h, --help         this text\n"
    "\n"
    "With --sweeps and --seconds the capture ends at whichever comes first, with neither\n"
    "when it is interrupted. Numbering continues after the files already in the folder;\n"
    "no file is overwritten. Ctrl+C or SIGTERM ends the capture after the step in progress;\n"
    "every file written is whole. With the trigger off, an armed sweep that brings nothing\n"
    "for twice its delay and first samples and 2 s more (2.2 s at the start-up settings)\n"
    "means the digitiser does not answer: the capture gives up.\n"
    "\n"
    "The digitiser: QVAPORT_DEVICE (unset or \"emulator\": the emulated digitiser, whose\n"
    "signals QVAPORT_EMULATOR sets; a path: a ppdev parallel port, whose digitiser must\n"
    "speak the QUIVEX driver's sample-transfer protocol).\n"
    "\n"
    "Exit status: 0 done, 1 the device cannot be opened, 2 bad options (or a format that\n"
    "cannot hold the sweep's rate), 3 bad configuration file, 4 the output folder or a file\n"
    "cannot be written, 5 fewer sweeps than --sweeps asked for were captured in the\n"
    "--seconds given, or the digitiser does not answer, 130 or 143 ended by SIGINT or SIGTERM.\n";

namespace {

// The whole text must be a number between low and high, both included. from_chars stops at the
// first character it cannot use, so "12x" leaves ptr short of end and is refused; "+5", " 5" and a
// number too large for 64 bits fail in ec.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A decimal number of seconds, read the same in every locale.
std::optional<double> Seconds(const std::string& text) {
    constexpr double kLongest = 1e9; // about 31 years: beyond it the steady clock's count is near
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent, so "1e3" stops at the "e" and is refused by the test of
    // ptr. from_chars also reads "inf" and "nan" as numbers, which is why the value must be tested
    // for being finite.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0 ||
        value > kLongest) {
        return std::nullopt;
    }
    return value;
}

std::optional<OutputFormat> Format(const std::string& text) {
    if (text == "log") {
        return OutputFormat::Log;
    }
    if (text == "csv") {
        return OutputFormat::Csv;
    }
    if (text == "wav") {
        return OutputFormat::Wav;
    }
    if (text == "sr") {
        return OutputFormat::Sigrok;
    }
    return std::nullopt;
}

// The length test comes first, so that arg[1] is read only when it exists; "/12" and "/4" are not
// port arguments.
bool IsPortArgument(const std::string& arg) {
    return arg.size() == 2 && arg[0] == '/' && arg[1] >= '1' && arg[1] <= '3';
}

} // namespace

const char* FileExtension(OutputFormat format) {
    switch (format) {
    case OutputFormat::Csv:
        return ".csv";
    case OutputFormat::Wav:
        return ".wav";
    case OutputFormat::Sigrok:
        return ".sr";
    // The log format has no fixed extension: its files carry a number there, as in log00000.001.
    case OutputFormat::Log:
        break;
    }
    return "";
}

std::variant<Options, OptionError> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "-h" || arg == "--help") {
            // Parsing goes on after the help flag, so a bad argument later in the line still gives
            // an error.
            options.help = true;
            continue;
        }
        if (IsPortArgument(arg)) {
            options.portIndex = arg[1] - '1';
            continue;
        }
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        // The options with a value take it as the next argument or after '='.
        std::optional<std::string> value;
        // Splits at the first '=', so "--config=a=b" has the value "a=b", and "--out=" has an
        // empty value, which is not the same as none. An argument that does not begin with "--" is
        // left whole.
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
        }
        const bool takesValue = arg == "--port" || arg == "--config" || arg == "--sweeps" ||
                                arg == "--seconds" || arg == "--out" || arg == "--format";
        if (!takesValue) {
            // Quotes args[i] rather than arg, which may have lost its value: "--quiet=1" gets here
            // and is reported in full.
            return OptionError{"unknown option \"" + args[i] + "\""};
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                return OptionError{arg + " needs a value"};
            }
            // Whatever follows is taken as the value, even if it looks like an option: "--sweeps
            // --quiet" fails on the count "--quiet". The increment keeps the loop from reading it
            // again as an argument.
            value = args[++i];
        }
        // Dereferences value, so it may be called only from here on, where value is known to be
        // set.
        const auto bad = [&](const char* what) {
            return OptionError{arg + " \"" + *value + "\": " + what};
        };
        if (arg == "--port") {
            const auto port = WholeNumber(*value, 1, 3);
            if (!port) {
                return bad("the port is 1, 2 or 3");
            }
            // Ports 1 to 3 become indexes 0 to 2, the same as "/1" to "/3" give above.
            options.portIndex = static_cast<int32_t>(*port - 1);
        } else if (arg == "--config") {
            if (value->empty()) {
                return bad("names no file");
            }
            options.config = *value;
        } else if (arg == "--sweeps") {
            options.sweeps = WholeNumber(*value, 1, std::numeric_limits<int32_t>::max());
            if (!options.sweeps) {
                return bad("the count is a whole number from 1");
            }
        } else if (arg == "--seconds") {
            options.seconds = Seconds(*value);
            if (!options.seconds) {
                return bad("the time is a decimal number of seconds above 0");
            }
        } else if (arg == "--out") {
            if (value->empty()) {
                return bad("names no folder");
            }
            options.outputFolder = *value;
        } else {
            const auto format = Format(*value);
            if (!format) {
                return bad("the format is log, csv, wav or sr");
            }
            options.format = *format;
        }
    }
    return options;
}

} // namespace capture
