/*
 * Builds a small dialog from a template and checks it from layout to closing. The template's
 * rectangles are scaled by the dialog font, and controls are then reached by their ids. Showing
 * the dialog copies the bound members into the controls; accept() parses the controls back into
 * the members and stays open with one message at the first bad field, while reject() leaves the
 * members alone. The last tests cover the drop-down list, which reports the user's choices but not
 * the program's.
 */
#include "framework/dialogs/dialog_units.h"
#include "framework/dialogs/drop_down_list.h"
#include "framework/dialogs/template_dialog.h"
#include "list_texts.h"
#include "recording_messages.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace framework::dialogs;
using K = ControlKind;

namespace {
constexpr int kIntEdit = 10;
constexpr int kNumberEdit = 11;
constexpr int kUnsignedEdit = 12;
constexpr int kCheck = 13;
// The ids of a group are consecutive, so kRadioA + n is the button for the bound value n.
constexpr int kRadioA = 20; // group 20..22
constexpr int kRadioX = 30; // group 30..31
constexpr int kList = 40;
constexpr int kDisabledEdit = 50;
constexpr int kReadOnlyEdit = 51;

// Rectangles are x, y, width and height in dialog units, not pixels. OK comes first, which also
// makes it the first to take the focus. kGroupStart on A and on X splits the five radio buttons
// into two groups.
DialogTemplate TestTemplate() {
    return {QStringLiteral("Test"),
            {150, 120},
            {
                {kOkId, K::DefaultPushButton, "OK", {90, 6, 50, 14}},
                {kCancelId, K::PushButton, "Cancel", {90, 23, 50, 14}},
                {kNoId, K::Label, "Level", {4, 4, 30, 8}},
                {kIntEdit, K::Edit, {}, {4, 14, 40, 13}},
                {kNumberEdit, K::Edit, {}, {4, 30, 40, 13}},
                {kUnsignedEdit, K::Edit, {}, {4, 46, 40, 13}},
                {kCheck, K::CheckBox, "Check", {50, 14, 35, 10}},
                {kRadioA, K::RadioButton, "A", {4, 62, 20, 10}, kGroupStart},
                {kRadioA + 1, K::RadioButton, "B", {26, 62, 20, 10}},
                {kRadioA + 2, K::RadioButton, "C", {48, 62, 20, 10}},
                {kRadioX, K::RadioButton, "X", {4, 74, 20, 10}, kGroupStart},
                {kRadioX + 1, K::RadioButton, "Y", {26, 74, 20, 10}},
                {kList, K::DropDownList, {}, {4, 88, 48, 40}, kNoFlags, {"one", "two", "three"}},
                {kDisabledEdit, K::Edit, {}, {60, 88, 20, 13}, kDisabled},
                {kReadOnlyEdit, K::Edit, {}, {84, 88, 20, 12}, kReadOnly},
                {kNoId, K::Label, "Right", {100, 104, 30, 8}, kAlignRight},
            }};
}

// Binds one member of each supported type. The bindings refer to the members themselves: a test
// may change a member after construction and see the new value once the dialog is shown.
class TestDialog : public TemplateDialog {
public:
    TestDialog() : TemplateDialog(TestTemplate()) {
        SetMessagePresenter(messages);
        // The order of the bindings is the order in which OK checks the fields: integer, number,
        // unsigned. It decides which message comes first when several fields are bad.
        Exchange().BindInteger(kIntEdit, level, -100, 100);
        Exchange().BindNumber(kNumberEdit, delay, 0.0f, 13.1f);
        Exchange().BindUnsigned(kUnsignedEdit, hold, 0, 65530);
        Exchange().BindCheck(kCheck, flag);
        // A group is bound as the index of its checked button, counted in the order of this list;
        // -1 stands for none checked.
        Exchange().BindRadios({kRadioA, kRadioA + 1, kRadioA + 2}, choice);
        Exchange().BindRadios({kRadioX, kRadioX + 1}, other);
    }
    // Takes the place of a modal box, which would block the test until someone closed it. The
    // dialog writes to this very object, so the tests read the texts here.
    dialogstest::RecordingMessages messages;
    int level = 5;
    float delay = 0.25f;
    unsigned hold = 30;
    int flag = 1;
    int choice = 2;
    int other = -1;
};
} // namespace

