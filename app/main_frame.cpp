/*
 * Builds the main window's panes, bars, menus and shortcuts, and turns their events and two timers
 * into calls on the acquisition cycle, the setting operations and the document windows. Create
 * must succeed first, because the other methods use the panes and bars it makes. Menu items and
 * shortcuts meet in OnCommand, while the bars report to handlers of their own. A view that gains
 * focus makes its document state_.activeDocument, on which later bar selections act. Menu prompts
 * and idle messages share the first status pane, and promptShown_ keeps an idle message from
 * covering a prompt.
 */
#include "app/main_frame.h"

#include "app/command_ids.h"
#include "app/control_bar_layout.h"
#include "app/cursor_pane_sizing.h"
#include "app/help_location.h"
#include "app/resources.h"
#include "core/acquisition_cycle.h"
#include "core/location_steps.h"
#include "core/log_sink.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "core/setting_operations.h"
#include "display/instrument/instrument_view.h"
#include "framework/qt/dialog_bar.h"
#include "framework/qt/document_window.h"
#include "framework/qt/qt_control_bars.h"
#include "framework/qt/recent_files.h"
#include "framework/qt/status_panes.h"
#include "framework/qt/view_widget.h"
#include "framework/services.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <utility>

namespace app {

namespace {
// Passes the length along because a string_view need not end in a null character.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Controls that act on the digitiser, enabled only while the live document is focused.
constexpr int kLiveOnlySweepControls[] = {
    cmd::kRateList,    cmd::kTriggerModeList, cmd::kTriggerSourceList,
    cmd::kSingleSweep, cmd::kRunStop,         cmd::kErase,
    cmd::kLog};
// Held apart from the sweep list because an id is looked up within one bar: the erase button and a
// channel list share a number, so the id alone does not name one control.
constexpr int kLiveOnlyChannelControls[] = {cmd::kCh1Vdiv, cmd::kCh1Coupling, cmd::kCh2Vdiv,
                                            cmd::kCh2Coupling};
} // namespace

// Only stores the references and makes connections; the panes, bars and menus come in Create,
// which can report failure.
CMainFrame::CMainFrame(const Wiring& wiring, QWidget* parent)
    : MdiMainWindow(ToQString(kMainCaption), parent), state_(wiring.state),
      operations_(wiring.operations), cycle_(wiring.cycle), controlBars_(wiring.controlBars),
      messages_(wiring.messages) {
    // Qt's default coarse timers may drift by up to 5 % of their interval.
    acquisitionTimer_.setTimerType(Qt::PreciseTimer);
    connect(&acquisitionTimer_, &QTimer::timeout, this, &CMainFrame::OnAcquisitionTimer);
    connect(&secondTimer_, &QTimer::timeout, this, &CMainFrame::OnSecondTimer);
    connect(this, &MdiMainWindow::viewCreated, this, &CMainFrame::ViewCreated);
    // ViewFocused is reached from here and from the view's own focusGained signal, so it must bear
    // two calls for one switch. A null window leaves the active document as it was.
    connect(this, &MdiMainWindow::documentWindowActivated, this,
            [this](framework::DocumentWindow* window) {
                if (window != nullptr) {
                    ViewFocused(window->view());
                }
            });
    connect(this, &MdiMainWindow::documentCountChanged, this, [this](int count) {
        if (count == 0) {
            DisableControlBars();
        }
    });
}

CMainFrame::~CMainFrame() {
    // Both timers stop first, so no tick can step the cycle while the documents are closing.
    acquisitionTimer_.stop();
    secondTimer_.stop();
    // The views call back into this frame as they go; close them while it is whole.
    CloseAllDocuments();
    // The state outlives this step, so it must not keep a pointer to a pane that goes with the
    // frame. The pointer is cleared only if it still names this frame's pane, and panes_ is null
    // when Create did not get that far.
    if (panes_ && state_.statusPane == &StatusModePane()) {
        state_.statusPane = nullptr;
    }
    // BuildMenu makes these menus without a parent, so Qt deletes none of them for the frame.
    // Their actions and the zoom submenu are children of the menus and go with them.
    for (QMenu* menu : ownedMenus_) {
        delete menu;
    }
}

bool CMainFrame::Create() {
    helpFilePath_ = LocateHelpFile(QCoreApplication::applicationDirPath());

    QStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return false;
    }
    const QString statusSizing = ToQString(kStatusPaneSizing);
    // The cursor readings carry the formatters' numbers and units, longer than the sizing string.
    const QString cursorSizing = WidestText(bar->fontMetrics(), CursorPaneTexts());
    // The order here fixes the numbers used elsewhere: Pane(0) takes prompts and idle messages,
    // Pane(1) is the status mode pane, and panes 2 to 5 take the four cursor readings.
    panes_ = std::make_unique<framework::StatusPanes>(
        *bar, std::vector<framework::PaneLayout>{{cmd::kPanePrompt, QString()},
                                                 {cmd::kPaneStatus, statusSizing},
                                                 {cmd::kPaneCursor1, cursorSizing},
                                                 {cmd::kPaneCursor2, cursorSizing},
                                                 {cmd::kPaneCursor3, cursorSizing},
                                                 {cmd::kPaneCursor4, cursorSizing}});
    if (panes_->Count() != 6) {
        return false;
    }
    ShowIdleMessage();

