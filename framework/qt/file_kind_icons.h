#pragma once
// Icons and type names for the file prompt told from a file's kind and name alone. Qt's own
// provider guesses a file's type from its first bytes, and a path typed into the prompt may
// name a file whose read never returns (/proc/kmsg, a pipe no one writes to): the dialog's
// model, and with it the window, would wait for good.

#include <QFileIconProvider>

namespace framework {

class FileKindIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    // A drive, folder or file icon from what stat says; the file is never opened.
    QIcon icon(const QFileInfo& info) const override;
    // "Drive", "Folder", "<suffix> File" or "File".
    QString type(const QFileInfo& info) const override;
};

} // namespace framework
