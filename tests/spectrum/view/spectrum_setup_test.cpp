// The Spectrum Setup dialog itself: its controls and lists, the members it opens with, what
// clicks and closed lists do to them, OK and Cancel; and the rules that turn its members into
// settings.

#include "framework/dialogs/drop_down_list.h"
#include "spectrum/view/spectrum_setup.h"
#include "spectrum/view/spectrum_setup_dlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using framework::dialogs::DropDownList;
using spectrum::CSpectrumSetupDlg;
using spectrum::SpectrumSetupValues;

namespace {

// Picks an entry the way a user does: open the list, move to the entry, press Return.
void Pick(DropDownList* list, int entry) {
    // The popup must be open before an entry can be made current, and Return goes to the popup's
    // view because that is what closes the list with the choice taken.
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    list->view()->setCurrentIndex(list->model()->index(entry, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    // Delivers events still queued by the closing list, so that the caller can compare the
    // dialog's member straight away.
    QCoreApplication::processEvents();
}

// Reads the texts in index order, so comparing the result checks the order and number of entries
// as well as their wording.
QStringList Entries(const DropDownList* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->itemText(i);
    }
    return out;
}

void Open(CSpectrumSetupDlg& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// The three list choices differ from each other (2, 5 and 3), so a mixed-up list shows.
// averageModeValue is left at its default, which the runner test relies on after Cancel.
SpectrumSetupValues Preset() {
    SpectrumSetupValues v;
    v.dbChecked = 1;
    v.logChecked = 0;
    v.phaseChecked = 1;
    v.averageChoice = 1;
    v.sizeChoice = 2;
    v.windowChoice = 5;
    v.rangeChoice = 3;
    return v;
}

} // namespace

// Controls are found by number: lists 101, 112 and 118 hold size, window and range; checks 148,
// 149 and 151 hold dB, log and phase; radios 1002, 1003 and 150 are averaging choices 0, 1 and 2;
// buttons 1 and 2 are OK and Cancel. Each test builds its own dialog or values, so none depends on
// another having run.
class SpectrumSetupTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAndLists() {
        CSpectrumSetupDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Spectrum Setup"));
        QCOMPARE(dialog.size(), dialog.Units().ToPixels(QSize(200, 122)));
        // Six entries fit the doublings from 256 to 8192: 256, 512, 1024, 2048, 4096 and 8192.
        QCOMPARE(Entries(dialog.List(101)).size(), 6);
        QVERIFY(Entries(dialog.List(101)).first().startsWith("256"));
        QVERIFY(Entries(dialog.List(101)).last().startsWith("8192"));
        QCOMPARE(Entries(dialog.List(112)), QStringList({"None", "Hamming", "Hanning", "Triangle",
                                                         "Blackman", "Blackman-Harris"}));
        QCOMPARE(Entries(dialog.List(118)),
                 QStringList({"Auto", "140 dB", "120 dB", "100 dB", "80 dB", "70 dB", "60 dB",
                              "50 dB", "40 dB", "30 dB"}));
        for (const int id : {148, 149, 151}) {
            QVERIFY(qobject_cast<QCheckBox*>(dialog.Control(id)) != nullptr);
        }
        for (const int id : {1002, 1003, 150}) {
            QVERIFY(qobject_cast<QRadioButton*>(dialog.Control(id)) != nullptr);
        }
        QVERIFY(dialog.Button(1) != nullptr && dialog.Button(2) != nullptr);
        // Every control lies inside the dialog and clear of the others.
        const QRect inside(QPoint(0, 0), dialog.size());
        // Direct children only: the inner widgets of a list have geometry relative to the list,
        // not to the dialog.
        const auto controls = dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget* a : controls) {
            QVERIFY2(inside.contains(a->geometry()), qPrintable(a->objectName()));
            for (const QWidget* b : controls) {
                // The dialog is not shown here, so isVisible() would be false for every control;
                // isVisibleTo() tells which would appear with it. Hidden controls may overlap, but
                // must still lie inside.
                if (a != b && a->isVisibleTo(&dialog) && b->isVisibleTo(&dialog)) {
                    QVERIFY(!a->geometry().intersects(b->geometry()));
                }
            }
        }
    }

    void opensWithItsMembers() {
        CSpectrumSetupDlg dialog;
        // Assigning through the base replaces just the setup values and leaves the dialog's
        // widgets alone. It comes after construction and before showing, so the controls have to
        // take their state from the members as they stand on opening.
        static_cast<SpectrumSetupValues&>(dialog) = Preset();
        Open(dialog);
        QVERIFY(dialog.Button(148)->isChecked());
        QVERIFY(!dialog.Button(149)->isChecked());
        QVERIFY(dialog.Button(151)->isChecked());
        QVERIFY(!dialog.Button(1002)->isChecked());
        QVERIFY(dialog.Button(1003)->isChecked());
        QVERIFY(!dialog.Button(150)->isChecked());
        QCOMPARE(dialog.List(101)->currentIndex(), 2);
        QCOMPARE(dialog.List(112)->currentIndex(), 5);
        QCOMPARE(dialog.List(118)->currentIndex(), 3);
        dialog.reject();
    }

