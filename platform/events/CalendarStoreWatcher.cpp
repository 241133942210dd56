#include "platform/events/CalendarStoreWatcher.h"

#include "platform/events/CalendarStore.h"

#include <QDir>
#include <QFileInfo>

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
    QStringList wanted;
    for (const QString& path : m_sourcePaths) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        wanted.append(info.absoluteFilePath());
        if (!info.isDir())
            continue;
        const QFileInfoList entries
            = QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries)
            wanted.append(entry.absoluteFilePath());
    }
    const QStringList current = watchedPaths();
    QStringList toRemove;
    for (const QString& path : current) {
        if (!wanted.contains(path))
            toRemove.append(path);
    }
    if (!toRemove.isEmpty())
        m_watcher.removePaths(toRemove);
    QStringList toAdd;
    for (const QString& path : wanted) {
        if (!current.contains(path))
            toAdd.append(path);
    }
    if (!toAdd.isEmpty())
        m_watcher.addPaths(toAdd);
}

} // namespace platform
