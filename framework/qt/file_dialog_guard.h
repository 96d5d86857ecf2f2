#pragma once
// The file dialogs Qt opens on its own, such as the print dialog's Print To File browser,
// get the icons that never open a file (FileKindIconProvider) while a guard lives: each is
// given them when it is shown, before the user can type a path into it.

#include "framework/qt/file_kind_icons.h"

#include <QObject>

namespace framework {

class FileDialogGuard : public QObject {
public:
    FileDialogGuard(); // watches the whole application
    ~FileDialogGuard() override;
    FileDialogGuard(const FileDialogGuard&) = delete;
    FileDialogGuard& operator=(const FileDialogGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileKindIconProvider icons_; // outlives the dialogs: they end while their caller runs
};

} // namespace framework