    sweepBar_ = new framework::DialogBar(cmd::kSweepBar, QStringLiteral("Sweep"), this);
    BuildSweepControlBar(*sweepBar_);
    addToolBar(Qt::BottomToolBarArea, sweepBar_);
    channelBar_ = new framework::DialogBar(cmd::kChannelBar, QStringLiteral("Channels"), this);
    BuildChannelControlBar(*channelBar_);
    addToolBar(Qt::TopToolBarArea, channelBar_);
    // The channel bar is searched first so that id 135 names its V/div list.
    controlBars_.AddBar(*channelBar_);
    controlBars_.AddBar(*sweepBar_);
    connect(sweepBar_, &framework::DialogBar::clicked, this, &CMainFrame::OnBarClicked);
    connect(channelBar_, &framework::DialogBar::clicked, this, &CMainFrame::OnBarClicked);
    connect(sweepBar_, &framework::DialogBar::selectionChanged, this,
            &CMainFrame::OnSweepBarSelection);
    connect(channelBar_, &framework::DialogBar::selectionChanged, this,
            &CMainFrame::OnChannelBarSelection);

    // Goes through controlBars_, so it has to follow the AddBar calls that make the edit control
    // known there.
    controlBars_.SetEditText(cmd::kLocation, "0");
    channelBar_->Button(cmd::kSelectCh1)->setChecked(true);

    BuildMenus();
    BuildAccelerators();

    // Started last, since a tick writes to the panes and reaches the bars' state; a Create that
    // fails earlier leaves both timers idle.
    acquisitionTimer_.start(kAcquisitionPeriodMs);
    secondTimer_.start(kSecondPeriodMs);
    return true;
}

QSize CMainFrame::StartSize() const {
    constexpr QSize kWholeScopeWindow(800, 740);
    // The title bar and borders the window manager adds, and some of the desktop beside.
    constexpr QSize kRoomOutside(40, 64);
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return kWholeScopeWindow;
    }
    // The screen limits the size first and the layout's minimum then has the last word. With 1024
    // x 768 available, the room left is 984 x 704 and the window starts at 800 x 704, unless
    // minimumSizeHint asks for more.
    return kWholeScopeWindow.boundedTo(shown->availableGeometry().size() - kRoomOutside)
        .expandedTo(minimumSizeHint());
}

// ---- menus and accelerators ----

QMenu* CMainFrame::BuildMenu(const MenuTable& entry, std::map<int, QAction*>& actions) {
    // The menu gets no parent, because the menu sets are swapped as documents come and go;
    // ownedMenus_ keeps it for the destructor.
    auto* menu = new QMenu(QString::fromUtf8(entry.title));
    ownedMenus_.push_back(menu);
    for (const MenuItem& item : entry.items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        if (item.id == cmd::kZoomMenu) {
            AddZoomMenu(*menu, item.text, actions);
            continue;
        }
        // The text after a tab is shown as the key; the keys themselves are the accelerators.
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        const int id = item.id;
        // The id travels with the action so that RefreshRecentFiles can tell its entries from
        // other items. Separators carry no data and read as 0.
        action->setData(id);
        actions[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        connect(action, &QAction::hovered, this, [this, id] { ShowPrompt(id); });
        if (id == cmd::kViewStatusBar) {
            action->setCheckable(true);
            action->setChecked(true);
        } else if (id == cmd::kViewToolbar) {
            action->setCheckable(true); // there is no toolbar to show
            action->setEnabled(false);
        } else if (id == cmd::kRecentFile) {
            action->setEnabled(false);
        }
    }
    // Clearing the flag before showing the idle message also brings up any notice or digitiser
    // state that changed while the prompt was on show.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        promptShown_ = false;
        ShowIdleMessage();
    });
    return menu;
}

