#pragma once
// The application object: brings the instrument up in a fixed order (dialog colours, recent
// files, document templates, main frame, the live document, port, device description, device
// parameters, library start, all settings to the digitiser), stops the library at the end,
// and handles the application-level commands.

#include "config/configuration_commands.h"
#include "core/acquisition_cycle.h"
#include "core/driver_api.h"
#include "core/program_state.h"
#include "core/setting_operations.h"
#include "core/setup_commands.h"
#include "display/instrument/view_services.h"
#include "framework/qt/document_template.h"
#include "framework/qt/qt_control_bars.h"
#include "framework/qt/recent_files.h"
#include "logging/log_writer.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;
class QWidget;

namespace core {
class CQuivexDoc;
class LogDocumentReader;
class LogSink;
} // namespace core

namespace framework {
class ClipboardText;
class FilePrompt;
class HelpService;
class MessageBox;
class PrintService;
class ViewWidget;
} // namespace framework

namespace app {

class CMainFrame;
class ReplaceQuestion;

// Services the application uses; each one left null is replaced by its Qt implementation.
// None is owned.
struct AppServices {
    framework::MessageBox* messages = nullptr;
    framework::FilePrompt* filePrompt = nullptr;
    framework::HelpService* help = nullptr;
    core::SetupDialogRunner* setupDialogs = nullptr;
    core::LogDocumentReader* logReader = nullptr; // null: the log file reader
    framework::ClipboardText* clipboard = nullptr;
    framework::PrintService* printing = nullptr;
    ReplaceQuestion* replaceQuestion = nullptr; // a name completed after the prompt
    QSettings* settings = nullptr;              // null: the program's own settings
};

class CQuivexApp : private config::ConfigWindowActions {
public:
    explicit CQuivexApp(core::DriverApi driver, AppServices services = {});
    ~CQuivexApp();
    CQuivexApp(const CQuivexApp&) = delete;
    CQuivexApp& operator=(const CQuivexApp&) = delete;

    // Start-up; `commandLine` is the program's arguments joined by blanks. False when the
    // main frame cannot be created (the library is then not started).
    bool InitInstance(std::string_view commandLine);
    // Shutdown: stops the library; the program's exit code.
    int ExitInstance();

    // Application-level commands; false when the id is not one of them.
    bool OnCommand(int commandId);
    // File New: a live-scope document in a new window. Null when it cannot be made.
    core::CQuivexDoc* OnFileNew();
    // Opens `path` as a log document, or activates its window when it is open already.
    bool OpenDocumentFile(const std::string& path);

    core::ProgramState& state() { return state_; }
    core::SettingOperations& operations() { return operations_; }
    core::AcquisitionCycle& cycle() { return cycle_; }
    CMainFrame* frame() const { return frame_.get(); }
    framework::RecentFiles& recentFiles() { return recentFiles_; }
    const framework::DocumentTemplate* LiveScopeTemplate() const { return liveTemplate_.get(); }
    const framework::DocumentTemplate* SpectrumTemplate() const { return spectrumTemplate_.get(); }
    const framework::DocumentTemplate* ConfigurationTemplate() const {
        return configTemplate_.get();
    }
    // The live document's log writer.
    core::LogSink* logSink() { return &logWriter_; }

private:
    // What Open CFG asks of the windows.
    void CloseLiveDocument() override;
    void NewLiveDocument() override;

    void CreateTemplates();
    // Every setting of the live document to the digitiser (once the library runs).
    void SendLiveSettings();
    // What every view gets from the program: status panes, clipboard, printing, settings.
    display::ViewServices ServicesForViews();
    framework::ViewWidget* NewScopeView(framework::Document& document, QWidget* parent);
    framework::ViewWidget* NewSpectrumView(framework::Document& document, QWidget* parent);
    std::optional<int> RunSweepViewDialog(std::optional<int> listIndex, int expansion);
    void CreateServices();
    void OnFileOpen();
    void OnAbout();
    void OnHelpIndex();
    void OnPrintSetup();
    void OnExport();

    core::DriverApi driver_;
    AppServices services_;
    core::ProgramState state_;
    framework::QtControlBars controlBars_;
    logging::LogWriter logWriter_;
    core::SettingOperations operations_;
    core::AcquisitionCycle cycle_;
    framework::RecentFiles recentFiles_{4};
    std::unique_ptr<framework::DocumentTemplate> liveTemplate_;
    std::unique_ptr<framework::DocumentTemplate> spectrumTemplate_;
    std::unique_ptr<framework::DocumentTemplate> configTemplate_;
    std::unique_ptr<QSettings> ownSettings_;

    // Made with the frame, which is their parent window.
    std::unique_ptr<framework::MessageBox> ownMessages_;
    std::unique_ptr<framework::FilePrompt> ownFilePrompt_;
    std::unique_ptr<framework::HelpService> ownHelp_;
    std::unique_ptr<core::LogDocumentReader> ownLogReader_;
    std::unique_ptr<framework::ClipboardText> ownClipboard_;
    std::unique_ptr<framework::PrintService> ownPrinting_;
    std::unique_ptr<ReplaceQuestion> ownReplaceQuestion_;
    std::unique_ptr<core::SetupDialogRunner> ownSetupDialogs_;
    std::unique_ptr<core::SetupCommands> setupCommands_;
    std::unique_ptr<config::ConfigurationCommands> configCommands_;
    std::unique_ptr<CMainFrame> frame_;
    bool libraryStarted_ = false;
};

} // namespace app
