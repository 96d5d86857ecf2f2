#pragma once
// The command line of quivex-capture.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace capture {

enum class OutputFormat { Log, Csv, Wav, Sigrok };

struct Options {
    int32_t portIndex = 1;             // /1 /2 /3 select 0, 1, 2, as in the windowed program
    std::optional<std::string> config; // a configuration file as Save CFG writes it
    std::optional<int64_t> sweeps;     // stop after this many sweeps
    std::optional<double> seconds;     // stop after this long, from the first step
    std::string outputFolder = ".";
    OutputFormat format = OutputFormat::Log;
    bool quiet = false; // no progress line, no summary
    bool help = false;
};

struct OptionError {
    std::string message; // one line, without the program's name
};

// Parses the arguments after the program's name. A repeated option takes its last value.
std::variant<Options, OptionError> ParseOptions(const std::vector<std::string>& args);

// The --help text.
extern const char* const kUsage;

// The file name extension (with its dot) of the files of a format other than the log format.
const char* FileExtension(OutputFormat format);

} // namespace capture
