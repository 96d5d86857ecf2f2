#pragma once
// Loading and saving the live document's set-up as a configuration file.

#include "core/program_state.h"
#include "core/setting_operations.h"

#include <optional>
#include <string>

namespace config {

class ConfigurationFile {
public:
    ConfigurationFile(core::ProgramState& state, core::SettingOperations& operations);

    // `path` becomes configFileName before anything else, so even a file that cannot be opened
    // is the one a later Save CFG writes. Reads the file into the live document (see
    // ReadConfiguration for what a malformed file keeps). Returns true when the file was read
    // completely; false when there is no live document, the file cannot be opened, or it ends
    // early or holds something unreadable. activeDocument is the same afterwards.
    bool LoadConfiguration(const std::string& path);

    // Writes the live document's settings to `path`, which becomes configFileName, or without
    // a path to configFileName. The previous file stays intact when the write fails. With no
    // live document there is nothing to write: returns false and changes nothing.
    bool SaveConfiguration(const std::optional<std::string>& path = std::nullopt);

private:
    core::ProgramState& state_;
    core::SettingOperations& operations_;
};

} // namespace config
