#include "config/configuration_commands.h"

#include "core/quivex_doc.h"
#include "framework/diagnostics.h"

#include <algorithm>

namespace config {

framework::FilePromptRequest ConfigurationPromptRequest(bool mustExist) {
    framework::FilePromptRequest request;
    request.kind = framework::FilePromptRequest::Kind::Open;
    request.title = "Open";
    request.filters = {{"Configuration (*.cfg)", "*.cfg"}, {"All Files (*.*)", "*.*"}};
    request.defaultExtension = "cfg";
    request.mustExist = mustExist;
    request.folderMustExist = true;
    request.confirmOverwrite = false;
    return request;
}

ConfigurationCommands::ConfigurationCommands(core::ProgramState& state,
                                             core::SettingOperations& operations,
                                             framework::FilePrompt& prompt,
                                             ConfigWindowActions& windows, Report report)
    : state_(state), operations_(operations), prompt_(prompt), windows_(windows),
      file_(state, operations), report_(std::move(report)) {}

bool ConfigurationCommands::Said(const ConfigurationOutcome& outcome) const {
    if (outcome.failure) {
        const std::string line = outcome.failure->Line();
        framework::WriteDiagnostic(line);
        if (report_) {
            report_(line);
        }
    }
    return static_cast<bool>(outcome);
}

bool ConfigurationCommands::OnOpenCfg() {
    const std::optional<std::string> path = prompt_.Ask(ConfigurationPromptRequest(true));
    if (!path) {
        return false;
    }
    if (state_.liveDocument != nullptr) {
        windows_.CloseLiveDocument();
    }
    windows_.NewLiveDocument();
    ApplyNewDocumentSettings();
    return Said(file_.LoadConfiguration(*path));
}

// The new document's settings go to the digitiser before the file is read, as at start-up:
// whatever the file does not set (it cannot be opened, or it ends early) is then in force
// as shown, rather than the closed document's settings lingering in the digitiser while the
// new one displays and measures with its own. This also gives the new document the device's
// limits and, for the families that have one, the device's full-scale table.
void ConfigurationCommands::ApplyNewDocumentSettings() {
    core::CQuivexDoc* const live = state_.liveDocument;
    if (live == nullptr) {
        return;
    }
    core::CQuivexDoc* const remembered = state_.activeDocument;
    state_.activeDocument = live;
    operations_.ApplySweepSettings(live->sweep);
    const int channels =
        state_.deviceInfo != nullptr ? std::min(state_.deviceInfo->chan_info & 0x1F, 2) : 0;
    for (int i = 0; i < channels; ++i) {
        live->channels[i].channel = static_cast<int16_t>(i);
        operations_.ApplyChannelSettings(live->channels[i]);
    }
    state_.activeDocument = remembered;
}

bool ConfigurationCommands::OnSaveCfg() {
    // With no live document there is nothing to write; the command does nothing.
    if (state_.liveDocument == nullptr) {
        return false;
    }
    return Said(file_.SaveConfiguration());
}

bool ConfigurationCommands::OnSaveCfgAs() {
    // With no live document there is nothing to write: no prompt, and configFileName stays.
    if (state_.liveDocument == nullptr) {
        return false;
    }
    const framework::FilePromptRequest request = ConfigurationPromptRequest(false);
    for (;;) {
        const std::optional<std::string> path = prompt_.Ask(request);
        if (!path) {
            return false;
        }
        // A name that cannot be written would, as the target of every later Save CFG, make
        // those fail as well: it is said, and asked again.
        if (!framework::FolderOfNameExists(*path)) {
            if (!path->empty()) {
                Said({ConfigurationFailure{ConfigurationFailure::Kind::kWrite, *path,
                                           "it names no file in a folder that exists"}});
            }
            continue;
        }
        const std::string previous = state_.configFileName;
        if (Said(file_.SaveConfiguration(*path))) {
            return true;
        }
        state_.configFileName = previous;
    }
}

} // namespace config
