#pragma once
// The File menu commands Open CFG, Save CFG and Save CFG As.

#include "config/configuration_file.h"
#include "core/program_state.h"
#include "core/setting_operations.h"
#include "framework/file_prompt.h"

#include <functional>
#include <string>

namespace config {

inline constexpr int kOpenCfgCommand = 32777;   // "&Open CFG ..."
inline constexpr int kSaveCfgCommand = 32778;   // "&Save CFG\tCtrl+S"
inline constexpr int kSaveCfgAsCommand = 32779; // "Save  CFG &As..."

// The window-level steps Open CFG needs; the window layer implements them.
class ConfigWindowActions {
public:
    virtual ~ConfigWindowActions() = default;
    // Closes the live document through the framework's document close: its windows close and
    // the document is destroyed (it is never modified, so nothing is asked).
    virtual void CloseLiveDocument() = 0;
    // The framework's File New: creates a "Live" document, which becomes the live document,
    // and gives its view the focus, so it is also the active document.
    virtual void NewLiveDocument() = 0;
};

// The file prompt of all three commands: open-style, titled "Open", with the configuration
// filter and default extension, in a folder that exists. The file must exist for Open CFG
// only. The open-style dialog has no read-only box to hide.
framework::FilePromptRequest ConfigurationPromptRequest(bool mustExist);

class ConfigurationCommands {
public:
    // Shows the user one line about a command that failed; the window layer puts it in a
    // message box.
    using Report = std::function<void(const std::string& line)>;

    ConfigurationCommands(core::ProgramState& state, core::SettingOperations& operations,
                          framework::FilePrompt& prompt, ConfigWindowActions& windows,
                          Report report = {});

    // Each returns true when a file was read or written completely. A failure is said once, in
    // one line (ConfigurationFailure::Line) on stderr and through the report.
    bool OnOpenCfg();
    bool OnSaveCfg();
    // A name that cannot be written is said and asked again, until one is written or the user
    // cancels; configFileName changes only with a file written.
    bool OnSaveCfgAs();

    ConfigurationFile& file() { return file_; }

private:
    void ApplyNewDocumentSettings();
    bool Said(const ConfigurationOutcome& outcome) const;

    core::ProgramState& state_;
    core::SettingOperations& operations_;
    framework::FilePrompt& prompt_;
    ConfigWindowActions& windows_;
    ConfigurationFile file_;
    Report report_;
};

} // namespace config