namespace {
// Read in both directions: AddZoomMenu goes from the current zoom to the item to check,
// HandleFrameCommand from a command to the zoom to set.
constexpr std::pair<int, framework::Zoom> kZoomCommands[] = {
    {cmd::kZoom100, framework::Zoom::Percent100},
    {cmd::kZoom150, framework::Zoom::Percent150},
    {cmd::kZoom200, framework::Zoom::Percent200},
    {cmd::kZoomFit, framework::Zoom::Fit}};
} // namespace

void CMainFrame::AddZoomMenu(QMenu& menu, const char* text, std::map<int, QAction*>& actions) {
    QMenu* choices = menu.addMenu(QString::fromUtf8(text));
    choices->menuAction()->setData(cmd::kZoomMenu);
    actions[cmd::kZoomMenu] = choices->menuAction();
    connect(choices->menuAction(), &QAction::hovered, this,
            [this] { ShowPrompt(cmd::kZoomMenu); });
    // An action group is exclusive by default, so checking one zoom item unchecks the one before
    // it.
    auto* group = new QActionGroup(choices);
    for (const MenuItem& item : ZoomChoices()) {
        QAction* action = choices->addAction(QString::fromUtf8(item.text));
        const int id = item.id;
        action->setData(id);
        action->setCheckable(true);
        group->addAction(action);
        actions[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        connect(action, &QAction::hovered, this, [this, id] { ShowPrompt(id); });
    }
    // The choice of the active window's kind of view is the one checked.
    connect(choices, &QMenu::aboutToShow, this, [this, choices] {
        // Asked anew at each opening, since a change of active window can change the answer
        // without any zoom command.
        const framework::Zoom zoom = ActiveKindZoom();
        for (QAction* action : choices->actions()) {
            for (const auto& [id, choice] : kZoomCommands) {
                if (action->data().toInt() == id) {
                    action->setChecked(choice == zoom);
                }
            }
        }
    });
}

// Makes two full menu sets, each with its own action map. A command present in both has two
// QActions, so a change of check state must be made in both maps.
void CMainFrame::BuildMenus() {
    std::vector<QMenu*> without;
    for (const MenuTable& entry : MenusWithoutDocuments()) {
        QMenu* menu = BuildMenu(entry, actionsWithout_);
        // The map keeps the placeholder once it is found, so the count alone would also hold for
        // each later menu. The parent test ties the refresh to the one menu that contains the
        // placeholder.
        if (actionsWithout_.count(cmd::kRecentFile) != 0 &&
            actionsWithout_[cmd::kRecentFile]->parent() == menu) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { RefreshRecentFiles(*menu); });
        }
        without.push_back(menu);
    }
    std::vector<QMenu*> with;
    for (const MenuTable& entry : MenusWithDocuments()) {
        with.push_back(BuildMenu(entry, actionsWith_));
    }
    SetMenus(std::move(without), std::move(with));
}

void CMainFrame::RefreshRecentFiles(QMenu& menu) {
    // The placeholder item stands first; the entries follow it, numbered from 1.
    QAction* placeholder = actionsWithout_.at(cmd::kRecentFile);
    // Removes the entries of the previous opening, known by ids 57617 to 57631, a range that
    // covers fifteen entries. The loop runs over a copy of the action list, so removing while
    // looping is allowed, and removeAction does not delete, hence deleteLater.
    for (QAction* action : menu.actions()) {
        const int id = action->data().toInt();
        if (action != placeholder && id > cmd::kRecentFile && id < cmd::kRecentFile + 16) {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    const QStringList entries = recentFiles != nullptr ? recentFiles->Entries() : QStringList();
    placeholder->setVisible(entries.isEmpty());
    const QList<QAction*> all = menu.actions();
    // New entries go in front of whatever follows the placeholder. If nothing follows, before is
    // null and insertAction appends. Inserting each one before the same action keeps the list's
    // order.
    const qsizetype at = all.indexOf(placeholder);
    QAction* before = at + 1 < all.size() ? all.at(at + 1) : nullptr;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The stored id is one higher than the command the entry sends. The first entry is
        // labelled 1, stores 57617 and sends 57616; the offset lets the cleanup above recognise
        // it, as it looks only at ids beyond the placeholder's.
        const int id = cmd::kRecentFile + static_cast<int>(i) + 1;
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(entries.at(i)), &menu);
        action->setData(id);
        menu.insertAction(before, action);
        // Entry i opens recent file i: command 57616 + i.
        const int command = cmd::kRecentFile + static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        connect(action, &QAction::hovered, this, [this] { ShowPrompt(cmd::kRecentFile); });
    }
}

