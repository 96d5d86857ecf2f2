/*
 * Builds the program from its parts and ties them together through one shared state object, used
 * by the documents, setting operations, acquisition cycle and log writer. InitInstance has to run
 * first: it makes the templates, then the frame, then the services parented to the frame, and only
 * then the first document and the library start. Template callbacks supply documents and views;
 * the frame takes over the documents. Commands that neither view nor frame handled reach
 * OnCommand, which passes them to the setup, configuration, log and export helpers. ExitInstance,
 * not the destructor, stops the library.
 */
#include "app/quivex_app.h"

#include "app/command_ids.h"
#include "app/dialog_colours.h"
#include "app/dialogs/about_dlg.h"
#include "app/dialogs/qt_setup_dialog_runner.h"
#include "app/dialogs/sweep_view_dlg.h"
#include "app/export_command.h"
#include "app/main_frame.h"
#include "app/port_selection.h"
#include "app/replace_question.h"
#include "app/resources.h"
#include "core/instrument_start.h"
#include "core/quivex_doc.h"
#include "display/scope/quivex_view.h"
#include "framework/qt/document_window.h"
#include "framework/qt/qt_print_service.h"
#include "framework/qt/qt_services.h"
#include "logging/log_reader.h"
#include "spectrum/view/wspec_view.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace app {

// Several members are handed state_, driver_ or the control bars, so they have to stay declared
// after those in the class: declaration order, not the order of this list, decides which is
// constructed first.
CQuivexApp::CQuivexApp(core::DriverApi driver, AppServices services)
    : driver_(driver), services_(services), logWriter_(state_),
      operations_(state_, driver_, &controlBars_,
                  [this] { spectrum::RestartLiveSpectrumAveraging(state_); }),
      cycle_(state_, driver_, &logWriter_) {}

// The explicit reset keeps this order even if frame_ is moved to another place among the members.
CQuivexApp::~CQuivexApp() {
    // The windows go first: documents clear the program-wide state as they are destroyed.
    frame_.reset();
}

// Does nothing when there is no live document or no frame, so a caller need not test for either.
void CQuivexApp::CloseLiveDocument() {
    if (state_.liveDocument != nullptr && frame_) {
        frame_->CloseDocument(*state_.liveDocument);
    }
}

// Only makes the document and its window. Unlike the File New command in OnCommand, it sends no
// settings to the digitiser.
void CQuivexApp::NewLiveDocument() {
    OnFileNew();
}

// The order matters: the services need the frame as parent window, the first view takes its
// services when it is built, and the start of the instrument sends the settings of a live document
// that must exist by then.
bool CQuivexApp::InitInstance(std::string_view commandLine) {
    // 1. Dialog colours.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        InstallDialogColours(*application);
    }

    // 2. Profile settings with a recent-file list of four entries.
    QSettings* settings = services_.settings;
    // Settings passed in are used as they are. Otherwise the object is kept in a member, because
    // the frame receives the same pointer below and must not outlive it; ownSettings_ is declared
    // before frame_, so it is destroyed later.
    if (settings == nullptr) {
        ownSettings_ =
            std::make_unique<QSettings>(QStringLiteral("QUIVEX"), QStringLiteral("QUIVEX"));
        settings = ownSettings_.get();
    }
    recentFiles_.Load(*settings);

    // 3. Document templates.
    CreateTemplates();

    // 4. The main frame, with its status bar, control bars and timers.
    ownMessages_ = std::make_unique<framework::QtMessageBox>(nullptr, QStringLiteral("QUIVEX"));
    // The frame needs a message box at construction, before it can be anyone's parent, so
    // ownMessages_ starts with a null parent and CreateServices sets the frame afterwards.
    framework::MessageBox& messages =
        services_.messages != nullptr ? *services_.messages : *ownMessages_;
    frame_ = std::make_unique<CMainFrame>(
        CMainFrame::Wiring{state_, operations_, cycle_, controlBars_, messages});
    // On failure frame_ becomes null again and libraryStarted_ stays false, so a later
    // ExitInstance does not call endqva.
    if (!frame_->Create()) {
        frame_.reset();
        return false;
    }
    // These links are set before the first document is made, so its view and the frame's commands
    // find them in place.
    frame_->spectrumTemplate = spectrumTemplate_.get();
    frame_->recentFiles = &recentFiles_;
    frame_->KeepZoomsIn(settings);
    frame_->applicationCommands = [this](int id) { return OnCommand(id); };
    frame_->toggleLogging = [this] { logWriter_.ToggleLogging(); };
    frame_->log = &logWriter_;
    state_.statusPane = &frame_->StatusModePane();
    CreateServices();

    // 5. Show the main window.
    frame_->resize(frame_->StartSize());
    frame_->show();

    // 6. File New: the first document becomes the live document.
    OnFileNew();

    // 7. The port from the command line.
    state_.portIndex = SelectPortIndex(commandLine, state_.portIndex);

    // 8 - 12. The device description and parameters, the library's start, and every setting
    // of the live document to the digitiser.
    core::StartInstrument(state_, driver_, operations_, state_.portIndex);
    // From here on SendLiveSettings takes effect and ExitInstance has a library to stop.
    libraryStarted_ = true;
    return true;
}

