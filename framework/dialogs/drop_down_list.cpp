#include "framework/dialogs/drop_down_list.h"

#include <QAbstractItemView>

namespace framework::dialogs {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

void DropDownList::hidePopup() {
    const bool wasOpen = view() != nullptr && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen) {
        // A picked entry becomes the selection only after the list has closed, so the signal
        // waits for the event loop.
        QMetaObject::invokeMethod(
            this, [this] { emit listClosed(); }, Qt::QueuedConnection);
    }
}

} // namespace framework::dialogs