// Shortcuts call OnCommand directly and not through the menu actions, so disabling a menu item
// does not stop its key.
void CMainFrame::BuildAccelerators() {
    for (const Accelerator& accelerator : Accelerators()) {
        auto* shortcut = new QShortcut(accelerator.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = accelerator.commandId;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

// Looks only in the set that matches whether documents are open, and gives null for a command that
// set lacks.
QAction* CMainFrame::MenuAction(int commandId) const {
    const auto& actions = Documents().empty() ? actionsWithout_ : actionsWith_;
    const auto it = actions.find(commandId);
    return it == actions.end() ? nullptr : it->second;
}

void CMainFrame::ShowPrompt(int commandId) {
    // Set until the menu hides, so that timer ticks meanwhile leave the prompt in place.
    promptShown_ = true;
    panes_->Pane(0).ShowText(CommandPrompt(commandId));
}

void CMainFrame::ShowIdleMessage() {
    panes_->Pane(0).ShowText(IdlePrompt());
}

void CMainFrame::TakeLogNotice() {
    const std::string_view notice = log != nullptr ? log->Notice() : std::string_view();
    if (notice == logNotice_) {
        return;
    }
    // Recorded even while a prompt covers the pane: the menu's hide handler then shows it through
    // IdlePrompt, and the next tick does not take it for new.
    logNotice_ = notice;
    if (!promptShown_) {
        ShowIdleMessage();
    }
}

// ---- command routing ----

void CMainFrame::OnCommand(int commandId) {
    // The active view is asked first, so it can take over a command the frame would handle too.
    // What neither takes goes to applicationCommands, and is dropped if that is not set.
    if (framework::DocumentWindow* window = ActiveDocumentWindow()) {
        if (window->view() != nullptr && window->view()->HandleCommand(commandId)) {
            return;
        }
    }
    if (HandleFrameCommand(commandId)) {
        return;
    }
    if (applicationCommands) {
        applicationCommands(commandId);
    }
}

bool CMainFrame::HandleFrameCommand(int commandId) {
    switch (commandId) {
    case cmd::kFileClose:
        CloseActiveWindow();
        return true;
    case cmd::kNewWindow:
        NewWindow();
        return true;
    case cmd::kCascade:
        Cascade();
        return true;
    case cmd::kTile:
        Tile();
        return true;
    case cmd::kArrangeIcons:
        ArrangeIcons();
        return true;
    case cmd::kExit:
        close();
        return true;
    case cmd::kViewStatusBar: {
        // isHidden tells whether the bar itself was hidden, whereas isVisible would also be false
        // while the frame is not on screen.
        const bool show = statusBar()->isHidden();
        statusBar()->setVisible(show);
        // Both menu sets have their own item, so both are set; otherwise the check mark would be
        // wrong once the other set is shown.
        for (auto* actions : {&actionsWithout_, &actionsWith_}) {
            if (actions->count(cmd::kViewStatusBar) != 0) {
                actions->at(cmd::kViewStatusBar)->setChecked(show);
            }
        }
        return true;
    }
    case cmd::kSpectrumDisplay:
        OnSpectrumDisplay();
        return true;
    default:
        break;
    }
    for (const auto& [id, zoom] : kZoomCommands) {
        if (id == commandId) {
            SetActiveKindZoom(zoom);
            return true;
        }
    }
    return false;
}

// Opens a further window on the active window's document itself, using the spectrum template.
// Without an active window or a template the user gets the command-failed message.
void CMainFrame::OnSpectrumDisplay() {
    framework::DocumentWindow* window = ActiveDocumentWindow();
    if (window == nullptr || spectrumTemplate == nullptr) {
        messages_.ShowMessage(kCommandFailed);
        return;
    }
    OpenWindow(window->document(), *spectrumTemplate);
}

// ---- timers ----

void CMainFrame::OnAcquisitionTimer() {
    // The step runs before the checks below, so a change it causes in the digitiser's answer or
    // the log notice shows on the same tick.
    cycle_.AcquisitionStep();
    // The message pane, which no status mode writes, says so until the digitiser answers.
    if (cycle_.DigitiserAnswers() != answerShown_) {
        // Updated even when a prompt hides the change, so that it counts as one change; the menu
        // shows the right message when it closes.
        answerShown_ = cycle_.DigitiserAnswers();
        if (!promptShown_) {
            ShowIdleMessage();
        }
    }
    TakeLogNotice();
}

std::string_view CMainFrame::IdlePrompt() const {
    // A silent digitiser outranks a log notice, and a log notice outranks the ordinary idle text.
    if (!cycle_.DigitiserAnswers()) {
        return core::kNoAnswerText;
    }
    return logNotice_.empty() ? kIdlePrompt : std::string_view(logNotice_);
}

void CMainFrame::OnSecondTimer() {
    cycle_.SecondTick();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The timers stop before the documents close, as in the destructor, which repeats both steps
    // for a frame destroyed without being closed.
    acquisitionTimer_.stop();
    secondTimer_.stop();
    CloseAllDocuments();
    event->accept();
}

// ---- status bar ----

framework::StatusPane& CMainFrame::StatusModePane() const {
    // Index 1 is kPaneStatus in the layout made by Create; panes_ must exist by then.
    return panes_->Pane(1);
}

void CMainFrame::SetPaneText(display::CursorPane pane, std::string_view text) {
    // Cursor panes follow the prompt and status panes, hence the offset of 2 below: selector 0
    // writes pane 2 and selector 3 writes pane 5. Other values are refused before they can index
    // paneTexts.
    const int selector = static_cast<int>(pane);
    if (selector < 0 || selector > 3) {
        return;
    }
    std::string& buffer = paneTexts[static_cast<std::size_t>(selector)];
    // Text beyond kPaneTextLength bytes is cut; shorter text is kept whole.
    buffer = std::string(text.substr(0, kPaneTextLength));
    panes_->Pane(selector + 2).ShowText(buffer);
}

// ---- control bars ----

void CMainFrame::SetBarsEnabled(bool enabled) {
    sweepBar_->SetBarEnabled(enabled);
    channelBar_->SetBarEnabled(enabled);
}

void CMainFrame::DisableControlBars() {
    SetBarsEnabled(false);
    // Lets SyncControlBars know that the bars as a whole must be switched on again before single
    // controls are set.
    barsDisabled = 1;
}

// Fits the bars to state_.activeDocument, so callers must set that first. With neither an active
// nor a live document there is nothing to control and the bars go off.
void CMainFrame::SyncControlBars() {
    core::CQuivexDoc* active = state_.activeDocument;
    if (active == nullptr && state_.liveDocument == nullptr) {
        DisableControlBars();
        return;
    }
    if (barsDisabled != 0) {
        SetBarsEnabled(true);
        barsDisabled = 0;
    }
    if (active != nullptr) {
        controlBars_.SetEditText(cmd::kLocation, std::to_string(active->sweep.location));
    }
    operations_.ShowLocation();
    // Both pointers null was ruled out above, so equality means the live document is the active
    // one. If only the live document exists, the comparison is false and the live-only controls go
    // off.
    const bool live = active == state_.liveDocument;
    // Comes after the bar-wide switch, so that the state of the live-only controls is decided
    // last.
    for (const int id : kLiveOnlySweepControls) {
        sweepBar_->SetControlEnabled(id, live);
    }
    for (const int id : kLiveOnlyChannelControls) {
        channelBar_->SetControlEnabled(id, live);
    }
}

void CMainFrame::OnBarClicked(int controlId) {
    switch (controlId) {
    // Sweep commands need a live document but not an active one, so a click without one does
    // nothing.
    case cmd::kSingleSweep:
        if (state_.liveDocument != nullptr) {
            cycle_.SingleSweep();
        }
        break;
    case cmd::kRunStop:
        if (state_.liveDocument != nullptr) {
            cycle_.RunStop();
        }
        break;
    case cmd::kErase: // the sweep bar's button; the channel bar's list of this id reports
                      // selections, never clicks
        state_.eraseRequested = 1;
        break;
    case cmd::kLeft:
    case cmd::kRight:
    case cmd::kLeftFast:
    case cmd::kRightFast:
        MoveLocation(controlId);
        break;
    case cmd::kSelectCh1:
        SelectChannel(0);
        break;
    case cmd::kSelectCh2:
        SelectChannel(1);
        break;
    case cmd::kLog:
        if (toggleLogging) {
            toggleLogging();
            TakeLogNotice(); // the sweep on screen may have been written
        }
        break;
    default:
        break;
    }
}

void CMainFrame::OnSweepBarSelection(int controlId, int index) {
    core::CQuivexDoc* active = state_.activeDocument;
    // A negative index means the list has no selection, which must not reach the settings as a
    // value. The list position itself is the setting's value, so the order of the list entries
    // matters.
    if (active == nullptr || index < 0) {
        return;
    }
    const auto value = static_cast<int16_t>(index);
    switch (controlId) {
    case cmd::kRateList:
        operations_.SetRate(active->sweep, value);
        break;
    case cmd::kTriggerModeList:
        operations_.SetTriggerMode(active->sweep, value);
        break;
    case cmd::kTriggerSourceList:
        operations_.SetTriggerSource(active->sweep, value);
        break;
    default:
        break;
    }
}

void CMainFrame::OnChannelBarSelection(int controlId, int index) {
    core::CQuivexDoc* active = state_.activeDocument;
    if (active == nullptr || index < 0) {
        return;
    }
    // As on the sweep bar, the list position is the value. Channel 1 is channels[0] and channel 2
    // is channels[1].
    const auto value = static_cast<int16_t>(index);
    switch (controlId) {
    case cmd::kCh1Vdiv:
        operations_.SetVdiv(active->channels[0], value);
        break;
    case cmd::kCh1Coupling:
        operations_.SetCoupling(active->channels[0], value);
        break;
    case cmd::kCh2Vdiv:
        operations_.SetVdiv(active->channels[1], value);
        break;
    case cmd::kCh2Coupling:
        operations_.SetCoupling(active->channels[1], value);
        break;
    default:
        break;
    }
}

void CMainFrame::MoveLocation(int controlId) {
    core::CQuivexDoc* active = state_.activeDocument;
    if (active == nullptr) {
        return;
    }
    core::LocationStep step = core::LocationStep::kLeft;
    // Translates the button id into a step; an id that is no location button returns here and does
    // not fall through to the initial kLeft.
    switch (controlId) {
    case cmd::kLeft:
        step = core::LocationStep::kLeft;
        break;
    case cmd::kRight:
        step = core::LocationStep::kRight;
        break;
    case cmd::kLeftFast:
        step = core::LocationStep::kLeftTen;
        break;
    case cmd::kRightFast:
        step = core::LocationStep::kRightTen;
        break;
    default:
        return;
    }
    core::SweepSettings& sweep = active->sweep;
    // Changes the document's own settings through the reference. The record length goes along so
    // the step is worked out for this document's record, and the edit box and ShowLocation follow
    // with the new value.
    sweep.location =
        static_cast<int16_t>(core::StepLocation(sweep.location, sweep.recordLength, step));
    controlBars_.SetEditText(cmd::kLocation, std::to_string(sweep.location));
    operations_.ShowLocation();
}

void CMainFrame::SelectChannel(int16_t channel) {
    // Channels count from 0 here, and the frame's copy and the state's must agree. Both are
    // written before the view is told, so a refresh that reads either one finds the new channel.
    selectedChannel = channel;
    state_.selectedChannel = channel;
    // The focused view refreshes its cursor texts and redraws its cursors.
    if (framework::DocumentWindow* window = ActiveDocumentWindow()) {
        if (auto* view = dynamic_cast<display::InstrumentView*>(window->view())) {
            view->OnChannelSelected();
        }
    }
}

// ---- views and focus ----

void CMainFrame::ViewCreated(framework::ViewWidget* view) {
    connect(view, &framework::ViewWidget::focusGained, this, &CMainFrame::ViewFocused);
    // Losing focus only sets the flag. If another view gains focus, ViewFocused clears it again,
    // so when the old view is destroyed the bars go off only if no view has taken over.
    connect(view, &framework::ViewWidget::focusLost, this, [this] { noViewFocused = 1; });
    connect(view, &QObject::destroyed, this, [this] {
        if (noViewFocused != 0) {
            DisableControlBars();
        }
    });
}

void CMainFrame::ViewFocused(framework::ViewWidget* view) {
    if (view == nullptr) {
        return;
    }
    // Every view here shows a CQuivexDoc.
    state_.activeDocument = dynamic_cast<core::CQuivexDoc*>(&view->document());
    // Cleared before the bars are synced, and with activeDocument already set, since
    // SyncControlBars reads the document from the shared state.
    noViewFocused = 0;
    SyncControlBars();
}

} // namespace app
