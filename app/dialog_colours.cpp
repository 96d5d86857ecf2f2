/*
 * Colours dialogs centrally through an event filter on the application, so no dialog has to ask
 * for it. Properties on the application and on each dialog record what has been done, which makes
 * repeated installs and repeated Polish events harmless.
 */
#include "app/dialog_colours.h"

#include "framework/dialogs/dialog_colours.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace app {

namespace {
// Colours each dialog once, when it is first polished, before it is shown.
class DialogColourFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                if (!dialog->property("quivexColoured").toBool()) {
                    dialog->setProperty("quivexColoured", true);
                    framework::dialogs::ApplyDialogColours(*dialog);
                }
            }
        }
        // Returning false passes the event on, so the dialog still gets its own Polish handling.
        return false;
    }
};
} // namespace

void InstallDialogColours(QApplication& application) {
    const char* const kInstalled = "quivexDialogColours";
    if (!application.property(kInstalled).toBool()) {
        application.setProperty(kInstalled, true);
        // The application is the filter's parent and deletes it.
        application.installEventFilter(new DialogColourFilter(&application));
    }
}

} // namespace app
