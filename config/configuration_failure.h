#pragma once
// Why a configuration file could not be read, used or written, as one line that both programs
// show: the windowed program in its message box (and on stderr), quivex-capture on stderr.

#include <optional>
#include <string>

namespace config {

struct ConfigurationFailure {
    enum class Kind {
        kRead,    // the file cannot be opened or read, or is no configuration by its size
        kContent, // a value is missing, not a number, beyond its field or outside its table
        kWrite,   // the file cannot be written
    };
    Kind kind = Kind::kRead;
    std::string path; // as the user named the file
    std::string why;  // without the file's name: "value 19 (channel 1 V/div) is 12; ..."

    // "cannot read the configuration file P: why", "bad configuration file P: why" or
    // "cannot write the configuration file P: why".
    std::string Line() const;
};

// The result of a load or a save: true when it went through.
struct ConfigurationOutcome {
    std::optional<ConfigurationFailure> failure;
    explicit operator bool() const { return !failure.has_value(); }
};

} // namespace config
