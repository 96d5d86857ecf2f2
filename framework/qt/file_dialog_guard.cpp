/*
 * A filter on the application object sees events before their receivers do, so a file dialog's
 * icon provider is replaced before its Show event is handled; the application object must exist
 * first.
 */
#include "framework/qt/file_dialog_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>

namespace framework {

FileDialogGuard::FileDialogGuard() {
    QCoreApplication::instance()->installEventFilter(this);
}

FileDialogGuard::~FileDialogGuard() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FileDialogGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (dialog != nullptr &&
            dynamic_cast<FileKindIconProvider*>(dialog->iconProvider()) == nullptr) {
            dialog->setIconProvider(&icons_);
        }
    }
    // The event still reaches the dialog.
    return false;
}

} // namespace framework
