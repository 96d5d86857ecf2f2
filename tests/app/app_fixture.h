#pragma once
// A whole application for one test, offscreen, over the scripted driver and scripted
// services, with its settings in a temporary file.

#include "app/main_frame.h"
#include "app/quivex_app.h"
#include "app/replace_question.h"
#include "core/quivex_doc.h"
#include "framework/qt/dialog_bar.h"
#include "framework/qt/document_window.h"
#include "framework/qt/status_panes.h"
#include "framework/service_doubles.h"
#include "support/scripted_driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// Records the text of a widget each time it is painted.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(framework::StatusPaneWidget& label) : label_(label) { label.installEventFilter(this); }
    std::vector<std::string> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.push_back(label_.text().toStdString());
        }
        return false;
    }

private:
    framework::StatusPaneWidget& label_;
};

// Answers the replace question from a script (No once it is empty) and notes each path asked.
class ScriptedReplaceQuestion : public app::ReplaceQuestion {
public:
    std::vector<std::string> asked;
    std::deque<bool> answers;
    bool MayReplace(const std::string&, const std::string& path) override {
        asked.push_back(path);
        if (answers.empty()) {
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
};

struct AppRig {
    coretest::TestDevice device;
    coretest::ScriptedDriver driver;
    framework::ScriptedMessageBox messages;
    framework::ScriptedFilePrompt files;
    framework::RecordingHelp help;
    ScriptedReplaceQuestion replaceQuestion;
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    std::unique_ptr<app::CQuivexApp> app;

    explicit AppRig(core::SetupDialogRunner* dialogs = nullptr,
                    core::LogDocumentReader* reader = nullptr) {
        driver.configInfo = &device.info;
        app::AppServices services;
        services.messages = &messages;
        services.filePrompt = &files;
        services.help = &help;
        services.setupDialogs = dialogs;
        services.logReader = reader;
        services.settings = &settings;
        services.replaceQuestion = &replaceQuestion;
        app = std::make_unique<app::CQuivexApp>(driver.Api(), services);
    }
    ~AppRig() { app.reset(); }

    bool Start(const std::string& commandLine = "") { return app->InitInstance(commandLine); }

    app::CMainFrame& frame() const { return *app->frame(); }
    core::ProgramState& state() const { return app->state(); }
    framework::DialogBar& sweepBar() const { return frame().SweepBar(); }
    framework::DialogBar& channelBar() const { return frame().ChannelBar(); }
    framework::StatusPaneWidget& pane(int index) const { return frame().Panes().Pane(index); }

    // A user's choice in a list: select it and report it as the list does.
    static void Choose(QComboBox& combo, int index) {
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }

    // Runs deferred deletions (closed windows go this way).
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace apptest
