#pragma once
// The text of the configuration file named on the command line, read before the digitiser
// is started, so that a file that cannot be read stops the capture before anything happens.

#include <string>
#include <variant>

namespace capture {

struct ConfigurationText {
    std::string text;
};
struct ConfigurationProblem {
    std::string why; // "No such file or directory", "it is not a regular file", ...
};

// Only regular files: a pipe, a device or a folder is refused at once, as the windowed
// program's Open CFG refuses it. A file larger than any configuration could be is refused too.
std::variant<ConfigurationText, ConfigurationProblem>
ReadConfigurationFile(const std::string& path);

} // namespace capture
