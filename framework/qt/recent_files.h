#pragma once
// The recent-file list: the last few documents opened from files, newest first, loaded from
// the program's settings.

#include <QString>
#include <QStringList>

class QSettings;

namespace framework {

class RecentFiles {
public:
    explicit RecentFiles(int capacity) : capacity_(capacity) {}

    int Capacity() const { return capacity_; }
    const QStringList& Entries() const { return entries_; }

    void Load(QSettings& settings);
    void Save(QSettings& settings) const;
    // Puts `path` first; an entry already in the list moves up; the oldest falls off.
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    int capacity_;
    QStringList entries_;
};

} // namespace framework