// Each test makes its own TestDialog, so members, texts and recorded messages start from the
// defaults above.
class TemplateDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. For 13 units that gives 13 x 6 / 4 = 19.5, rounded to 20, and 13 x 13 / 8 = 21.125,
    // rounded to 21.
    void unitsScaleAndRound_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("pixelsX"); // base width 6
        QTest::addColumn<int>("pixelsY"); // base height 13
        QTest::newRow("zero") << 0 << 0 << 0;
        QTest::newRow("one") << 1 << 2 << 2;         // 1.5 and 1.625 round up
        QTest::newRow("two") << 2 << 3 << 3;         // 3 and 3.25
        QTest::newRow("four") << 4 << 6 << 7;        // 6 and 6.5
        QTest::newRow("eight") << 8 << 12 << 13;     // 12 and 13
        QTest::newRow("thirteen") << 13 << 20 << 21; // 19.5 and 21.125
        QTest::newRow("negative") << -1 << -2 << -2; // half away from zero
    }
    void unitsScaleAndRound() {
        QFETCH(int, units);
        QFETCH(int, pixelsX);
        QFETCH(int, pixelsY);
        const DialogUnits du(6, 13);
        QCOMPARE(du.ToPixelsX(units), pixelsX);
        QCOMPARE(du.ToPixelsY(units), pixelsY);
        // Width and height are scaled as lengths of their own, not taken from the rounded right
        // and bottom edges.
        QCOMPARE(du.ToPixels(QRect(units, units, units, units)),
                 QRect(pixelsX, pixelsY, pixelsX, pixelsY));
    }

    void unitsComeFromTheDialogFont() {
        TestDialog dialog;
        const QFont font = dialog.font();
        QCOMPARE(font.pointSize(), 8);
        QCOMPARE(font.styleHint(), QFont::SansSerif);
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // The base width is the mean over the 52 upper and lower case letters, rounded: 320 pixels
        // in all would give 6.15 and so 6. A template laid out with another mean would shift every
        // control.
        QCOMPARE(dialog.Units().averageCharWidth(), qRound(letters / 52.0));
        QCOMPARE(dialog.Units().charHeight(), metrics.height());
        QVERIFY(dialog.Units().averageCharWidth() > 0);
        // The template's size is that of the dialog itself: with a 6 x 13 base, 150 x 120 units
        // become 225 x 195 pixels.
        QCOMPARE(dialog.size(),
                 QSize(dialog.Units().ToPixelsX(150), dialog.Units().ToPixelsY(120)));
    }

    void controlsSitAtTheirTemplateRectangles() {
        TestDialog dialog;
        const DialogUnits& du = dialog.Units();
        for (const ControlTemplate& control : TestTemplate().controls) {
            // Labels without an id cannot be looked up; they are checked after the loop.
            if (control.id == kNoId) {
                continue;
            }
            QWidget* widget = dialog.Control(control.id);
            QVERIFY2(widget != nullptr, qPrintable(QString::number(control.id)));
            const QRect expected = du.ToPixels(control.units);
            if (control.kind == K::DropDownList) {
                // The closed box: position and width from the template, one line high.
                QCOMPARE(widget->geometry().topLeft(), expected.topLeft());
                QCOMPARE(widget->width(), expected.width());
                // The template gives the list 40 units of height, more than the closed box takes
                // up.
                QVERIFY(widget->height() < expected.height());
            } else {
                QCOMPARE(widget->geometry(), expected);
            }
        }
        // findChildren returns children in the order they were created, so "Level" comes before
        // "Right" as in the template.
        const auto labels = dialog.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), "Level");
        QCOMPARE(labels[0]->geometry(), du.ToPixels(QRect(4, 4, 30, 8)));
        QVERIFY(labels[1]->alignment() & Qt::AlignRight);
        // Two labels carry kNoId, yet asking for it finds nothing, just as an unknown id does.
        QVERIFY(dialog.Control(kNoId) == nullptr);
        QVERIFY(dialog.Control(999) == nullptr);
    }

    // The flags act on the control that carries them: the plain edit field next to the read-only
    // one stays writable.
    void controlKindsAndStates() {
        TestDialog dialog;
        QVERIFY(qobject_cast<QPushButton*>(dialog.Control(kOkId))->isDefault());
        QVERIFY(!qobject_cast<QPushButton*>(dialog.Control(kCancelId))->isDefault());
        QVERIFY(qobject_cast<QCheckBox*>(dialog.Control(kCheck)) != nullptr);
        QVERIFY(qobject_cast<QRadioButton*>(dialog.Control(kRadioX)) != nullptr);
        QVERIFY(!dialog.Control(kDisabledEdit)->isEnabled());
        QVERIFY(dialog.Edit(kReadOnlyEdit)->isReadOnly());
        QVERIFY(!dialog.Edit(kIntEdit)->isReadOnly());
        DropDownList* list = dialog.List(kList);
        QVERIFY(list != nullptr);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), "three");
    }

    // The colours are read from the palettes, so the dialog need not be shown.
    void greyBackgroundWithBlackText() {
        TestDialog dialog;
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(dialog.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
        QVERIFY(dialog.autoFillBackground());
        // Children inherit the colours.
        QWidget* label = dialog.findChild<QLabel*>();
        QCOMPARE(label->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(dialog.Control(kCheck)->palette().color(QPalette::Active, QPalette::ButtonText),
                 QColor(Qt::black));
    }

    void openingMovesMembersIntoControls() {
        TestDialog dialog;
        // Set after the bindings were made and before show(), so the texts below prove that
        // opening reads the members afresh.
        dialog.level = -42;
        dialog.delay = 13.1f;
        dialog.hold = 65530;
        dialog.flag = 1;
        dialog.choice = 2;
        dialog.other = -1;
        dialog.show();
        QCOMPARE(dialog.Edit(kIntEdit)->text(), "-42");
        // 13.1f appears in its short form, not with the further digits of the float.
        QCOMPARE(dialog.Edit(kNumberEdit)->text(), "13.1");
        QCOMPARE(dialog.Edit(kUnsignedEdit)->text(), "65530");
        QVERIFY(dialog.Button(kCheck)->isChecked());
        QVERIFY(!dialog.Button(kRadioA)->isChecked());
        QVERIFY(dialog.Button(kRadioA + 2)->isChecked());
        // With the value -1 neither button of the second group is checked.
        QVERIFY(!dialog.Button(kRadioX)->isChecked());
        QVERIFY(!dialog.Button(kRadioX + 1)->isChecked());
        // The first control that takes the focus is the OK button.
        QCOMPARE(dialog.focusWidget(), dialog.Control(kOkId));
        // The groups are separate and exclusive.
        dialog.Button(kRadioX + 1)->click();
        // Were both groups one, checking Y would have unchecked C.
        QVERIFY(dialog.Button(kRadioA + 2)->isChecked());
        dialog.Button(kRadioA)->click();
        QVERIFY(!dialog.Button(kRadioA + 2)->isChecked());
        QVERIFY(dialog.Button(kRadioX + 1)->isChecked());
        dialog.reject();
    }

    void reopeningUnchecksAGroupThatHasNoValue() {
        TestDialog dialog;
        dialog.show();
        // Qt does not let the checked button of an exclusive group be unchecked by
        // setChecked(false) alone. Opening again with -1 must clear it all the same, or the choice
        // cancelled here would show once more.
        dialog.Button(kRadioX)->click();
        dialog.reject();
        QCOMPARE(dialog.other, -1); // Cancel leaves the members alone
        dialog.show();
        QVERIFY(!dialog.Button(kRadioX)->isChecked());
        dialog.reject();
    }

    void okMovesControlsIntoMembers() {
        TestDialog dialog;
        dialog.show();
        // Blanks around the number are allowed, and -100 is the lower limit itself.
        dialog.Edit(kIntEdit)->setText(" -100 ");
        // A number field takes the exponent form, which an integer field refuses.
        dialog.Edit(kNumberEdit)->setText("1e1");
        dialog.Edit(kUnsignedEdit)->setText("0");
        // The box was checked from flag = 1, so one click clears it and OK stores 0.
        dialog.Button(kCheck)->click();
        dialog.Button(kRadioA + 1)->click();
        dialog.Button(kRadioX)->click();
        dialog.accept();
        QVERIFY(dialog.messages.shown.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.level, -100);
        QCOMPARE(dialog.delay, 10.0f);
        QCOMPARE(dialog.hold, 0u);
        QCOMPARE(dialog.flag, 0);
        QCOMPARE(dialog.choice, 1);
        QCOMPARE(dialog.other, 0);
    }

    // Clicks the real buttons, where other tests call accept() and reject() directly, so this one
    // fails if a button is not connected.
    void okButtonAndCancelButtonRunTheirPaths() {
        TestDialog dialog;
        dialog.show();
        dialog.Edit(kIntEdit)->setText("9");
        QTest::mouseClick(dialog.Control(kOkId), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.level, 9);

        dialog.show();
        dialog.Edit(kIntEdit)->setText("11");
        QTest::mouseClick(dialog.Control(kCancelId), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // Still the 9 of the first round: the 11 was typed but cancelled.
        QCOMPARE(dialog.level, 9);
    }

    // A text that is no number gets the plain message, a number outside the limits gets the
    // message with the range.
    void validation_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString intRange = "Please enter an integer between -100 and 100.";
        const QString numberRange = "Please enter a number between 0 and 13.1.";
        const QString unsignedRange = "Please enter an integer between 0 and 65530.";
        const QString integer = "Please enter an integer.";
        const QString number = "Please enter a number.";
        QTest::newRow("int upper edge") << kIntEdit << "100"
                                        << "";
        QTest::newRow("int above") << kIntEdit << "101" << intRange;
        QTest::newRow("int below") << kIntEdit << "-101" << intRange;
        // Parsing clamps this to the largest long long instead of failing, so the user is told the
        // range.
        QTest::newRow("int huge") << kIntEdit << "99999999999999999999" << intRange;
        QTest::newRow("int empty") << kIntEdit << "" << integer;
        // Also far above 100, but it is refused as no integer before the range is looked at.
        QTest::newRow("int fraction") << kIntEdit << "100000.5" << integer;
        QTest::newRow("int exponent") << kIntEdit << "1e5" << integer;
        QTest::newRow("int junk") << kIntEdit << "12abc" << integer;
        QTest::newRow("number upper edge") << kNumberEdit << "13.1"
                                           << "";
        QTest::newRow("number lower edge") << kNumberEdit << "0"
                                           << "";
        QTest::newRow("number above") << kNumberEdit << "13.11" << numberRange;
        QTest::newRow("number below") << kNumberEdit << "-0.001" << numberRange;
        QTest::newRow("number overflow") << kNumberEdit << "1e400" << numberRange;
        // Finite as a double but above the float maximum of about 3.4e38. The member is a float,
        // yet the answer is still the range message.
        QTest::newRow("number beyond float") << kNumberEdit << "1e39" << numberRange;
        QTest::newRow("number empty") << kNumberEdit << "" << number;
        QTest::newRow("number junk") << kNumberEdit << "13.1s" << number;
        QTest::newRow("number comma") << kNumberEdit << "1,5" << number;
        QTest::newRow("unsigned upper edge") << kUnsignedEdit << "65530"
                                             << "";
        QTest::newRow("unsigned above") << kUnsignedEdit << "65531" << unsignedRange;
        // A minus sign is read as a number below the range; it must not wrap round to a large
        // unsigned value.
        QTest::newRow("unsigned negative") << kUnsignedEdit << "-1" << unsignedRange;
        QTest::newRow("unsigned fraction") << kUnsignedEdit << "1.5" << integer;
    }
    void validation() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestDialog dialog;
        dialog.show();
        // Focus and selection are checked below, so the window has to be active first.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit(field)->setText(text);
        const int levelBefore = dialog.level;
        const float delayBefore = dialog.delay;
        const unsigned holdBefore = dialog.hold;
        dialog.accept();
        if (message.isEmpty()) {
            QVERIFY(dialog.messages.shown.isEmpty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // OK has closed the dialog, so there is no field left to check.
            return;
        }
        QCOMPARE(dialog.messages.shown, QStringList{message});
        QVERIFY(dialog.isVisible());
        // The focus was on OK at opening, so it has been moved to the bad field. With its whole
        // text selected, the next key typed replaces it.
        QCOMPARE(dialog.focusWidget(), dialog.Control(field));
        QCOMPARE(dialog.Edit(field)->selectedText(), text);
        // The failing member keeps its value.
        if (field == kIntEdit) {
            QCOMPARE(dialog.level, levelBefore);
        } else if (field == kNumberEdit) {
            QCOMPARE(dialog.delay, delayBefore);
        } else {
            QCOMPARE(dialog.hold, holdBefore);
        }
        dialog.reject();
    }

    void firstFailingFieldWinsAndEarlierFieldsAreStored() {
        TestDialog dialog;
        dialog.show();
        dialog.Edit(kIntEdit)->setText("77");
        // The middle of the three bound fields fails: level before it is already stored as 77,
        // while hold after it is not reached and keeps 30.
        dialog.Edit(kNumberEdit)->setText("x");
        dialog.Edit(kUnsignedEdit)->setText("-5");
        dialog.accept();
        // A single message, although the unsigned field is out of range too.
        QCOMPARE(dialog.messages.shown, QStringList{"Please enter a number."});
        QCOMPARE(dialog.level, 77);
        QCOMPARE(dialog.hold, 30u);
        // Mending the field lets the next OK through.
        dialog.Edit(kNumberEdit)->setText("2");
        dialog.Edit(kUnsignedEdit)->setText("5");
        dialog.accept();
        // The count still includes the message of the first try, so 1 means that the second OK
        // added none.
        QCOMPARE(dialog.messages.shown.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.delay, 2.0f);
        QCOMPARE(dialog.hold, 5u);
    }

    void escapeCancels() {
        TestDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Escape must not parse the fields; otherwise this text would bring up a message and keep
        // the dialog open.
        dialog.Edit(kIntEdit)->setText("junk");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.messages.shown.isEmpty());
    }

    void listReportsOnlyTheClosingOfItsOpenedList() {
        TestDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        DropDownList* list = dialog.List(kList);
        QSignalSpy closed(list, &DropDownList::listClosed);
        list->setCurrentIndex(1); // a selection the program makes is no choice of the user's
        // The list was never opened, so closing it must not count as a choice.
        list->hidePopup();
        // A report may be posted and not sent at once; handling the events here gives a wrong one
        // the chance to arrive before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(closed.count(), 0);
        // Picking an entry with the keys: the report comes with the new selection in place.
        int selectionWhenClosed = -1;
        // The spy only counts. This notes the index at the moment of the signal, which shows
        // whether a receiver can already read the new choice.
        connect(list, &DropDownList::listClosed, this,
                [&] { selectionWhenClosed = list->currentIndex(); });
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        // The list opens on entry 1, so one step down and Return choose entry 2.
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_COMPARE(closed.count(), 1);
        // Choosing an entry and closing the list both happen on Return; a second report from the
        // other one would show up now.
        QCoreApplication::processEvents();
        QCOMPARE(closed.count(), 1); // one choice, one report
        QCOMPARE(selectionWhenClosed, 2);
        QCOMPARE(list->currentIndex(), 2);
        dialog.reject();
    }

    // A list is as wide as its longest entry needs, also for entries put in at opening, and
    // never narrower than its template.
    void listsShowTheirLongestEntryWhole() {
        TestDialog dialog;
        DropDownList* list = dialog.List(kList);
        const int templateWidth = dialog.Units().ToPixelsX(48);
        list->addItem(QStringLiteral("an entry much longer than the box"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // EntryCutShort returns the first entry that does not fit, so a failure names it in the
        // test's output.
        QCOMPARE(dialogstest::EntryCutShort(*list), QString());
        // Proves that the added text is too long for the template's width, without which the check
        // above would say nothing.
        QVERIFY(list->width() > templateWidth);
        dialog.reject();
        // Index 3 is the added entry, after the template's three. The width is worked out anew at
        // each opening, so the box must shrink back and not only grow.
        list->removeItem(3);
        dialog.show();
        QCOMPARE(list->width(), templateWidth);
        dialog.reject();
    }

    // The keys and the wheel choose on the closed list as well: each choice is reported with
    // the new selection in place, so that OK takes what the list shows.
    void aChoiceWithTheKeysOrTheWheelOnTheClosedListIsReported() {
        TestDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        DropDownList* list = dialog.List(kList);
        // Gives the keys a known start at "one"; the reports are collected from after this call.
        list->setCurrentIndex(0);
        list->setFocus();
        QList<int> reported;
        connect(list, &DropDownList::listClosed, this,
                [&] { reported << list->currentIndex(); });
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 1);
        // The search by letter starts after the current entry, so T goes on to "three" and does
        // not stay on "two".
        QTest::keyClick(list, Qt::Key_T); // "two" is shown: the next entry with a T
        QCOMPARE(list->currentIndex(), 2);
        const QPointF inside(list->width() / 2.0, list->height() / 2.0);
        // An angle of 120 is one notch of a common wheel; turned up, it goes back one entry, from
        // 2 to 1.
        QWheelEvent up(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &up);
        QCOMPARE(list->currentIndex(), 1);
        QCoreApplication::processEvents();
        // Three choices, three reports, each with the index just chosen: Down gives 1, T gives 2
        // and the wheel gives 1.
        QCOMPARE(reported, (QList<int>{1, 2, 1}));
        // None of these choices opened the list.
        QVERIFY(!list->view()->isVisible());
        dialog.reject();
    }
};

// Widgets need a QApplication, which this main creates before it runs the tests. The moc file
// comes after the class because its code needs the full definition.
QTEST_MAIN(TemplateDialogTest)
#include "template_dialog_test.moc"