    // Clicks toggle the checks and pick the averaging choice; a list's choice is taken when
    // it closes; OK gives the averaging mode and ends with OK.
    void clicksListsAndOk() {
        CSpectrumSetupDlg dialog;
        static_cast<SpectrumSetupValues&>(dialog) = Preset();
        Open(dialog);
        QTest::mouseClick(dialog.Button(148), Qt::LeftButton);
        QCOMPARE(dialog.dbChecked, 0);
        QTest::mouseClick(dialog.Button(149), Qt::LeftButton);
        QCOMPARE(dialog.logChecked, 1);
        QTest::mouseClick(dialog.Button(150), Qt::LeftButton);
        QCOMPARE(dialog.averageChoice, 2);
        Pick(dialog.List(101), 5);
        QCOMPARE(dialog.sizeChoice, 5);
        Pick(dialog.List(112), 0);
        QCOMPARE(dialog.windowChoice, 0);
        Pick(dialog.List(118), 9);
        QCOMPARE(dialog.rangeChoice, int16_t{9});
        dialog.List(101)->setCurrentIndex(1); // set by the program, not the user: not taken
        QTest::mouseClick(dialog.Button(1), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // List 101 now shows entry 1, yet the member keeps 5 from the last pick: OK must not read
        // the lists again.
        QCOMPARE(dialog.sizeChoice, 5);
        QCOMPARE(dialog.averageModeValue, -1);
        QCOMPARE(dialog.dbChecked, 0);
        QCOMPARE(dialog.logChecked, 1);
        QCOMPARE(dialog.phaseChecked, 1);
    }

    void averagingChoicesGiveTheirModes() {
        for (const auto& [radio, choice, mode] :
             {std::tuple{1002, 0, 0}, std::tuple{1003, 1, 1}, std::tuple{150, 2, -1}}) {
            CSpectrumSetupDlg dialog;
            static_cast<SpectrumSetupValues&>(dialog) = Preset();
            // 7 is none of the expected modes, so a mode left unwritten by accept() fails the
            // comparison. For 1003 the click lands on the radio Preset() already selects, and the
            // choice must stay 1.
            dialog.averageModeValue = 7;
            Open(dialog);
            QTest::mouseClick(dialog.Button(radio), Qt::LeftButton);
            dialog.accept();
            QCOMPARE(dialog.averageChoice, choice);
            QCOMPARE(dialog.averageModeValue, mode);
        }
    }

    void cancelEndsWithCancel() {
        CSpectrumSetupDlg dialog;
        static_cast<SpectrumSetupValues&>(dialog) = Preset();
        Open(dialog);
        QTest::mouseClick(dialog.Button(2), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    // The runner the view uses without a script: modal, the values in and, after OK, out.
    void runnerCopiesValuesInAndOut() {
        for (const bool ok : {true, false}) {
            SpectrumSetupValues values = Preset();
            // Queued before the call below, which blocks in the modal dialog's own event loop; the
            // timer fires inside that loop and works the dialog from there.
            QTimer::singleShot(0, [ok] {
                auto* dialog = dynamic_cast<CSpectrumSetupDlg*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                QCOMPARE(dialog->windowChoice, 5);
                QTest::mouseClick(dialog->Button(151), Qt::LeftButton);
                QTest::mouseClick(dialog->Button(ok ? 1 : 2), Qt::LeftButton);
            });
            QCOMPARE(spectrum::RunSpectrumSetupDialog(values, nullptr), ok);
            // The click on 151 turns phase from 1 to 0 in the dialog, but only OK carries that
            // out; after Cancel the caller still has 1.
            QCOMPARE(values.phaseChecked, ok ? 0 : 1);
            // Averaging choice 1 gives mode 1 on OK; after Cancel the default 0 remains.
            QCOMPARE(values.averageModeValue, ok ? 1 : 0);
        }
    }

    void membersToSettings() {
        const spectrum::SpectrumSettings start;
        // Settings turned into members and back without an edit must come out equal and not count
        // as a change.
        SpectrumSetupValues v = spectrum::PresetSetupValues(start, spectrum::SpectrumAnalyzer());
        spectrum::SetupResult r = spectrum::SettingsAfterSetup(start, v);
        QVERIFY(!r.changed);
        QVERIFY(r.settings == start);
        // Entry 0 is 256 points, or 2 to the 8th, so entry 4 gives 8 + 4 = 12: 4096 points and
        // half as many bins, 2048.
        v.sizeChoice = 4;
        r = spectrum::SettingsAfterSetup(start, v);
        QVERIFY(r.changed);
        QCOMPARE(r.settings.fftLog2, int16_t{12});
        QCOMPARE(r.settings.binCount, 2048);
        // Members outside their lists leave the settings alone.
        v = spectrum::PresetSetupValues(start, spectrum::SpectrumAnalyzer());
        // Each value is just outside its list: sizes run from 0 to 5, windows start at 0 and
        // ranges run from 0 to 9.
        v.sizeChoice = 6;
        v.windowChoice = -1;
        v.rangeChoice = 10;
        r = spectrum::SettingsAfterSetup(start, v);
        QVERIFY(!r.changed);
        QVERIFY(r.settings == start);
        // Modes other than 1 and -1 also map to a choice: 5 to choice 1, -3 to choice 2. In the
        // other direction, choice -1 matches no radio, so the mode passed in, 4, is kept.
        QCOMPARE(spectrum::AverageChoiceOf(5), 1);
        QCOMPARE(spectrum::AverageChoiceOf(-3), 2);
        QCOMPARE(spectrum::AverageModeOf(-1, 4), 4);
    }
};

QTEST_MAIN(SpectrumSetupTest)
#include "spectrum_setup_test.moc"
