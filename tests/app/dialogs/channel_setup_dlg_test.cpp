/*
 * Checks the Channel Setup dialog as built from its template, once shown, and after it closes by
 * OK or Cancel. A test puts values in the public members, calls show(), which carries them into
 * the controls, then acts on the controls by id and reads the members back. Validation messages go
 * to a recorder, so a refused accept() can be compared with the expected text. Table-driven tests
 * build a new fixture for each row, so rows do not influence one another.
 */
#include "app/dialogs/channel_setup_dlg.h"
#include "setup_dialog_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

using app::CChannelSetupDlg;
using dialogstest::Entries;

namespace {
// A rig and a dialog over it, filled as the setup command fills it for channel 2.
struct Fixture : dialogstest::SetupDialogFixture<CChannelSetupDlg> {
    // The members are set before show(), because opening is what carries them into the controls.
    // The indices count from 0: m_probeIndex 1 is X10 and m_mode 2 is the Invert button, so a test
    // that expects a change has to pick other values.
    Fixture()
        : SetupDialogFixture([](coretest::Rig& r) { return CChannelSetupDlg(r.ops, &r.bars); }) {
        dialog.m_channel = 2;
        dialog.m_position = -20;
        dialog.m_offset = 1.5f;
        dialog.m_coupling = 1;
        dialog.m_mode = 2;
        dialog.m_vdivIndex = 3;
        dialog.m_probeIndex = 1;
    }
};
} // namespace

