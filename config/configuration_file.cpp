#include "config/configuration_file.h"

#include "config/configuration_text.h"
#include "config/regular_file.h"
#include "core/quivex_doc.h"
#include "framework/replace_file.h"

#include <istream>

namespace config {

ConfigurationFile::ConfigurationFile(core::ProgramState& state, core::SettingOperations& operations)
    : state_(state), operations_(operations) {}

bool ConfigurationFile::LoadConfiguration(const std::string& path) {
    core::CQuivexDoc* const remembered = state_.activeDocument;
    state_.configFileName = path;
    core::CQuivexDoc* const live = state_.liveDocument;
    if (live == nullptr) {
        return false;
    }
    RegularFileBuffer file;
    if (!file.Open(path)) {
        return false; // missing, unreadable, or a pipe, device or folder
    }
    std::istream in(&file);
    // The setting operations act only on the active document when it is the live one; the
    // file belongs to the live document whichever window has the focus.
    state_.activeDocument = live;
    ConfigurationRead read;
    try {
        read = ReadConfiguration(in, *live, operations_, state_);
    } catch (...) {
        state_.activeDocument = remembered;
        throw;
    }
    state_.activeDocument = remembered;
    return read.complete;
}

bool ConfigurationFile::SaveConfiguration(const std::optional<std::string>& path) {
    const core::CQuivexDoc* const live = state_.liveDocument;
    if (live == nullptr) {
        return false;
    }
    if (path) {
        state_.configFileName = *path;
    }
    return framework::ReplaceFileContents(state_.configFileName, FormatConfiguration(*live));
}

} // namespace config
