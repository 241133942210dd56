#include "platform/events/CalendarStoreWatcher.h"

#include "platform/events/CalendarStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace platform {

CalendarStoreWatcher::CalendarStoreWatcher(const QStringList& sourcePaths, QObject* parent, int debounceMs)
    : QObject(parent)
    , m_sourcePaths(sourcePaths)
{
    // The program's own folder is made, so that a calendar copied there later is seen.
    QDir().mkpath(CalendarStore::defaultFolder());
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_watcher, &FileWatcher::directoryChanged, &m_debounce, qOverload<>(&QTimer::start));
    connect(&m_watcher, &FileWatcher::fileChanged, &m_debounce, qOverload<>(&QTimer::start));
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        rewatch(); // files replaced by a rename drop out of the watch list
        emit changed();
    });
    rewatch();
}

QStringList CalendarStoreWatcher::watchedPaths() const
{
    return m_watcher.directories() + m_watcher.files();
}

void CalendarStoreWatcher::rewatch()
{
    // A folder's watch tells of entries added, removed or renamed, not of a file written in place:
    // every file of a collection is watched too, in a source folder and in the collection folders
    // of an account (a folder of folders) alike.
    QSet<QString> wanted;
    const auto addEntries = [&wanted](const QString& folder, bool descend, const auto& self) -> void {
        const QFileInfoList entries
            = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            wanted.insert(entry.absoluteFilePath());
            if (descend && entry.isDir())
                self(entry.absoluteFilePath(), false, self);
        }
    };
    for (const QString& path : m_sourcePaths) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        wanted.insert(info.absoluteFilePath());
        if (info.isDir())
            addEntries(path, true, addEntries);
    }
    const QStringList current = watchedPaths();
    const QSet<QString> watched(current.begin(), current.end());
    QStringList toRemove;
    for (const QString& path : current) {
        if (!wanted.contains(path))
            toRemove.append(path);
    }
    if (!toRemove.isEmpty())
        m_watcher.removePaths(toRemove);
    QStringList toAdd;
    for (const QString& path : wanted) {
        if (!watched.contains(path))
            toAdd.append(path);
    }
    if (!toAdd.isEmpty())
        m_watcher.addPaths(toAdd);
}

} // namespace platform
