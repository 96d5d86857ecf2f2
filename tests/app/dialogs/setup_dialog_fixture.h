#pragma once
// What the Channel Setup and Sweep Setup dialog tests share: the dialog over a fresh core rig
// with its validation messages recorded, the start of their layout tables, and the outcome of
// one validation case.

#include "layout_check.h"
#include "recording_messages.h"
#include "support/rig.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace dialogstest {

// `make` builds the dialog over the rig and returns it by value; a dialog can be neither copied
// nor moved, so it is built in place.
template <class Dialog> struct SetupDialogFixture {
    template <class Make> explicit SetupDialogFixture(Make make) : dialog(make(rig)) {
        dialog.SetMessagePresenter(messages);
    }

    coretest::Rig rig;
    RecordingMessages messages;
    Dialog dialog;

    // After accept() with `text` typed into `edit`: an empty `message` means the dialog closed
    // with OK and said nothing; otherwise it said `message` once and stays open with the text
    // selected in the edit, ready to be typed over. The open dialog is then cancelled.
    void CheckValidation(int edit, const QString& text, const QString& message) {
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(messages.shown, QStringList{message});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), dialog.Control(edit));
        QCOMPARE(dialog.Edit(edit)->selectedText(), text);
        dialog.reject();
    }
};

// Opens the dialog as its command does, checks its lists show their entries whole, cancels.
template <class Dialog> void CheckOpenListsShowTheirEntries(SetupDialogFixture<Dialog>& f) {
    f.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
    CheckListsShowTheirEntries(f.dialog);
    f.dialog.reject();
}

// One row of a layout table (the columns of LayoutColumns()).
inline void LayoutRow(const char* name, int id, const char* text, QRect units) {
    QTest::newRow(name) << id << QString(text) << units;
}

// The layout table's columns and the OK and Cancel buttons, which both setup dialogs place alike.
inline void SetupLayoutStart() {
    LayoutColumns();
    LayoutRow("OK", 1, "OK", {130, 6, 50, 14});
    LayoutRow("Cancel", 2, "Cancel", {130, 23, 50, 14});
}

// The columns of a validation table: the edit, the text typed into it, and the message it
// brings (empty: accepted).
inline void ValidationColumns() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
}

} // namespace dialogstest
