#include "framework/dialogs/drop_down_list.h"

#include <QAbstractItemView>

namespace framework::dialogs {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    // The keys and the wheel choose on the closed list without any closing. A pick in the
    // opened list comes here too, after the list has closed: its closing reports it.
    connect(this, &QComboBox::activated, this, [this] {
        if (!closingReported_ && (view() == nullptr || !view()->isVisible())) {
            emit listClosed();
        }
    });
}

void DropDownList::hidePopup() {
    const bool wasOpen = view() != nullptr && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen) {
        // A picked entry becomes the selection only after the list has closed, so the signal
        // waits for the event loop.
        closingReported_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                closingReported_ = false;
                emit listClosed();
            },
            Qt::QueuedConnection);
    }
}

} // namespace framework::dialogs
