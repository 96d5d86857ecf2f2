#pragma once
// Whether a closed drop-down list shows each of its entries whole, and whether a control
// covers another of its dialog.

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace dialogstest {

// The first entry wider than the closed box's text field; empty when every entry fits.
inline QString EntryCutShort(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, &list);
    for (int i = 0; i < list.count(); ++i) {
        if (list.fontMetrics().horizontalAdvance(list.itemText(i)) > field.width()) {
            return list.itemText(i);
        }
    }
    return {};
}

// Another visible control of the same dialog that `control` overlaps; null for none.
inline const QWidget* CoveredControl(const QWidget& control) {
    for (const QObject* child : control.parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (other != nullptr && other != &control && other->isVisible() &&
            other->geometry().intersects(control.geometry())) {
            return other;
        }
    }
    return nullptr;
}

} // namespace dialogstest
