/*
 * Keeps distinct paths, newest first and within the capacity, and stores them under numbered keys
 * in one settings group. Add and Remove change only the list in memory until Save is called.
 */
#include "framework/qt/recent_files.h"

#include <QSettings>

namespace framework {

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString Key(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}
} // namespace

void RecentFiles::Load(QSettings& settings) {
    entries_.clear();
    settings.beginGroup(kGroup);
    for (int i = 0; i < capacity_; ++i) {
        const QString path = settings.value(Key(i)).toString();
        // Skipped values leave no gap: with File2 empty, File3 becomes the second entry.
        if (!path.isEmpty() && !entries_.contains(path)) {
            entries_ << path;
        }
    }
    settings.endGroup();
}

void RecentFiles::Save(QSettings& settings) const {
    settings.beginGroup(kGroup);
    for (int i = 0; i < capacity_; ++i) {
        if (i < entries_.size()) {
            settings.setValue(Key(i), entries_.at(i));
        } else {
            // Clears leftover keys, or removed entries would return at the next Load.
            settings.remove(Key(i));
        }
    }
    settings.endGroup();
}

void RecentFiles::Add(const QString& path) {
    entries_.removeAll(path);
    entries_.prepend(path);
    while (entries_.size() > capacity_) {
        entries_.removeLast();
    }
}

void RecentFiles::Remove(const QString& path) {
    entries_.removeAll(path);
}

} // namespace framework
