/*
 * Both methods sort a path into root, folder or file in that order; a path that does not exist is
 * not a folder and so counts as a file.
 */
#include "framework/qt/file_kind_icons.h"

#include <QDir>
#include <QFileInfo>

namespace framework {

namespace {

bool IsRoot(const QFileInfo& info) {
    return QDir(info.absoluteFilePath()).isRoot();
}

} // namespace

QIcon FileKindIconProvider::icon(const QFileInfo& info) const {
    // A root is a folder too, so it must be tested first.
    if (IsRoot(info)) {
        return icon(QAbstractFileIconProvider::Drive);
    }
    return icon(info.isDir() ? QAbstractFileIconProvider::Folder
                             : QAbstractFileIconProvider::File);
}

QString FileKindIconProvider::type(const QFileInfo& info) const {
    if (IsRoot(info)) {
        return QStringLiteral("Drive");
    }
    if (info.isDir()) {
        return QStringLiteral("Folder");
    }
    // Only the part after the last dot counts: "a.tar.gz" gives "gz File".
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
}

} // namespace framework