// Qt Test runs the private slots as test cases; a slot whose name ends in _data builds the table
// for the slot of the same name, which then runs once per row.
class ChannelSetupDlgTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data() {
        dialogstest::SetupLayoutStart();
        const auto row = dialogstest::LayoutRow;
        // Rows with id -1 are found by their label text, so two labels with the same text could
        // not be told apart here.
        row("Channel Select", -1, "Channel Select", {4, 4, 50, 8});
        row("channel edit", 117, "", {8, 16, 40, 13});
        row("Vert. Sensitivity", -1, "Vert. Sensitivity", {73, 4, 50, 8});
        row("V/div list", 112, "", {54, 13, 64, 86});
        row("AC", 1002, "AC", {4, 32, 21, 10});
        row("DC", 1003, "DC", {26, 32, 24, 10});
        row("Input Mode", -1, "Input Mode", {57, 33, 38, 8});
        row("Channel Mode", -1, "Channel Mode", {6, 46, 53, 8});
        row("OFF", 1004, "OFF", {16, 54, 35, 10});
        row("ON", 1005, "ON", {55, 54, 35, 10});
        row("Invert", 1006, "Invert", {94, 54, 35, 10});
        row("ADD", 1007, "ADD", {133, 54, 35, 10});
        row("Probe X", -1, "Probe X", {16, 64, 36, 8});
        row("probe list", 118, "", {10, 75, 48, 65});
        row("Vertical Pos.", -1, "Vertical Pos.", {72, 64, 40, 8});
        row("position edit", 110, "", {72, 76, 40, 13});
        row("Offset Volt.", -1, "Offset Volt.", {132, 64, 37, 8});
        row("offset edit", 111, "", {131, 76, 40, 13});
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
        QCOMPARE(f.dialog.windowTitle(), "Channel Setup");
        QCOMPARE(f.dialog.size(), f.dialog.Units().ToPixels(QSize(187, 96)));
        QVERIFY(!f.dialog.Control(117)->isEnabled());
        QCOMPARE(Entries(f.dialog.List(118)),
                 QStringList({"X1", "X10", "X20", "X100", "X200", "X1000"}));
        // Before opening the V/div list holds the template's labels.
        QCOMPARE(f.dialog.List(112)->count(), 8);
        QCOMPARE(f.dialog.List(112)->itemText(0), "10  V/Div");
    }

    void openingShowsTheMembersAndTheDeviceLabels() {
        Fixture f;
        f.dialog.show();
        QCOMPARE(f.dialog.Edit(117)->text(), "2");
        QCOMPARE(f.dialog.Edit(110)->text(), "-20");
        QCOMPARE(f.dialog.Edit(111)->text(), "1.5");
        QVERIFY(f.dialog.Button(1003)->isChecked());
        QVERIFY(!f.dialog.Button(1002)->isChecked());
        QVERIFY(f.dialog.Button(1006)->isChecked());
        // Opening replaces the template's labels, such as "10  V/Div", with the device's. The list
        // keeps its eight entries, so index 3 now selects "    3 V FS".
        QCOMPARE(Entries(f.dialog.List(112)),
                 QStringList({"   30 V FS", "   15 V FS", "    6 V FS", "    3 V FS", "    1 V FS",
                              "  600 mV FS", "  300 mV FS", "  150 mV FS"}));
        QCOMPARE(f.dialog.List(112)->currentIndex(), 3);
        QCOMPARE(f.dialog.List(118)->currentIndex(), 1);
        QCOMPARE(f.dialog.focusWidget(), f.dialog.Control(1)); // the first control
        f.dialog.reject();
    }

    void okReturnsWhatTheUserChose() {
        Fixture f;
        f.dialog.show();
        f.dialog.Button(1002)->click();
        f.dialog.Button(1004)->click();
        f.dialog.List(112)->setCurrentIndex(7);
        f.dialog.List(118)->setCurrentIndex(5);
        // Both numbers sit on a limit, 100 for the position and -100000 for the offset, so the
        // ranges must include their ends.
        f.dialog.Edit(110)->setText("100");
        f.dialog.Edit(111)->setText("-100000");
        QTest::mouseClick(f.dialog.Control(1), Qt::LeftButton);
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.dialog.m_coupling, 0);
        QCOMPARE(f.dialog.m_mode, 0);
        QCOMPARE(f.dialog.m_vdivIndex, 7);
        QCOMPARE(f.dialog.m_probeIndex, 5);
        QCOMPARE(f.dialog.m_position, 100);
        QCOMPARE(f.dialog.m_offset, -100000.0f);
        QCOMPARE(f.dialog.m_channel, 2);
    }

    // In this table the member value is the distance from the first button of its group: ADD is
    // 1007 - 1004 = 3, DC is 1003 - 1002 = 1. The other group keeps the fixture's value, so the AC
    // row expects mode 2. The DC and Invert rows click a button that is already checked and expect
    // no change.
    void radioClicksSetTheMembersAtOnce_data() {
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("coupling");
        QTest::addColumn<int>("mode");
        QTest::newRow("AC") << 1002 << 0 << 2;
        QTest::newRow("DC") << 1003 << 1 << 2;
        QTest::newRow("OFF") << 1004 << 1 << 0;
        QTest::newRow("ON") << 1005 << 1 << 1;
        QTest::newRow("Invert") << 1006 << 1 << 2;
        QTest::newRow("ADD") << 1007 << 1 << 3;
    }
    void radioClicksSetTheMembersAtOnce() {
        QFETCH(int, radio);
        QFETCH(int, coupling);
        QFETCH(int, mode);
        Fixture f;
        f.dialog.show();
        f.dialog.Button(radio)->click();
        // Compared before the dialog closes, so a changed value can only come from the click, not
        // from accept().
        QCOMPARE(f.dialog.m_coupling, coupling);
        QCOMPARE(f.dialog.m_mode, mode);
        f.dialog.reject();
    }

    void validation_data() {
        dialogstest::ValidationColumns();
        const QString offsetRange = "Please enter a number between -100000 and 100000.";
        const QString positionRange = "Please enter an integer between -100 and 100.";
        QTest::newRow("offset at the limit") << 111 << "100000"
                                             << "";
        // Half a unit over is refused, so the text must not be cut to a whole number before the
        // range check.
        QTest::newRow("offset just over") << 111 << "100000.5" << offsetRange;
        QTest::newRow("offset below") << 111 << "-100001" << offsetRange;
        QTest::newRow("offset exponent") << 111 << "1e5"
                                         << "";
        QTest::newRow("offset not a number") << 111 << "12V"
                                             << "Please enter a number.";
        QTest::newRow("offset empty") << 111 << ""
                                      << "Please enter a number.";
        QTest::newRow("position low edge") << 110 << "-100"
                                           << "";
        QTest::newRow("position over") << 110 << "101" << positionRange;
        // 1.5 lies inside -100 to 100, so the message is about the form of the text, not the
        // range.
        QTest::newRow("position fraction") << 110 << "1.5"
                                           << "Please enter an integer.";
    }
    void validation() {
        QFETCH(int, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
        f.dialog.List(118)->setCurrentIndex(4);
        f.dialog.Edit(edit)->setText(text);
        f.dialog.accept();
        // The list selections are read before the checks and stay either way.
        QCOMPARE(f.dialog.m_probeIndex, 4);
        f.CheckValidation(edit, text, message);
    }

    // Cancel fills the bar's combo 125 anew: one stale entry becomes 20 rate labels, while
    // selection 12 survives although the old list had no such entry. The unreadable offset text
    // brings no message because cancelling skips the checks. m_mode is not compared, since the
    // click on OFF writes it at once.
    void cancelRefreshesTheBarRateLabelsAndKeepsTheMembers() {
        Fixture f;
        coretest::RecordingCombo& rates = f.rig.bars.combos[125];
        rates.items = {"stale"};
        rates.selection = 12;
        f.dialog.show();
        f.dialog.Button(1004)->click();
        f.dialog.Edit(111)->setText("not a number");
        f.dialog.List(112)->setCurrentIndex(0);
        QTest::mouseClick(f.dialog.Control(2), Qt::LeftButton);
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(rates.items.size(), std::size_t{20});
        QCOMPARE(rates.items.front(), "100.0 S");
        QCOMPARE(rates.items.back(), " 50.0 uS");
        QCOMPARE(rates.selection, 12);
        QCOMPARE(f.dialog.m_offset, 1.5f);
        QCOMPARE(f.dialog.m_vdivIndex, 3);
    }

    // The bars pointer may be null; cancelling then has no combo to refresh and must still close
    // the dialog.
    void cancelWithoutBarsJustCloses() {
        coretest::Rig rig;
        CChannelSetupDlg dialog(rig.ops, nullptr);
        dialog.m_channel = 1;
        dialog.show();
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Index 9 lies past the six probe entries, so the list opens with no selection (-1). OK must
    // then leave the member alone instead of writing -1 over it.
    void anEmptyListSelectionKeepsTheCallersIndex() {
        Fixture f;
        f.dialog.m_probeIndex = 9; // outside the list
        f.dialog.show();
        QCOMPARE(f.dialog.List(118)->currentIndex(), -1);
        f.dialog.accept();
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.dialog.m_probeIndex, 9);
    }
};

QTEST_MAIN(ChannelSetupDlgTest)
#include "channel_setup_dlg_test.moc"
