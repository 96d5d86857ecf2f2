#pragma once
// Checks one control of a template dialog against the expected id, text and rectangle in
// dialog units. Controls without an id are found by their text.

#include "framework/dialogs/drop_down_list.h"
#include "framework/dialogs/template_dialog.h"
#include "list_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace dialogstest {

inline QWidget* FindControl(const framework::dialogs::TemplateDialog& dialog, int id,
                            const QString& text) {
    if (id != framework::dialogs::kNoId) {
        return dialog.Control(id);
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Adds the columns of a layout table.
inline void LayoutColumns() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("units");
}

inline void CheckControl(const framework::dialogs::TemplateDialog& dialog) {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QRect, units);
    QWidget* widget = FindControl(dialog, id, text);
    QVERIFY2(widget != nullptr, qPrintable(text));
    const QRect expected = dialog.Units().ToPixels(units);
    if (qobject_cast<framework::dialogs::DropDownList*>(widget) != nullptr) {
        // A closed drop-down list: position and width; the height is that of the opened list.
        QCOMPARE(widget->pos(), expected.topLeft());
        QCOMPARE(widget->width(), expected.width());
        return;
    }
    QCOMPARE(widget->geometry(), expected);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
    }
}

// Every list of the open dialog shows each of its entries whole and covers no other control.
inline void CheckListsShowTheirEntries(const framework::dialogs::TemplateDialog& dialog) {
    for (const auto* list : dialog.findChildren<framework::dialogs::DropDownList*>()) {
        QCOMPARE(EntryCutShort(*list), QString());
        const QWidget* covered = CoveredControl(*list);
        QVERIFY2(covered == nullptr, qPrintable(covered ? covered->objectName() +
                                                              covered->metaObject()->className()
                                                        : QString()));
    }
}

inline QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
    }
    return entries;
}

} // namespace dialogstest