// A call before the library start is dropped; the start sequence sends the live document's
// settings itself.
void CQuivexApp::SendLiveSettings() {
    if (!libraryStarted_) {
        return;
    }
    core::ApplyLiveSettings(state_, operations_);
}

// Clearing the flag means a second call does not run endqva again, and SendLiveSettings does
// nothing afterwards.
int CQuivexApp::ExitInstance() {
    // The recent-file list is not written back: the program keeps no store of its own.
    if (libraryStarted_) {
        driver_.endqva();
        libraryStarted_ = false;
    }
    return 0;
}

// The lambdas look at the frame and the services only when they are called, which is why the
// templates can be made before either exists.
void CQuivexApp::CreateTemplates() {
    const auto makeLiveDocument = [this]() -> std::unique_ptr<framework::Document> {
        auto document = std::make_unique<core::CQuivexDoc>(state_);
        // A document that refuses to initialise is destroyed here, and null is the sign of failure
        // that OnFileNew tests for.
        if (!document->OnNewDocument()) {
            return nullptr;
        }
        return document;
    };
    const auto scopeView = [this](framework::Document& document, QWidget* parent) {
        return NewScopeView(document, parent);
    };
    const auto spectrumView = [this](framework::Document& document, QWidget* parent) {
        return NewSpectrumView(document, parent);
    };
    // This template also serves the log documents: OpenDocumentFile makes the document itself and
    // passes the template to the frame.
    liveTemplate_ = std::make_unique<framework::DocumentTemplate>(
        kLiveScopeTemplate, kLiveScopeStrings, makeLiveDocument, scopeView);
    spectrumTemplate_ = std::make_unique<framework::DocumentTemplate>(
        kSpectrumTemplate, kSpectrumStrings, makeLiveDocument, spectrumView);
    // Never makes documents: it supplies the configuration file filter and extension only.
    configTemplate_ = std::make_unique<framework::DocumentTemplate>(
        kConfigurationTemplate, kConfigurationStrings, nullptr, scopeView);
}

// Built afresh for each view. A service passed in by the caller wins over the program's own one;
// the own clipboard and printing exist only after CreateServices, so a view made earlier would get
// null for them.
display::ViewServices CQuivexApp::ServicesForViews() {
    display::ViewServices services{state_, cycle_};
    services.log = &logWriter_;
    services.operations = &operations_;
    services.setPaneText = [this](display::CursorPane pane, std::string_view text) {
        // While the destructor's reset() tears the frame down, frame_ already reads null, so a
        // view that writes a pane text at that moment is ignored instead of reaching a
        // half-destroyed frame.
        if (frame_) {
            frame_->SetPaneText(pane, text);
        }
    };
    services.clipboard = services_.clipboard != nullptr ? services_.clipboard : ownClipboard_.get();
    services.messages = services_.messages != nullptr ? services_.messages : ownMessages_.get();
    services.printing = services_.printing != nullptr ? services_.printing : ownPrinting_.get();
    return services;
}

