#include "app/help_location.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString LocateHelpFile(const QString& programDir) {
    const QDir dir(programDir);
    const QString name = QString::fromLatin1(kHelpFileName);
    const QString beside = dir.filePath(name);
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    // Relative to the program, not a path compiled in, so an unpacked or moved tree works.
    const QString installed =
        QDir::cleanPath(dir.filePath(QString::fromLatin1(kInstalledHelpDir) + '/' + name));
    if (QFileInfo(installed).isFile()) {
        return installed;
    }
    return beside;
}

} // namespace app
