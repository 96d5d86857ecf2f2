/*
 * Exercises the Sweep Setup dialog, which mixes two kinds of control. Edits, lists, the ERASE box
 * and the location buttons work on the dialog's own values, which a caller sets before show() and
 * reads after OK. Run/Pause and Single Sweep act on the shared run state at once, so Cancel does
 * not undo a pause. The location is tied to a document's record length, so tests that need another
 * limit set that length on the document before opening. Validation messages go to a recorder,
 * where they are compared with the expected text.
 */
#include "app/dialogs/sweep_setup_dlg.h"
#include "setup_dialog_fixture.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using app::CSweepSetupDlg;
using dialogstest::Entries;

namespace {
// A rig and a dialog over it, filled as the setup command fills it.
struct Fixture : dialogstest::SetupDialogFixture<CSweepSetupDlg> {
    // The values are valid together, so accept() succeeds unless a test spoils one. Location 0 is
    // the only one the arrow buttons allow for the document's default 500 samples, and rate index
    // 12 is the " 10.0 mS" entry once the dialog is open.
    Fixture()
        : SetupDialogFixture(
              [](coretest::Rig& r) { return CSweepSetupDlg(r.state, r.ops, r.cycle); }) {
        dialog.m_recordLength = 500;
        dialog.m_triggerLevel = 10;
        dialog.m_delay = 0.25f;
        dialog.m_holdTime = 30;
        dialog.m_erase = 1;
        dialog.m_location = 0;
        dialog.m_triggerSource = 2;
        dialog.m_triggerMode = 1;
        dialog.m_rateIndex = 12;
    }
};
} // namespace

class SweepSetupDlgTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data() {
        dialogstest::SetupLayoutStart();
        const auto row = dialogstest::LayoutRow;
        row("Sweep Rate", -1, "Sweep Rate", {6, 5, 41, 8});
        // Only position and width are compared for the three lists; the heights 225, 56 and 40
        // belong to the opened lists.
        row("rate list", 101, "", {3, 18, 67, 225});
        row("Sweep Size", -1, "Sweep Size", {84, 6, 38, 8});
        row("record edit", 120, "", {83, 18, 31, 13});
        row("Trg Mode", -1, "Trg Mode", {5, 46, 30, 8});
        row("mode list", 112, "", {5, 55, 58, 56});
        row("Trg Source", -1, "Trg Source", {73, 46, 38, 8});
        row("source list", 113, "", {70, 55, 37, 40});
        row("Trg Level", -1, "Trg Level", {119, 46, 30, 8});
        row("level edit", 110, "", {115, 55, 40, 13});
        row("Sweep Delay", -1, "Sweep Delay", {6, 75, 45, 8});
        row("delay edit", 111, "", {6, 86, 40, 13});
        row("Single Sweep", 123, "Single Sweep", {67, 85, 50, 14});
        row("Run/Pause", 124, "Run/Pause", {126, 85, 50, 14});
        row("Hold Time", -1, "Hold Time", {5, 101, 41, 8});
        row("hold edit", 117, "", {6, 111, 40, 13});
        row("ERASE", 136, "ERASE", {52, 112, 35, 10});
        row("Loc", -1, "Loc", {99, 113, 15, 8});
        row("location edit", 140, "", {116, 111, 18, 12});
        // The ids do not follow the order on screen: from left to right the arrows are 142, 138,
        // 139, 141.
        row("<<-", 142, "<<-", {136, 111, 15, 12});
        row("<-", 138, "<-", {152, 111, 10, 12});
        row("->", 139, "->", {163, 111, 10, 12});
        row("->>", 141, "->>", {174, 111, 15, 12});
    }
    void layout() {
        Fixture f;
        dialogstest::CheckControl(f.dialog);
    }

    void listsShowTheirEntriesWhole() {
        Fixture f;
        dialogstest::CheckOpenListsShowTheirEntries(f);
    }

    void templateShape() {
        Fixture f;
        QCOMPARE(f.dialog.windowTitle(), "Sweep Setup");
        QCOMPARE(f.dialog.size(), f.dialog.Units().ToPixels(QSize(195, 127)));
        // The location cannot be typed; the arrow buttons change it, which is why other tests set
        // m_location before opening.
        QVERIFY(f.dialog.Edit(140)->isReadOnly());
        QCOMPARE(Entries(f.dialog.List(112)), QStringList({"None", "Rising Edge", "Falling Edge"}));
        QCOMPARE(Entries(f.dialog.List(113)), QStringList({"CH 1", "CH 2", "EXT"}));
        QCOMPARE(f.dialog.List(101)->count(), 20);
        QCOMPARE(f.dialog.List(101)->itemText(19), "50 uSec/Div");
    }

    void openingShowsTheMembersAndTheDeviceRates() {
        Fixture f;
        f.dialog.show();
        QCOMPARE(f.dialog.Edit(120)->text(), "500");
        QCOMPARE(f.dialog.Edit(110)->text(), "10");
        QCOMPARE(f.dialog.Edit(111)->text(), "0.25");
        QCOMPARE(f.dialog.Edit(117)->text(), "30");
        QCOMPARE(f.dialog.Edit(140)->text(), "0");
        QVERIFY(f.dialog.Button(136)->isChecked());
        const QStringList rates = Entries(f.dialog.List(101));
        QCOMPARE(rates.size(), 20);
        QCOMPARE(rates.front(), "100.0 S");
        QCOMPARE(rates[12], " 10.0 mS");
        QCOMPARE(rates.back(), " 50.0 uS");
        QCOMPARE(f.dialog.List(101)->currentIndex(), 12);
        QCOMPARE(f.dialog.List(112)->currentIndex(), 1);
        QCOMPARE(f.dialog.List(113)->currentIndex(), 2);
        QCOMPARE(f.dialog.focusWidget(), f.dialog.Control(1));
        f.dialog.reject();
    }

    void okReturnsWhatTheUserChose() {
        Fixture f;
        f.dialog.show();
        f.dialog.List(101)->setCurrentIndex(3);
        f.dialog.List(112)->setCurrentIndex(2);
        f.dialog.List(113)->setCurrentIndex(0);
        // The four typed numbers each sit on a limit, the level on its lower one and the others on
        // their upper ones, and must be accepted.
        f.dialog.Edit(120)->setText("32767");
        f.dialog.Edit(110)->setText("-100");
        f.dialog.Edit(111)->setText("13.1");
        f.dialog.Edit(117)->setText("65530");
        // A click toggles the box, which the fixture opened checked, so m_erase goes from 1 to 0.
        f.dialog.Button(136)->click();
        f.dialog.accept();
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.dialog.m_rateIndex, int16_t{3});
        QCOMPARE(f.dialog.m_triggerMode, int16_t{2});
        QCOMPARE(f.dialog.m_triggerSource, int16_t{0});
        QCOMPARE(f.dialog.m_recordLength, 32767);
        QCOMPARE(f.dialog.m_triggerLevel, -100);
        QCOMPARE(f.dialog.m_delay, 13.1f);
        QCOMPARE(f.dialog.m_holdTime, 65530u);
        QCOMPARE(f.dialog.m_erase, 0);
    }

    void validation_data() {
        dialogstest::ValidationColumns();
        const QString size = "Please enter an integer between 500 and 32767.";
        const QString level = "Please enter an integer between -100 and 100.";
        const QString delay = "Please enter a number between 0 and 13.1.";
        const QString hold = "Please enter an integer between 0 and 65530.";
        QTest::newRow("size 499") << 120 << "499" << size;
        QTest::newRow("size 500") << 120 << "500"
                                  << "";
        QTest::newRow("size 32767") << 120 << "32767"
                                    << "";
        QTest::newRow("size 32768") << 120 << "32768" << size;
        // 1e3 would be 1000 and in range, but an integer edit does not take exponent form. The
        // form is checked first, so the message is not about the range.
        QTest::newRow("size in exponent form") << 120 << "1e3"
                                               << "Please enter an integer.";
        QTest::newRow("level 100") << 110 << "100"
                                   << "";
        QTest::newRow("level -101") << 110 << "-101" << level;
        QTest::newRow("level 13.1") << 110 << "13.1"
                                    << "Please enter an integer.";
        // The nearest float to 13.1 is about 13.1000004, a little above the decimal value. The row
        // passes only if text and limit are compared in the same precision; a float against a
        // double limit would refuse it.
        QTest::newRow("delay 13.1") << 111 << "13.1"
                                    << "";
        QTest::newRow("delay 13.2") << 111 << "13.2" << delay;
        QTest::newRow("delay negative") << 111 << "-0.5" << delay;
        QTest::newRow("delay word") << 111 << "soon"
                                    << "Please enter a number.";
        QTest::newRow("hold 13.1") << 117 << "13.1"
                                   << "Please enter an integer.";
        QTest::newRow("hold 65531") << 117 << "65531" << hold;
        // A minus sign is read as part of an integer although m_holdTime is unsigned, so -1 has to
        // bring the range message instead of wrapping to a large count.
        QTest::newRow("hold negative") << 117 << "-1" << hold;
    }
    void validation() {
        QFETCH(int, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
        f.dialog.List(112)->setCurrentIndex(0);
        f.dialog.Edit(edit)->setText(text);
        f.dialog.accept();
        QCOMPARE(f.dialog.m_triggerMode, int16_t{0}); // read before the checks
        f.CheckValidation(edit, text, message);
    }

    // The location buttons show their whole texts.
    void locationButtonTextsFit() {
        Fixture f;
        f.dialog.show();
        for (const int id : {142, 138, 139, 141}) {
            QAbstractButton* button = f.dialog.Button(id);
            QStyleOptionButton option;
            // initFrom copies the button's state, rectangle and font metrics but not its text,
            // which is set by hand. The contents rectangle leaves out the frame, so it is the room
            // the text really has.
            option.initFrom(button);
            option.text = button->text();
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed <= contents.width(), qPrintable(button->text()));
        }
    }

    // The buttons stop at 0 and at a limit set by the record length; the rows fit (record - 500) /
    // 50, which gives 0 for 500 samples, 10 for 1000 and 30 for 2000. Single arrows move by 1 and
    // reach the limit. Double arrows move by 10 or not at all, and ->> does not take a step that
    // lands on the limit: from 20 it would reach 30 and stays, from 19 it goes to 29.
    void locationButtons_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("location");
        for (const int button : {142, 138, 139, 141}) {
            QTest::addRow("record 500, button %d", button) << 500 << 0 << button << 3 << 0;
        }
        QTest::newRow("1000: -> stops at 10") << 1000 << 0 << 139 << 15 << 10;
        QTest::newRow("1000: ->> at 0 does nothing") << 1000 << 0 << 141 << 1 << 0;
        QTest::newRow("2000: ->> stops at 20") << 2000 << 0 << 141 << 5 << 20;
        QTest::newRow("2000: ->> from 19") << 2000 << 19 << 141 << 1 << 29;
        QTest::newRow("<- stops at 0") << 1000 << 3 << 138 << 5 << 0;
        QTest::newRow("<<- from 10") << 1000 << 10 << 142 << 1 << 0;
        QTest::newRow("<<- at 9 does nothing") << 1000 << 9 << 142 << 1 << 9;
    }
    void locationButtons() {
        QFETCH(int, record);
        QFETCH(int, start);
        QFETCH(int, button);
        QFETCH(int, clicks);
        QFETCH(int, location);
        Fixture f;
        // Set on the live document before show(), since the buttons take their limit from the
        // document and not from m_recordLength, which stays 500 here.
        f.rig.live->sweep.recordLength = record;
        f.dialog.m_location = start;
        f.dialog.show();
        for (int i = 0; i < clicks; ++i) {
            f.dialog.Button(button)->click();
        }
        QCOMPARE(f.dialog.m_location, location);
        QCOMPARE(f.dialog.Edit(140)->text(), QString::number(location));
        // The buttons move only the dialog's value.
        QCOMPARE(f.rig.live->sweep.location, int16_t{0});
        f.dialog.accept();
        QCOMPARE(f.dialog.m_location, location);
    }

    // A log's record may be longer than any the digitiser takes: its location is checked
    // against its own record; the live document's against the fixed range.
    void locationRangeIsTheDocumentsOwn_data() {
        QTest::addColumn<bool>("log");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("message");
        // 645 is (32766 - 500) / 50 = 645.32 rounded down, and 500 samples leave only 0. The live
        // rows take -320 to 320 whatever the record holds: the same sum would give 317 for 16384,
        // yet 320 passes.
        QTest::newRow("log of 32766 at 645") << true << 32766 << 645 << "";
        QTest::newRow("log of 32766 at 646")
            << true << 32766 << 646 << "Please enter an integer between 0 and 645.";
        QTest::newRow("log of 500 at 1")
            << true << 500 << 1 << "Please enter an integer between 0 and 0.";
        QTest::newRow("live at 320") << false << 16384 << 320 << "";
        QTest::newRow("live at 321")
            << false << 16384 << 321 << "Please enter an integer between -320 and 320.";
    }
    void locationRangeIsTheDocumentsOwn() {
        QFETCH(bool, log);
        QFETCH(int, record);
        QFETCH(int, location);
        QFETCH(QString, message);
        coretest::Rig rig;
        // Owned here, outside the branch, because the state is given only a raw pointer to the
        // document, which has to stay valid while the dialog is in use.
        std::unique_ptr<core::CQuivexDoc> logDocument;
        core::CQuivexDoc* document = rig.live.get();
        if (log) {
            logDocument = rig.NewDocument();
            QVERIFY(logDocument.get() != rig.state.liveDocument);
            document = logDocument.get();
            rig.state.activeDocument = document;
        }
        document->sweep.recordLength = record;
        dialogstest::RecordingMessages messages;
        CSweepSetupDlg dialog(rig.state, rig.ops, rig.cycle);
        dialog.SetMessagePresenter(messages);
        // A valid size, so that a refusal comes from the location and not from the size check.
        dialog.m_recordLength = 500;
        dialog.m_location = location;
        dialog.show();
        dialog.accept();
        QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
        // A refused dialog is still open and its result is still 0, which is also the value of
        // QDialog::Rejected; the reject() below then closes it.
        QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : 0);
        dialog.reject();
    }

    void typedSweepSizeDoesNotMoveTheLocationLimit() {
        Fixture f;
        f.dialog.show();
        // 5000 samples would allow a location of 90, but the limit comes from the document, so ->
        // still cannot leave 0.
        f.dialog.Edit(120)->setText("5000");
        f.dialog.Button(139)->click();
        QCOMPARE(f.dialog.m_location, 0); // still the document's 500 samples
        f.dialog.reject();
    }

    void runPauseActsAtOnceAndStaysAfterCancel() {
        Fixture f;
        f.dialog.show();
        QCOMPARE(f.rig.state.runState, uint16_t{0});
        f.dialog.Button(124)->click();
        QCOMPARE(f.rig.state.runState, core::RS_PAUSE);
        QVERIFY(f.dialog.isVisible());
        f.dialog.Button(124)->click();
        QCOMPARE(f.rig.state.runState, uint16_t{0});
        // The third click pauses again, so that Cancel meets a changed run state and has to leave
        // it as it is.
        f.dialog.Button(124)->click();
        f.dialog.reject();
        QCOMPARE(f.rig.state.runState, core::RS_PAUSE);
    }

    void singleSweepActsAtOnce() {
        Fixture f;
        // The count must come from the live document's hold time, 90, and not from the dialog's
        // m_holdTime, which is 30.
        f.rig.live->sweep.holdTime = 90;
        f.rig.state.runState = core::RS_STOPPED;
        f.dialog.show();
        f.dialog.Button(123)->click();
        QCOMPARE(f.rig.state.runState, core::RS_SINGLE);
        QCOMPARE(f.rig.state.holdCount, 90u);
        f.dialog.reject();
    }

    void singleSweepDoesNothingWithoutALiveDocument() {
        Fixture f;
        // With no live document there is nothing to sweep, so the click must leave RS_STOPPED in
        // place instead of switching to RS_SINGLE.
        f.rig.state.liveDocument = nullptr;
        f.rig.state.runState = core::RS_STOPPED;
        f.dialog.show();
        f.dialog.Button(123)->click();
        QCOMPARE(f.rig.state.runState, core::RS_STOPPED);
        f.dialog.reject();
    }
};

QTEST_MAIN(SweepSetupDlgTest)
#include "sweep_setup_dlg_test.moc"