// The cast is unchecked. It holds because the live template's factory and OpenDocumentFile both
// create CQuivexDoc; a template with another document type needs its own view maker.
framework::ViewWidget* CQuivexApp::NewScopeView(framework::Document& document, QWidget* parent) {
    return new display::CQuivexView(
        static_cast<core::CQuivexDoc&>(document), ServicesForViews(),
        [this](std::optional<int> listIndex, int expansion) {
            return RunSweepViewDialog(listIndex, expansion);
        },
        parent);
}

framework::ViewWidget* CQuivexApp::NewSpectrumView(framework::Document& document, QWidget* parent) {
    return new spectrum::CWspecView(static_cast<core::CQuivexDoc&>(document),
                                    ServicesForViews(), {}, parent);
}

// Runs the dialog modally and returns the chosen expansion, or nothing when it is cancelled.
// Without a list index the dialog keeps its own initial one. Both values are narrowed to 16 bits
// on the way in.
std::optional<int> CQuivexApp::RunSweepViewDialog(std::optional<int> listIndex, int expansion) {
    CSweepViewDlg dialog(frame_.get());
    if (listIndex) {
        dialog.m_listIndex = static_cast<int16_t>(*listIndex);
    }
    dialog.m_expansion = static_cast<int16_t>(expansion);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_expansion;
}

// Needs frame_ and ownMessages_. Most of the own services are made even when the caller supplied
// one; the choice between the two falls where the service is used.
void CQuivexApp::CreateServices() {
    // InitInstance makes ownMessages_ as a QtMessageBox even when another message box was passed
    // in, so the cast holds.
    static_cast<framework::QtMessageBox&>(*ownMessages_).SetParent(frame_.get());
    ownFilePrompt_ = std::make_unique<framework::QtFilePrompt>(frame_.get());
    ownHelp_ = std::make_unique<framework::QtHelpWindow>(frame_.get());
    ownLogReader_ = std::make_unique<logging::LogReader>();
    // The fallback is written back into services_, unlike the others, so OpenDocumentFile has a
    // single pointer to test.
    if (services_.logReader == nullptr) {
        services_.logReader = ownLogReader_.get();
    }
    ownClipboard_ = std::make_unique<framework::QtClipboardText>();
    ownPrinting_ = std::make_unique<framework::QtPrintService>(frame_.get());
    ownReplaceQuestion_ = std::make_unique<QtReplaceQuestion>(frame_.get());
    framework::FilePrompt& prompt =
        services_.filePrompt != nullptr ? *services_.filePrompt : *ownFilePrompt_;
    core::SetupDialogRunner* dialogs = services_.setupDialogs;
    // The own runner is made only when none was supplied. It must exist before setupCommands_,
    // which is given a reference to it.
    if (dialogs == nullptr) {
        ownSetupDialogs_ = std::make_unique<QtSetupDialogRunner>(frame_.get(), state_, operations_,
                                                                 cycle_, &controlBars_);
        dialogs = ownSetupDialogs_.get();
    }
    setupCommands_ = std::make_unique<core::SetupCommands>(state_, operations_, *dialogs);
    // The lambda below keeps this raw pointer. If it is the own message box, that outlives
    // configCommands_, which is declared later and therefore destroyed earlier.
    framework::MessageBox* messages =
        services_.messages != nullptr ? services_.messages : ownMessages_.get();
    // ConfigWindowActions is a private base, so the conversion has to be written here, inside the
    // class; make_unique could not do it.
    configCommands_ = std::make_unique<config::ConfigurationCommands>(
        state_, operations_, prompt, static_cast<config::ConfigWindowActions&>(*this),
        [messages](const std::string& line) { messages->ShowMessage(line); });
}

