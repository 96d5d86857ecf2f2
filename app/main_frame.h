#pragma once
// The program's main window: document windows inside, the sweep control bar (bottom edge) and
// the channel control bar (top edge), the status bar with its six panes, the menus and
// accelerators, and the two timers that drive the acquisition. It routes the bar commands to
// the setting operations and the run-state commands, and keeps the bars in line with the
// focused document.

#include "app/resources.h"
#include "display/instrument/view_services.h"
#include "framework/qt/mdi_main_window.h"

#include <QSize>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QMenu;

namespace core {
class AcquisitionCycle;
class LogSink;
class SettingOperations;
struct ProgramState;
} // namespace core

namespace framework {
class DialogBar;
class DocumentTemplate;
class MessageBox;
class QtControlBars;
class RecentFiles;
class StatusPane;
class StatusPanes;
class ViewWidget;
} // namespace framework

namespace app {

class CMainFrame : public framework::MdiMainWindow {
    Q_OBJECT

public:
    struct Wiring {
        core::ProgramState& state;
        core::SettingOperations& operations;
        core::AcquisitionCycle& cycle;
        framework::QtControlBars& controlBars; // the frame adds both bars to it
        framework::MessageBox& messages;
    };

    explicit CMainFrame(const Wiring& wiring, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Frame creation: help path, status bar, both control bars, menus, accelerators, timers.
    // False when a part cannot be made.
    bool Create();
    // The main window's first size: room for a whole scope window, within the screen's free
    // area with room left for the window's frame.
    QSize StartSize() const;

    // Set by the application before the frame is used.
    std::function<bool(int)> applicationCommands; // commands neither view nor frame handles
    std::function<void()> toggleLogging;          // the Log button; empty: no logging
    const core::LogSink* log = nullptr; // its notice is the message area's text; null: none
    const framework::DocumentTemplate* spectrumTemplate = nullptr;
    const framework::RecentFiles* recentFiles = nullptr;

    // Routes a menu or accelerator command: active view, then frame, then application.
    void OnCommand(int commandId);

    // Status bar: the cursor readouts are panes 2..5; a value outside the enum is ignored.
    void SetPaneText(display::CursorPane pane, std::string_view text);
    framework::StatusPane& StatusModePane() const;
    framework::StatusPanes& Panes() const { return *panes_; }

    void SyncControlBars();
    void DisableControlBars();
    void OnSpectrumDisplay();

    framework::DialogBar& SweepBar() const { return *sweepBar_; }
    framework::DialogBar& ChannelBar() const { return *channelBar_; }
    const QString& HelpFilePath() const { return helpFilePath_; }
    void SetHelpFilePath(QString path) { helpFilePath_ = std::move(path); }
    QTimer& AcquisitionTimer() { return acquisitionTimer_; }
    QTimer& SecondTimer() { return secondTimer_; }
    // The menu action of a command in the current menu set, or nullptr.
    QAction* MenuAction(int commandId) const;

    int16_t selectedChannel = 0;
    std::array<std::string, 4> paneTexts;
    int16_t noViewFocused = 0;
    int16_t barsDisabled = 0;

    static constexpr int kAcquisitionPeriodMs = 55;
    static constexpr int kSecondPeriodMs = 1000;
    static constexpr std::size_t kPaneTextLength = 23; // characters kept of a pane text

public slots:
    void OnAcquisitionTimer();
    void OnSecondTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool HandleFrameCommand(int commandId);
    void BuildMenus();
    QMenu* BuildMenu(const MenuTable& entry, std::map<int, QAction*>& actions);
    void AddZoomMenu(QMenu& menu, const char* text, std::map<int, QAction*>& actions);
    void RefreshRecentFiles(QMenu& menu);
    void BuildAccelerators();
    void ShowPrompt(int commandId);
    // Shows IdlePrompt() in the message area.
    void ShowIdleMessage();
    // Takes the log writer's notice after it may have changed, and shows it.
    void TakeLogNotice();
    void OnBarClicked(int controlId);
    void OnSweepBarSelection(int controlId, int index);
    void OnChannelBarSelection(int controlId, int index);
    void MoveLocation(int controlId);
    void SelectChannel(int16_t channel);
    void ViewCreated(framework::ViewWidget* view);
    void ViewFocused(framework::ViewWidget* view);
    void SetBarsEnabled(bool enabled);
    // The message pane's text while no menu prompt is shown: that the digitiser does not
    // answer, else the log writer's notice, else "Ready".
    std::string_view IdlePrompt() const;

    core::ProgramState& state_;
    core::SettingOperations& operations_;
    core::AcquisitionCycle& cycle_;
    framework::QtControlBars& controlBars_;
    framework::MessageBox& messages_;

    QString helpFilePath_;
    framework::DialogBar* sweepBar_ = nullptr;
    framework::DialogBar* channelBar_ = nullptr;
    std::unique_ptr<framework::StatusPanes> panes_;
    std::map<int, QAction*> actionsWithout_;
    std::map<int, QAction*> actionsWith_;
    std::vector<QMenu*> ownedMenus_;
    QTimer acquisitionTimer_;
    QTimer secondTimer_;
    std::string logNotice_;
    bool promptShown_ = false; // a menu prompt holds the message area
    bool answerShown_ = true;  // whether the message pane last showed the digitiser answering
};

} // namespace app
