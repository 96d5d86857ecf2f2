// The main frame at work: the bars follow the focused document and reach the setting
// operations, the status pane follows the acquisition cycle, and the menu and key commands
// are routed as they should be.

#include "app/command_ids.h"
#include "app/dialogs/sweep_view_dlg.h"
#include "app_fixture.h"
#include "core/log_sink.h"
#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "framework/dialogs/drop_down_list.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

using Calls = std::vector<std::string>;

// Fills a log document with a recognisable record length; fails for files named "bad".
class FakeLogReader : public core::LogDocumentReader {
public:
    // The test looks for "bad" in the whole path, folders included, and never opens the file, so
    // tests can pass names that do not exist on disk.
    bool ReadLogDocument(core::CQuivexDoc& document, const std::string& path) override {
        if (path.find("bad") != std::string::npos) {
            return false;
        }
        // The buffers get room for 1000 samples before the record length says there are that many.
        // The length differs from the default of 500, so a test can tell that this reader filled
        // the document.
        document.AllocateSampleBuffers(1000);
        document.sweep.recordLength = 1000;
        return true;
    }
};

// Answers OK with a changed V/div step.
class OkChannelDialogs : public core::SetupDialogRunner {
public:
    // Index 4 differs from the index 0 a new document starts with, so accepting the dialog must
    // produce a driver call; setupCommandsRunTheDialogs looks for it as set_vport(1,4).
    bool RunChannelSetup(core::ChannelSetupValues& values) override {
        values.m_vdivIndex = 4;
        return true;
    }
    bool RunSweepSetup(core::SweepSetupValues&) override { return false; }
};

// A file that cannot be opened reads as empty, so a missing file fails the comparisons below
// instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts keep their mnemonic "&" and the shortcut after the tab, so the expected lists must
// spell out both. Separators are left out and can move without failing a test.
std::vector<QString> MenuTexts(QMenu& menu) {
    std::vector<QString> texts;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts.push_back(action->text());
        }
    }
    return texts;
}

} // namespace

// Each test builds its own AppRig, so settings, driver calls and documents do not carry over from
// one test to the next and the slots can run alone or in any order.
class AppFrameTest : public QObject {
    Q_OBJECT

private slots:
    void barsFollowTheFocusedDocument() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        core::CQuivexDoc* live = rig.state().liveDocument;
        core::CQuivexDoc* other = rig.app->OnFileNew(); // a second "Live" window: not live
        QVERIFY(other != nullptr && other != live);
        QCOMPARE(rig.state().activeDocument, other);

        // Id 135 is in both lists because the bars number their controls separately: on the sweep
        // bar it is the Erase button, on the channel bar the Ch2 V/div list. An id means something
        // only together with its bar.
        const int liveOnlySweep[] = {125, 126, 127, 123, 124, 135, 145};
        const int liveOnlyChannel[] = {134, 133, 135, 136};
        // These are the location field and its four buttons, which only move the view within a
        // record and so stay usable on a document that is not live.
        const int always[] = {140, 142, 138, 139, 141};
        for (const int id : liveOnlySweep) {
            QVERIFY2(!rig.sweepBar().Control(id)->isEnabled(), qPrintable(QString::number(id)));
        }
        for (const int id : liveOnlyChannel) {
            QVERIFY(!rig.channelBar().Control(id)->isEnabled());
        }
        for (const int id : always) {
            QVERIFY(rig.sweepBar().Control(id)->isEnabled());
        }

        // Back on the live window everything is enabled again.
        rig.frame().ActivateWindow(*rig.frame().WindowsOf(*live).front());
        QCOMPARE(rig.state().activeDocument, live);
        for (const int id : liveOnlySweep) {
            QVERIFY(rig.sweepBar().Control(id)->isEnabled());
        }
        for (const int id : liveOnlyChannel) {
            QVERIFY(rig.channelBar().Control(id)->isEnabled());
        }

