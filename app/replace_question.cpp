/*
 * Asks in a modal warning box whether a file may be overwritten and turns the answer into a bool.
 */
#include "app/replace_question.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace app {

bool QtReplaceQuestion::MayReplace(const std::string& title, const std::string& path) {
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    // Closing the box or pressing Escape counts as No and gives false.
    return QMessageBox::warning(
               parent_, QString::fromStdString(title),
               QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace app