// The returned pointer does not own the document: the frame does, and the pointer is good only
// while the frame keeps it.
core::CQuivexDoc* CQuivexApp::OnFileNew() {
    if (!frame_ || !liveTemplate_) {
        return nullptr;
    }
    std::unique_ptr<framework::Document> document = liveTemplate_->NewDocument();
    if (!document) {
        return nullptr;
    }
    // Taken before the move below, which leaves `document` null.
    auto* doc = static_cast<core::CQuivexDoc*>(document.get());
    doc->SetTitle(liveTemplate_->Strings().documentName);
    frame_->AddDocument(std::move(document), *liveTemplate_);
    return doc;
}

// True means the document is now open, whether it was read just now or before. The frame test also
// covers liveTemplate_, since InitInstance makes the templates before the frame.
bool CQuivexApp::OpenDocumentFile(const std::string& path) {
    if (!frame_ || services_.logReader == nullptr) {
        return false;
    }
    // Links and ".." are resolved, so one file always has one name.
    const QFileInfo info(QString::fromStdString(path));
    // canonicalFilePath() is empty for a file that does not exist, so the cleaned absolute path
    // stands in: a missing "/a/x/../b.log" becomes "/a/b.log".
    const std::string canonical =
        (info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                            : info.canonicalFilePath())
            .toStdString();
    // A file already open is not read again; its window comes to the front. Documents are
    // told apart by the path they hold, never by their address, which a new document may reuse.
    for (framework::Document* open : frame_->Documents()) {
        // File New gives its documents no path here, so those with an empty path are passed over.
        if (!open->PathName().empty() && open->PathName() == canonical) {
            const auto windows = frame_->WindowsOf(*open);
            if (!windows.empty()) {
                frame_->ActivateWindow(*windows.front());
            }
            return true;
        }
    }
    auto document = std::make_unique<core::CQuivexDoc>(state_);
    if (!document->OnOpenDocument(path, *services_.logReader)) {
        return false; // the document is discarded; nothing else has changed
    }
    // The title comes from the path as given, the path name from the resolved one: a file opened
    // through a link shows the link's name but is recognised by its target.
    document->SetTitle(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    document->SetPathName(canonical);
    frame_->AddDocument(std::move(document), *liveTemplate_);
    // Reached only after a successful read, so a file that cannot be opened does not enter the
    // list.
    recentFiles_.Add(QString::fromStdString(canonical));
    return true;
}

void CQuivexApp::OnFileOpen() {
    framework::FilePrompt* prompt =
        services_.filePrompt != nullptr ? services_.filePrompt : ownFilePrompt_.get();
    if (prompt == nullptr) {
        return;
    }
    framework::FilePromptRequest request;
    request.kind = framework::FilePromptRequest::Kind::Open;
    request.title = "Open";
    request.filters = {{"All Files (*.*)", "*"}};
    request.mustExist = true;
    // A cancelled prompt yields no path, and nothing is opened.
    if (const auto path = prompt->Ask(request)) {
        OpenDocumentFile(*path);
    }
}

void CQuivexApp::OnAbout() {
    CAboutDlg about(frame_.get());
    about.exec();
}

void CQuivexApp::OnHelpIndex() {
    framework::HelpService* help = services_.help != nullptr ? services_.help : ownHelp_.get();
    if (help != nullptr && frame_) {
        help->ShowHelp(frame_->HelpFilePath().toStdString());
    }
}

void CQuivexApp::OnPrintSetup() {
    framework::PrintService* printing =
        services_.printing != nullptr ? services_.printing : ownPrinting_.get();
    if (printing != nullptr) {
        printing->ShowPrintSetupDialog();
    }
}

void CQuivexApp::OnExport() {
    framework::FilePrompt* prompt =
        services_.filePrompt != nullptr ? services_.filePrompt : ownFilePrompt_.get();
    framework::MessageBox* messages =
        services_.messages != nullptr ? services_.messages : ownMessages_.get();
    ReplaceQuestion* question = services_.replaceQuestion != nullptr ? services_.replaceQuestion
                                                                     : ownReplaceQuestion_.get();
    if (!frame_ || prompt == nullptr || messages == nullptr || question == nullptr) {
        return;
    }
    framework::DocumentWindow* window = frame_->ActiveDocumentWindow();
    // Without an active window the command still runs, with a null view. The command object lives
    // for this one call.
    ExportCommand(cycle_, *prompt, *messages, *question)
        .Run(window != nullptr ? window->view() : nullptr);
}

// True means that the id belongs to the application, not that something happened: a command whose
// helper does not exist yet is still claimed, so the caller does not look further.
bool CQuivexApp::OnCommand(int commandId) {
    framework::FilePrompt* prompt =
        services_.filePrompt != nullptr ? services_.filePrompt : ownFilePrompt_.get();
    switch (commandId) {
    case cmd::kFileNew:
        // A document that becomes the live one puts its settings in force, as at start-up:
        // otherwise the digitiser keeps the closed document's and every reading is off.
        if (core::CQuivexDoc* doc = OnFileNew(); doc != nullptr && doc == state_.liveDocument) {
            SendLiveSettings();
        }
        return true;
    case cmd::kFileOpen:
    case cmd::kLogView:
        OnFileOpen();
        return true;
    case cmd::kFileSave:
        // Documents have nothing to save (saving one would empty the log file it came from):
        // the standard Save key saves the configuration, as the menu beside it says.
        if (configCommands_) {
            configCommands_->OnSaveCfg();
        }
        return true;
    case cmd::kOpenConfig:
        if (configCommands_) {
            configCommands_->OnOpenCfg();
        }
        return true;
    case cmd::kSaveConfig:
        if (configCommands_) {
            configCommands_->OnSaveCfg();
        }
        return true;
    case cmd::kSaveConfigAs:
        if (configCommands_) {
            configCommands_->OnSaveCfgAs();
        }
        return true;
    case cmd::kSetupChannel1:
    case cmd::kSetupChannel2:
        if (setupCommands_) {
            // Channels are numbered from 0 inside the program: Channel 1 passes 0 and Channel 2
            // passes 1.
            setupCommands_->OnSetupChannel(commandId == cmd::kSetupChannel1 ? 0 : 1);
        }
        return true;
    case cmd::kSetupSweep:
        if (setupCommands_) {
            setupCommands_->OnSetupSweep();
        }
        return true;
    case cmd::kLogSave:
        if (prompt != nullptr) {
            logWriter_.OnLogSave(*prompt);
        }
        return true;
    case cmd::kAbout:
        OnAbout();
        return true;
    case cmd::kHelpIndex:
        OnHelpIndex();
        return true;
    case cmd::kPrintSetup:
        OnPrintSetup();
        return true;
    case cmd::kExport:
        OnExport();
        return true;
    default:
        break;
    }
    // One id is reserved for each place in the list, filled or not. With a capacity of 4 and two
    // entries, kRecentFile + 3 gives index 3, which has no entry: it is claimed, but opens
    // nothing.
    if (commandId >= cmd::kRecentFile && commandId < cmd::kRecentFile + recentFiles_.Capacity()) {
        const qsizetype index = commandId - cmd::kRecentFile;
        if (index < recentFiles_.Entries().size()) {
            // toStdString() makes a copy, so the path stays intact when OpenDocumentFile changes
            // the list through Add.
            OpenDocumentFile(recentFiles_.Entries().at(index).toStdString());
        }
        return true;
    }
    return false;
}

} // namespace app
