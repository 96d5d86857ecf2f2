/*
 * Shows messages in a modal warning box titled with the application's name, through one presenter
 * built on first use and shared by its callers.
 */
#include "framework/dialogs/message_presenter.h"

#include <QApplication>
#include <QMessageBox>

namespace framework::dialogs {

namespace {
class MessageBoxPresenter : public MessagePresenter {
public:
    void ShowMessage(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QApplication::applicationName(), text);
    }
};
} // namespace

MessagePresenter& StandardMessages() {
    static MessageBoxPresenter presenter;
    return presenter;
}

} // namespace framework::dialogs