        // Closing every document window disables both bars.
        rig.frame().CloseAllDocuments();
        QCOMPARE(rig.frame().barsDisabled, int16_t{1});
        // Control 140 stayed enabled for the document that was not live, so finding it disabled
        // here separates "no document at all" from "not the live one".
        QVERIFY(!rig.sweepBar().Control(140)->isEnabled());
        QVERIFY(!rig.channelBar().Control(143)->isEnabled());
        // A new live document brings them back.
        QVERIFY(rig.app->OnFileNew() != nullptr);
        QCOMPARE(rig.frame().barsDisabled, int16_t{0});
        // Control 125 is one of the live-only ones, so this also shows that the new document
        // became the live one.
        QVERIFY(rig.sweepBar().Control(125)->isEnabled());
    }

    // The channelBar column is needed because id 135 exists on both bars. A trigger choice sends
    // all three trigger values in one call: index 1 in list 126 changes the first, giving
    // set_trig(1,0,0), and index 2 in list 127 the third, giving set_trig(0,0,2). In set_vport and
    // set_acdc the first number is the channel, counted from 0.
    void barSelectionsReachTheDigitiser_data() {
        QTest::addColumn<bool>("channelBar");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("call");
        QTest::newRow("rate") << false << 125 << 5 << "set_sweep(5)";
        QTest::newRow("trigger mode") << false << 126 << 1 << "set_trig(1,0,0)";
        QTest::newRow("trigger source") << false << 127 << 2 << "set_trig(0,0,2)";
        QTest::newRow("ch1 V/div") << true << 134 << 3 << "set_vport(0,3)";
        QTest::newRow("ch1 coupling") << true << 133 << 1 << "set_acdc(0,1)";
        QTest::newRow("ch2 V/div") << true << 135 << 2 << "set_vport(1,2)";
        QTest::newRow("ch2 coupling") << true << 136 << 1 << "set_acdc(1,1)";
    }
    void barSelectionsReachTheDigitiser() {
        QFETCH(bool, channelBar);
        QFETCH(int, id);
        QFETCH(int, index);
        QFETCH(QString, call);
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        framework::DialogBar& bar = channelBar ? rig.channelBar() : rig.sweepBar();
        QComboBox* combo = bar.Combo(id);
        QVERIFY(combo != nullptr);

        // Start-up has already sent the document's settings to the driver; without this the
        // comparison would see those calls too.
        rig.driver.calls.clear();
        apptest::AppRig::Choose(*combo, index);
        QCOMPARE(rig.driver.calls, Calls{call.toStdString()});
        QCOMPARE(rig.state().restartPending, int16_t{1});
        QCOMPARE(rig.state().eraseRequested, 0); // not the Erase button of the same id

        // From a log document the same choice reaches nothing.
        rig.app->OnFileNew();
        // The live document still exists, so the new one is not live. Clearing after OnFileNew
        // removes the call made by the first choice.
        rig.driver.calls.clear();
        // The list is disabled by now, but Choose emits the signal itself, so this reaches the
        // check behind the list. Every row chose a nonzero index before, so 0 is a real change.
        apptest::AppRig::Choose(*combo, 0);
        QVERIFY(rig.driver.calls.empty());
    }

    void eraseButtonOnlyRequestsAnErase() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.driver.calls.clear();
        // An erase is only noted in the program state; the digitiser hears nothing of it, which
        // the empty call list confirms.
        rig.sweepBar().Button(135)->click();
        QCOMPARE(rig.state().eraseRequested, 1);
        QVERIFY(rig.driver.calls.empty());
    }

    void locationButtonsMoveWithinTheRecord() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        framework::DialogBar& bar = rig.sweepBar();
        core::CQuivexDoc& live = *rig.state().liveDocument;
        // The default record of 500 samples has nowhere to move.
        for (const int id : {142, 138, 139, 141}) {
            // A division is 50 samples and the view shows 10 of them, so 500 samples leave 10 - 10
            // = 0 divisions to move.
            bar.Button(id)->click();
            QCOMPARE(live.sweep.location, int16_t{0});
        }
        live.sweep.recordLength = 2000; // 40 divisions: the location goes up to 30
        // Buttons 141 and 142 move by 10 divisions up and down, 139 and 138 by 1. A move that
        // would leave the range is dropped, not shortened: from 21, button 141 would reach 31,
        // past 30, so it stays at 21; from 1, button 142 would reach -9, so it stays at 1. The
        // rows build on each other and must keep their order.
        const std::pair<int, int> steps[] = {{141, 10}, {141, 20}, {139, 21}, {141, 21},
                                             {139, 22}, {138, 21}, {142, 11}, {142, 1},
                                             {142, 1},  {138, 0},  {138, 0}};
        for (const auto& [id, expected] : steps) {
            bar.Button(id)->click();
            QCOMPARE(live.sweep.location, int16_t(expected));
            QCOMPARE(bar.Edit(140)->text(), QString::number(expected));
        }
        // They work on a log document too.
        auto& other = *rig.app->OnFileNew();
        // At 1000 samples the record has 20 divisions and the location can go up to 10; at the
        // default length the click below would change nothing.
        other.sweep.recordLength = 1000;
        bar.Button(139)->click();
        QCOMPARE(other.sweep.location, int16_t{1});
        QCOMPARE(bar.Edit(140)->text(), QStringLiteral("1"));
    }

    void channelButtonsSelectTheChannel() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        QVERIFY(rig.channelBar().Button(143)->isChecked());
        // The active window's view shows the newly selected channel's cursor texts.
        rig.frame().SetPaneText(display::CursorPane::Cursor1Position, "stale");
        rig.channelBar().Button(144)->click();
        // Pane 2 belongs to Cursor1Position, so the "stale" text set above must have been replaced
        // by the click itself, with no repaint or timer step in between.
        QCOMPARE(rig.pane(2).text(), QStringLiteral("X - Cursor 1"));
        // The selected channel is held both in the program state and in the frame, and the two
        // must agree after a click.
        QCOMPARE(rig.state().selectedChannel, int16_t{1});
        QCOMPARE(rig.frame().selectedChannel, int16_t{1});
        QVERIFY(!rig.channelBar().Button(143)->isChecked());
        rig.channelBar().Button(143)->click();
        QCOMPARE(rig.state().selectedChannel, int16_t{0});
    }

    void runStopAndSingleSweepNeedALiveDocument() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // The same button switches the pause on and off again. No sweep is running here, so the
        // state changes at once; statusPaneFollowsTheCycle covers a stop during a sweep.
        rig.sweepBar().Button(124)->click();
        QCOMPARE(rig.state().runState, core::RS_PAUSE);
        rig.sweepBar().Button(124)->click();
        QCOMPARE(rig.state().runState, uint16_t{0});
        rig.frame().CloseAllDocuments();
        rig.sweepBar().SetBarEnabled(true); // even if the buttons could be pressed
        // A click on a disabled button does nothing, so the bar was enabled by hand to let these
        // two clicks reach the handlers, which must themselves cope with there being no live
        // document.
        rig.sweepBar().Button(123)->click();
        rig.sweepBar().Button(124)->click();
        QCOMPARE(rig.state().runState, uint16_t{0});
    }

    void statusPaneFollowsTheCycle() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // Only a visible widget gets paint events, so the frame has to be on screen before
        // PaintRecorder can note anything.
        rig.frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.frame()));
        // With 250 pairs a read, the default record of 500 samples takes two reads, which fixes
        // what each timer step below does.
        rig.driver.pairsPerRead = 250;
        // The recorder is attached once the window is exposed, so the paints of its first showing
        // are not in the list.
        apptest::PaintRecorder painted(rig.pane(1));
        app::CMainFrame& frame = rig.frame();

        frame.OnAcquisitionTimer(); // arms and reads 250
        QCOMPARE(painted.painted, Calls{"Sweep    "});
        frame.OnAcquisitionTimer(); // reads 250: the record is full
        frame.OnAcquisitionTimer(); // completes: each mode is drawn at once, within the step
        // The second read adds no entry because the mode did not change. No event loop runs
        // between these steps, so a text left for a later repaint would be missing here, and "Calc
        // " would be lost under "Hold     ".
        QCOMPARE(painted.painted, (Calls{"Sweep    ", "Calc     ", "Hold     "}));

        painted.painted.clear();
        frame.OnAcquisitionTimer(); // no hold at the default hold time: the next sweep
        QCOMPARE(painted.painted, (Calls{"Calc     ", "Sweep    "}));
        painted.painted.clear();
        rig.sweepBar().Button(124)->click(); // Run/Stp while that sweep runs
        for (int i = 0; i < 5; ++i) {
            frame.OnAcquisitionTimer(); // reads, completes, stops
        }
        // Stopping during a sweep lets it finish: the pane first says the pause is waiting, then
        // goes through the usual end of a sweep, and only then shows "Pause    ". That text comes
        // once, so it is not drawn again while the state stays the same.
        QCOMPARE(painted.painted, (Calls{"PauseSWP ", "Calc     ", "Hold     ", "Pause    "}));
        QCOMPARE(painted.painted.back(), std::string("Pause    "));
        QCOMPARE(rig.pane(1).text(), QStringLiteral("Pause    "));

        // A single sweep with a hold time counts down on the second timer.
        rig.state().liveDocument->sweep.holdTime = 3;
        rig.sweepBar().Button(124)->click(); // run again
        rig.sweepBar().Button(123)->click(); // S Swp
        // Drops whatever the two clicks painted, leaving only the countdown.
        painted.painted.clear();
        frame.OnSecondTimer();
        frame.OnSecondTimer();
        // The hold time of 3 is lowered before it is shown, so the first second shows 2 and the
        // next shows 1.
        QCOMPARE(painted.painted, (Calls{"SS     2", "SS     1"}));
    }

    void paneTextsAreKeptAndShownAtOnce() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.frame()));
        apptest::PaintRecorder painted(rig.pane(3));
        rig.frame().SetPaneText(display::CursorPane::Cursor1Value, "dT 1.000 mS");
        QCOMPARE(painted.painted, Calls{"dT 1.000 mS"});
        // The cursor panes come after the prompt and status panes: Cursor1Value is entry 1 of
        // paneTexts but pane 1 + 2 = 3 of the bar.
        QCOMPARE(rig.frame().paneTexts[1], std::string("dT 1.000 mS"));
        // A text longer than the pane's buffer is cut, and a value outside the panes is ignored.
        rig.frame().SetPaneText(display::CursorPane::Cursor2Value, std::string(40, 'x'));
        QCOMPARE(rig.pane(5).text().size(), qsizetype{23});
        // The values 4 and -1 are the nearest ones outside the four cursor panes. Taken as they
        // are, they would index outside paneTexts, so SetPaneText has to check both ends.
        rig.frame().SetPaneText(static_cast<display::CursorPane>(4), "nowhere");
        rig.frame().SetPaneText(static_cast<display::CursorPane>(-1), "nowhere");
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Ready"));
    }

    void spectrumDisplayNeedsADocumentWindow() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        core::CQuivexDoc* live = rig.state().liveDocument;
        rig.frame().OnCommand(app::cmd::kSpectrumDisplay);
        QVERIFY(rig.messages.shown.empty());
        const auto windows = rig.frame().WindowsOf(*live);
        QCOMPARE(windows.size(), std::size_t{2});
        // Both windows show the same document, so the template is what tells the spectrum window
        // from the scope window. The addresses are compared because it must be the application's
        // own template object.
        QCOMPARE(&windows.back()->documentTemplate(), rig.app->SpectrumTemplate());
        QCOMPARE(windows.back()->windowTitle(), QStringLiteral("Live:2"));

        rig.frame().CloseAllDocuments();
        rig.frame().OnCommand(app::cmd::kSpectrumDisplay);
        QCOMPARE(rig.messages.shown, Calls{"Command failed."});
    }

    void saveKeyNeverWritesADocument() {
        // The reader is declared before the rig because the application keeps a pointer to it;
        // locals are destroyed in reverse order, so the reader outlives the application.
        FakeLogReader reader;
        apptest::AppRig rig(nullptr, &reader);
        QVERIFY(rig.Start());
        const QString logPath = rig.dir.filePath("run.003");
        const QByteArray logBytes("SWP0,   2,   1000, logged sweep\r\n");
        {
            QFile file(logPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(logBytes);
        }
        // The log document now has the focus, which is the case where a save key acting on the
        // focused document would overwrite the log.
        QVERIFY(rig.app->OpenDocumentFile(logPath.toStdString()));
        const QString cfgPath = rig.dir.filePath("oscope.cfg");
        rig.state().configFileName = cfgPath.toStdString();

        rig.frame().show();
        rig.frame().activateWindow();
        // Key shortcuts work only in the active window, so the key press has to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&rig.frame()));
        QTest::keyClick(&rig.frame(), Qt::Key_S, Qt::ControlModifier);

        QCOMPARE(ReadAll(logPath), logBytes);
        QStringList files = QDir(rig.dir.path()).entryList(QDir::Files);
        // The settings file shares the folder, and QSettings decides when it is written, so it may
        // or may not be there yet.
        files.removeAll("settings.ini");
        // The key saves the configuration, as Save CFG does.
        QCOMPARE(ReadAll(cfgPath).count('\n'), 31);
        // QDir lists by name, so the expected order is alphabetical. The whole list is compared to
        // catch a document saved under some new name as well.
        QCOMPARE(files, (QStringList{"oscope.cfg", "run.003"}));
    }

    void openKeyOpensALogDocumentNotAConfiguration() {
        FakeLogReader reader;
        apptest::AppRig rig(nullptr, &reader);
        QVERIFY(rig.Start());
        // The answer is queued first, because the scripted prompt replies from its list while the
        // key press is being handled.
        rig.files.answers.push_back(rig.dir.filePath("sweep.000").toStdString());
        rig.frame().show();
        rig.frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.frame()));
        QTest::keyClick(&rig.frame(), Qt::Key_O, Qt::ControlModifier);

        QCOMPARE(rig.files.requests.size(), std::size_t{1});
        QCOMPARE(rig.files.requests[0].title, std::string("Open"));
        QVERIFY(rig.files.requests[0].mustExist);
        QCOMPARE(rig.files.requests[0].filters.at(0).displayName, std::string("All Files (*.*)"));
        QCOMPARE(rig.frame().Documents().size(), std::size_t{2});
        core::CQuivexDoc* log = rig.state().activeDocument;
        QVERIFY(log != rig.state().liveDocument);
        QCOMPARE(log->sweep.recordLength, 1000);
        QCOMPARE(log->Title(), std::string("sweep.000"));
        // Opening it again only brings its window to the front; a bad file leaves nothing.
        QVERIFY(rig.app->OpenDocumentFile(rig.dir.filePath("sweep.000").toStdString()));
        QVERIFY(!rig.app->OpenDocumentFile(rig.dir.filePath("bad.000").toStdString()));
        QCOMPARE(rig.frame().Documents().size(), std::size_t{2});
        // Opening the same file twice gives one recent entry, and the file that failed to load
        // gives none.
        QCOMPARE(rig.app->recentFiles().Entries().size(), qsizetype{1});
    }

    // File New after the live window was closed: the new live document's settings reach the
    // digitiser, as at start-up. A further New is not live and sends nothing.
    void fileNewPutsTheNewLiveDocumentsSettingsInForce() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // This moves the old live document away from its default, so set_vport(0,0) in the list
        // below shows that the new document sends its own settings and not those left by the old
        // one.
        apptest::AppRig::Choose(*rig.channelBar().Combo(app::cmd::kCh1Vdiv), 3); // 1 V/Div
        QCOMPARE(rig.driver.calls.back(), std::string("set_vport(0,3)"));
        rig.frame().CloseDocument(*rig.state().liveDocument);
        QVERIFY(rig.state().liveDocument == nullptr);
        rig.driver.calls.clear();

        rig.frame().OnCommand(app::cmd::kFileNew);
        QVERIFY(rig.state().liveDocument != nullptr);
        // The calls are compared whole, in order and with their repeats: set_trig comes three
        // times, set_sweep and set_chans twice each. Merging repeats or changing the order of the
        // setting operations fails here even if the digitiser ends up with the same settings.
        const Calls expected{"set_count(500)",  "set_sweep(12)",   "set_trig(0,0,0)",
                             "set_trig(0,0,0)", "set_trig(0,0,0)", "set_sweep(12)",
                             "set_vport(0,0)",  "set_chans(3)",    "set_acdc(0,0)",
                             "set_vport(1,0)",  "set_chans(3)",    "set_acdc(1,0)"};
        QCOMPARE(rig.driver.calls, expected);

        rig.driver.calls.clear();
        rig.frame().OnCommand(app::cmd::kFileNew);
        QCOMPARE(rig.frame().Documents().size(), std::size_t{2});
        QCOMPARE(rig.driver.calls, Calls{});
    }

    void reopeningAClosedLogOpensItAgain() {
        FakeLogReader reader;
        apptest::AppRig rig(nullptr, &reader);
        QVERIFY(rig.Start());
        const std::string first = rig.dir.filePath("first.000").toStdString();
        const std::string second = rig.dir.filePath("second.000").toStdString();
        // The folder must exist for the path "sub/../second.000" further down to lead to a real
        // file.
        QVERIFY(QDir(rig.dir.path()).mkdir("sub"));
        for (const std::string& name : {first, second}) {
            QFile file(QString::fromStdString(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(rig.app->OpenDocumentFile(first));
        // The newest document is last in the list, so this closes the log and leaves the live
        // document open.
        rig.frame().CloseDocument(*rig.frame().Documents().back());
        // The next document may well take the closed one's memory.
        QVERIFY(rig.app->OpenDocumentFile(second));
        // If the closed log were still remembered by its address, the second log could be taken
        // for it and merely brought forward. Three documents, the live one and both logs, show
        // that the first was really read again.
        QVERIFY(rig.app->OpenDocumentFile(first));
        const std::vector<framework::Document*> open = rig.frame().Documents();
        QCOMPARE(open.size(), std::size_t{3});
        QCOMPARE(open.back()->PathName(), first);
        QCOMPARE(rig.frame().ActiveDocumentWindow()->document().PathName(), first);
        // A path written another way names the same open document.
        QVERIFY(rig.app->OpenDocumentFile(rig.dir.filePath("sub/../second.000").toStdString()));
        QCOMPARE(rig.frame().Documents().size(), std::size_t{3});
        // The document keeps the path it was first opened with, not the longer spelling used just
        // now.
        QCOMPARE(rig.frame().ActiveDocumentWindow()->document().PathName(), second);
    }

    void menusSwitchWithTheDocumentsAndShowPrompts() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        QMenuBar* bar = rig.frame().menuBar();
        QStringList titles;
        for (QAction* a : bar->actions()) {
            titles << a->text();
        }
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "Se&tup", "&Log", "&Spectrum",
                                      "&Window", "&Help"}));
        QMenu* file = bar->actions().at(0)->menu();
        QCOMPARE(MenuTexts(*file),
                 (std::vector<QString>{"&New\tCtrl+N", "&Close", "&Open CFG ...",
                                       "&Save CFG\tCtrl+S", "Save  CFG &As...", "&Export...",
                                       "&Print...\tCtrl+P", "P&rint Setup...", "E&xit"}));

        QAction* channel1 = rig.frame().MenuAction(app::cmd::kSetupChannel1);
        QVERIFY(channel1 != nullptr);
        channel1->hover();
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Setup Channel 1 Parameters"));
        rig.frame().MenuAction(app::cmd::kSpectrumDisplay)->hover();
        // An item without a prompt empties the pane; otherwise the prompt of the item hovered
        // before would seem to belong to this one.
        QCOMPARE(rig.pane(0).text(), QString());

        rig.frame().CloseAllDocuments();
        titles.clear();
        for (QAction* a : bar->actions()) {
            titles << a->text();
        }
        QCOMPARE(titles, (QStringList{"&File", "&View", "&Help"}));
        // Closing the last document changes the menu bar, so the File menu is fetched again
        // instead of using the pointer taken above.
        QCOMPARE(MenuTexts(*bar->actions().at(0)->menu()),
                 (std::vector<QString>{"&New\tCtrl+N", "&Open...\tCtrl+O", "P&rint Setup...",
                                       "Recent File", "E&xit"}));
        rig.frame().MenuAction(app::cmd::kFileOpen)->hover();
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Open an existing Configuration"));
    }

    void windowCommandsAndClose() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        core::CQuivexDoc* live = rig.state().liveDocument;
        rig.frame().OnCommand(app::cmd::kNewWindow);
        QCOMPARE(rig.frame().WindowsOf(*live).size(), std::size_t{2});
        QCOMPARE(rig.frame().windowTitle(), QStringLiteral("QUIVEX Windows Application - Live:2"));
        rig.frame().OnCommand(app::cmd::kFileClose);
        // Closed windows are deleted through the event queue, so the deletions are run here before
        // the windows are counted.
        apptest::AppRig::Flush();
        QCOMPARE(rig.frame().WindowsOf(*live).size(), std::size_t{1});
        rig.frame().OnCommand(app::cmd::kFileClose);
        apptest::AppRig::Flush();
        // The live document went with its last window.
        QVERIFY(rig.state().liveDocument == nullptr);
        // The application notes that the live place is free, so the next new document will take
        // it.
        QCOMPARE(rig.state().nextDocumentIsLive, int16_t{1});
        QCOMPARE(rig.frame().barsDisabled, int16_t{1});
        // The timer can still fire without a live document; the step must do without one and show
        // the pause.
        rig.frame().OnAcquisitionTimer();
        QCOMPARE(rig.pane(1).text(), QStringLiteral("Pause    "));
    }

    void setupCommandsRunTheDialogs() {
        OkChannelDialogs dialogs;
        apptest::AppRig rig(&dialogs);
        QVERIFY(rig.Start());
        rig.driver.calls.clear();
        rig.frame().OnCommand(app::cmd::kSetupChannel2);
        // Only the value the dialog changed is sent, and channel 2 is number 1 for the driver. The
        // list on the channel bar must follow, or it would show an outdated step.
        QCOMPARE(rig.driver.calls, Calls{"set_vport(1,4)"});
        QCOMPARE(rig.channelBar().Combo(135)->currentIndex(), 4);
    }

    void helpIndexOpensTheDocumentBesideTheProgram() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().OnCommand(app::cmd::kHelpIndex);
        QCOMPARE(rig.help.opened.size(), std::size_t{1});
        // The path is built from the program's folder and not the current one, so help is found
        // wherever the program was started from.
        const QString expected =
            QDir(QCoreApplication::applicationDirPath()).filePath("QUIVEX.html");
        QCOMPARE(QString::fromStdString(rig.help.opened[0]), expected);
    }

    // Setup > Sweep View on the live window: the dialog opens on the view's expansion, and
    // what the user picks reaches the view only through OK.
    void sweepViewCommandSetsTheExpansionOfTheView_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expansion");
        QTest::newRow("X10 then OK") << true << 10;
        QTest::newRow("X10 then Cancel") << false << 1;
    }
    void sweepViewCommandSetsTheExpansionOfTheView() {
        QFETCH(bool, ok);
        QFETCH(int, expansion);
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        auto* view =
            dynamic_cast<display::CQuivexView*>(rig.frame().ActiveDocumentWindow()->view());
        QVERIFY(view != nullptr);
        // No list entry has index -1, so the comparison with 0 at the end also fails if the dialog
        // never came up.
        int shownEntry = -1;
        // OnCommand does not return until the dialog closes, so the user's part is queued
        // beforehand and runs from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<app::CSweepViewDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            framework::dialogs::DropDownList* list =
                dialog->List(app::CSweepViewDlg::kExpansionList);
            shownEntry = list->currentIndex();
            list->showPopup();
            QTRY_VERIFY(list->view()->isVisible());
            // The entry is picked in the open popup and confirmed with Return, as a user does it.
            // Row 3 is not the row shown at first, so the Cancel case has a real change to throw
            // away.
            list->view()->setCurrentIndex(list->model()->index(3, 0)); // "X10"
            QTest::keyClick(list->view(), Qt::Key_Return);
            QTRY_VERIFY(!list->view()->isVisible());
            QCoreApplication::processEvents(); // the list reports its closing from the loop
            dialog->Button(ok ? 1 : 2)->click();
        });
        rig.frame().OnCommand(app::cmd::kSweepView);
        QCOMPARE(shownEntry, 0); // "X1"
        QCOMPARE(view->Fields().expansion, expansion);
    }

    void logButtonWritesTheNextSweepToAFile() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        const QString previous = QDir::currentPath();
        // The default log name has no folder and is resolved against the current one, so the test
        // moves into its temporary folder and goes back before reading the file.
        QVERIFY(QDir::setCurrent(rig.dir.path()));
        rig.sweepBar().Button(145)->click();
        QVERIFY(rig.app->logSink()->LoggingOn());
        for (int i = 0; i < 4; ++i) {
            rig.frame().OnAcquisitionTimer(); // arm, read, read, complete
        }
        QDir::setCurrent(previous);
        const QByteArray record = ReadAll(rig.dir.filePath("log00000.000"));
        QCOMPARE(record.count('\n'), 518); // 18 header lines and 500 sample lines
        QVERIFY(record.startsWith("SWP0,   2,    500,"));
    }

    // A record that cannot be written is said in the message area, where the status modes of
    // the next steps do not reach it and a menu's prompts give it back, until one is written.
    void logFailureStaysInTheMessageAreaUntilARecordIsWritten() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        const std::string folder = rig.dir.filePath("logs").toStdString();
        // The answer has no extension; the log adds the sweep number, here ".000". The folder is
        // deliberately not created yet, so the first writes fail.
        rig.files.answers.push_back(folder + "/log00000");
        rig.frame().OnCommand(app::cmd::kLogSave);
        rig.sweepBar().Button(app::cmd::kLog)->click();
        for (int i = 0; i < 4; ++i) {
            rig.frame().OnAcquisitionTimer(); // arm, read, read, complete: the folder is missing
        }
        const QString said = rig.pane(0).text();
        // Only the start of the message is checked; the reason after the last colon is left open.
        QVERIFY2(said.startsWith(
                     QString::fromStdString("Log: cannot write " + folder + "/log00000.000: ")),
                 qPrintable(said));
        QCOMPARE(rig.pane(1).text(), QStringLiteral("Hold     "));
        for (int i = 0; i < 4; ++i) {
            rig.frame().OnAcquisitionTimer(); // the next sweep fails the same way
        }
        // The same text, file number included, shows that a failed write does not use up a number:
        // the retry still aims at log00000.000, which is also the file found once the folder
        // exists.
        QCOMPARE(rig.pane(0).text(), said);
        QCOMPARE(rig.pane(1).text(), QStringLiteral("Hold     "));
        QAction* channel1 = rig.frame().MenuAction(app::cmd::kSetupChannel1);
        channel1->hover();
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Setup Channel 1 Parameters"));
        auto* setup = qobject_cast<QMenu*>(channel1->parent()); // the menu closes
        QVERIFY(setup != nullptr);
        // The menu was never opened on screen, so its closing is signalled by hand. That is the
        // moment the prompt gives way to the waiting message.
        emit setup->aboutToHide();
        QCOMPARE(rig.pane(0).text(), said);

        // A record written while a menu is open leaves its prompt; the menu's end shows
        // "Ready" again.
        channel1->hover();
        // With the folder in place the next sweep's record can be written, which ends the failure.
        QVERIFY(QDir().mkdir(QString::fromStdString(folder)));
        for (int i = 0; i < 4; ++i) {
            rig.frame().OnAcquisitionTimer();
        }
        QVERIFY(QFileInfo::exists(QString::fromStdString(folder + "/log00000.000")));
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Setup Channel 1 Parameters"));
        emit setup->aboutToHide();
        QCOMPARE(rig.pane(0).text(), QStringLiteral("Ready"));
    }
};

// Supplies main with the QApplication that widgets need and runs the slots, each _data slot
// feeding the test of the same name. The .moc file is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(AppFrameTest)
#include "app_frame_test.moc"
