#pragma once
// Loading and saving the live document's set-up as a configuration file.

#include "config/configuration_failure.h"
#include "core/program_state.h"
#include "core/setting_operations.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace config {

// 31 numbers of a few characters each; a longer file is something else, and no more of it is
// read. Both programs refuse such a file.
inline constexpr std::size_t kLongestConfiguration = 64 * 1024;

// The text of the configuration file `path`: a regular file of at most kLongestConfiguration
// bytes. A pipe, device or folder is refused at once, and a longer file (even one that another
// process keeps appending to) once that many bytes have been read.
std::variant<std::string, ConfigurationFailure> ReadConfigurationText(const std::string& path);

class ConfigurationFile {
public:
    ConfigurationFile(core::ProgramState& state, core::SettingOperations& operations);

    // `path` becomes configFileName before anything else, so even a file that cannot be opened
    // is the one a later Save CFG writes. Reads the file into the live document when every value
    // is readable and within its table (ReadConfiguration); a file with any problem changes
    // nothing and the failure says why. activeDocument is the same afterwards.
    ConfigurationOutcome LoadConfiguration(const std::string& path);

    // Writes the live document's settings to `path`, which becomes configFileName, or without
    // a path to configFileName. The previous file stays intact when the write fails. With no
    // live document there is nothing to write: fails and changes nothing.
    ConfigurationOutcome SaveConfiguration(const std::optional<std::string>& path = std::nullopt);

private:
    core::ProgramState& state_;
    core::SettingOperations& operations_;
};

} // namespace config
