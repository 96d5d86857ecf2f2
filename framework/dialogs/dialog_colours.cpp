/*
 * Sets the dialog's palette, starting from its current one so that the roles not named here keep
 * their colours; child controls inherit the result.
 */
#include "framework/dialogs/dialog_colours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace framework::dialogs {

void ApplyDialogColours(QWidget& dialog) {
    const QColor grey(192, 192, 192);
    const QColor black(0, 0, 0);
    const QColor disabledText(128, 128, 128);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::Button, grey);
    palette.setColor(QPalette::Base, Qt::white);
    // Text is black only in the active and inactive groups, with grey for the disabled one below;
    // the backgrounds above name no group and so apply to all three.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, black);
        palette.setColor(group, QPalette::ButtonText, black);
        palette.setColor(group, QPalette::Text, black);
    }
    // Disabled controls must still look disabled.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

} // namespace framework::dialogs
