/*
 * Drives the sweep view dialog and the about box through widget events and checks their geometry,
 * texts, results and stored values. The sweep view tests that interact open the dialog through
 * OpenAt20, so they begin on X20 at index 4. They change or leave the drop-down list with id 147,
 * end the dialog, and compare its result or the members it leaves behind. Key presses, clicks and
 * the wheel event are synthetic, so the helpers wait for windows and popups to appear or vanish
 * before the next event is sent.
 */
#include "app/dialogs/about_dlg.h"
#include "app/dialogs/sweep_view_dlg.h"
#include "layout_check.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

using app::CAboutDlg;
using app::CSweepViewDlg;

namespace {
// Picks an entry the way a user does: open the list, move to the entry, press Return.
void Pick(framework::dialogs::DropDownList* list, int entry) {
    // The popup's state changes through the event loop, so visibility is polled rather than tested
    // once. A key sent too early would reach a list that is not open yet.
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    // This moves the highlight in the open view; it is the Return key that turns the highlighted
    // row into the chosen entry.
    list->view()->setCurrentIndex(list->model()->index(entry, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    // Runs what the closing popup left queued, so the caller reads the dialog after the choice has
    // settled.
    QCoreApplication::processEvents();
}

// Opens the dialog as the scope view does for a view with expansion 20.
void OpenAt20(CSweepViewDlg& dialog) {
    // Entry 4 of the list is X20, so index and factor have to be changed together if another
    // starting point is wanted.
    dialog.m_listIndex = 4;
    dialog.m_expansion = 20;
    dialog.show();
    // Focus takes effect in an active window, and the key tests depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}
} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the slot
// it is named after. A helper therefore belongs under the plain private section, or it would be
// run as a test.
class SweepViewAboutDlgTest : public QObject {
    Q_OBJECT
private slots:
    void sweepViewLayout_data() {
        dialogstest::LayoutColumns();
        QTest::newRow("OK") << 1 << QString("OK") << QRect(60, 5, 50, 14);
        QTest::newRow("Cancel") << 2 << QString("Cancel") << QRect(60, 25, 50, 14);
        QTest::newRow("Expansion") << -1 << QString("Expansion") << QRect(5, 15, 36, 8);
        QTest::newRow("list") << 147 << QString() << QRect(5, 25, 48, 35);
    }
    void sweepViewLayout() {
        CSweepViewDlg dialog;
        dialogstest::CheckControl(dialog);
        // The expected size passes through the dialog's own unit conversion, so no pixel count
        // that depends on the font is fixed here. This check and the next repeat for each data
        // row.
        QCOMPARE(dialog.size(), dialog.Units().ToPixels(QSize(118, 54)));
        QCOMPARE(dialogstest::Entries(dialog.List(147)),
                 QStringList({"X1", "X2", "X5", "X10", "X20", "X50", "X100"}));
    }

    void listShowsItsEntriesWhole() {
        CSweepViewDlg dialog;
        OpenAt20(dialog);
        dialogstest::CheckListsShowTheirEntries(dialog);
        dialog.reject();
    }

    void entriesMapToFactors() {
        // The array is int16_t because QCOMPARE wants both sides of one type, which is also why
        // the zeros below are written int16_t{0}.
        const int16_t factors[] = {1, 2, 5, 10, 20, 50, 100};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(CSweepViewDlg::FactorOfEntry(i), factors[i]);
        }
        // Indices just outside both ends, -1 for no selection and 7 for one past X100, give 0
        // instead of a factor.
        QCOMPARE(CSweepViewDlg::FactorOfEntry(-1), int16_t{0});
        QCOMPARE(CSweepViewDlg::FactorOfEntry(7), int16_t{0});
    }

    void pickingX5ThenOkGives5() {
        CSweepViewDlg dialog;
        OpenAt20(dialog);
        QCOMPARE(dialog.List(147)->currentText(), "X20");
        Pick(dialog.List(147), 2);
        QCOMPARE(dialog.List(147)->currentText(), "X5");
        QTest::mouseClick(dialog.Control(1), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_expansion, int16_t{5});
        QCOMPARE(dialog.m_listIndex, int16_t{2});
    }

    void okUntouchedKeepsTheCallersExpansion() {
        CSweepViewDlg dialog;
        OpenAt20(dialog);
        // Accepts without any event on the list, so the 20 has to survive an OK that follows no
        // choice.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_expansion, int16_t{20});
    }

    // OK takes what the closed list shows after the keys or the wheel chose it.
    void aChoiceWithTheKeysOrTheWheelIsTaken_data() {
        QTest::addColumn<bool>("wheel");
        QTest::addColumn<int>("expansion");
        // From X20 at index 4, Up goes to index 3, X10, and one wheel notch towards the user goes
        // to index 5, X50.
        QTest::newRow("Up key") << false << 10;
        QTest::newRow("wheel towards the user") << true << 50;
    }
    void aChoiceWithTheKeysOrTheWheelIsTaken() {
        QFETCH(bool, wheel);
        QFETCH(int, expansion);
        CSweepViewDlg dialog;
        OpenAt20(dialog);
        auto* list = dialog.List(147);
        list->setFocus();
        if (wheel) {
            const QPointF inside(list->width() / 2.0, list->height() / 2.0);
            // An angle delta of 120 is one wheel notch, and the minus sign means towards the user.
            // sendEvent delivers at once, so the event may live on the stack.
            QWheelEvent down(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list, &down);
        } else {
            QTest::keyClick(list, Qt::Key_Up);
        }
        QCOMPARE(list->currentText(), QStringLiteral("X%1").arg(expansion));
        // Return goes to the dialog and not to the list, so it acts as OK on a list that is
        // already closed.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_expansion, int16_t(expansion));
        QCOMPARE(dialog.m_listIndex, int16_t(list->currentIndex()));
    }

    void closingTheListWithoutPickingTakesTheShownEntry() {
        CSweepViewDlg dialog;
        OpenAt20(dialog);
        DropDownListCloseWithEscape(dialog);
        QCOMPARE(dialog.m_expansion, int16_t{20});
        // Nothing was picked, yet the picked index must equal the shown entry, 4, once the popup
        // has closed.
        QCOMPARE(dialog.m_pickedIndex, int16_t{4});
        dialog.reject();
    }

    void pickingX100ThenCancelIsRejected() {
        CSweepViewDlg dialog;
        OpenAt20(dialog);
        Pick(dialog.List(147), 6);
        QTest::mouseClick(dialog.Control(2), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    void aboutBox() {
        CAboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), "About QUIVEX");
        QCOMPARE(dialog.size(), dialog.Units().ToPixels(QSize(217, 55)));
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts << label->text();
                // The label's text is already appended here, so size 1 means the first text label,
                // expected at y 10, and the next one is expected at y 25. The test thus depends on
                // the order in which findChildren returns the labels.
                const QRect expected = dialog.Units().ToPixels(
                    texts.size() == 1 ? QRect(40, 10, 119, 8) : QRect(40, 25, 119, 8));
                QCOMPARE(label->geometry(), expected);
            } else {
                QVERIFY(!label->pixmap().isNull()); // the icon
                // Just the position matters for the icon, so a rectangle of no size serves to
                // convert the point.
                QCOMPARE(label->pos(), dialog.Units().ToPixels(QRect(11, 17, 0, 0)).topLeft());
            }
        }
        // The fixed first line; the build's own version in the second, whole in its label.
        QCOMPARE(texts, QStringList({"QUIVEX Application Version 1.0",
                                     QStringLiteral("quivex %1 (C) the QUIVEX developers")
                                         .arg(QStringLiteral(QUIVEX_PROJECT_VERSION))}));
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // A label cuts off text wider than itself, and the second line's length varies with
            // the version built in.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        }
        QCOMPARE(dialog.Control(1)->geometry(), dialog.Units().ToPixels(QRect(176, 6, 32, 14)));
        // Shown before the click, because the last check would hold trivially for a dialog that
        // was never visible.
        dialog.show();
        QTest::mouseClick(dialog.Control(1), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

private:
    static void DropDownListCloseWithEscape(CSweepViewDlg& dialog) {
        auto* list = dialog.List(147);
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
        QCoreApplication::processEvents();
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the generated .moc has to be included after it
// for the slots to be found.
QTEST_MAIN(SweepViewAboutDlgTest)
#include "sweep_view_about_dlg_test.moc"
