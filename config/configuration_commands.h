#pragma once
// The File menu commands Open CFG, Save CFG and Save CFG As.

#include "config/configuration_file.h"
#include "core/program_state.h"
#include "core/setting_operations.h"
#include "framework/file_prompt.h"

namespace config {

inline constexpr int kOpenCfgCommand = 32777;   // "&Open CFG ...\tCtrl+O"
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
    ConfigurationCommands(core::ProgramState& state, core::SettingOperations& operations,
                          framework::FilePrompt& prompt, ConfigWindowActions& windows);

    // Each returns true when a file was read or written completely; failures are not shown
    // to the user, the result is there for a caller that wants to.
    bool OnOpenCfg();
    bool OnSaveCfg();
    // Asks again, until the user cancels, for a name whose folder does not exist.
    bool OnSaveCfgAs();

    ConfigurationFile& file() { return file_; }

private:
    void ApplyNewDocumentSettings();

    core::ProgramState& state_;
    core::SettingOperations& operations_;
    framework::FilePrompt& prompt_;
    ConfigWindowActions& windows_;
    ConfigurationFile file_;
};

} // namespace config
