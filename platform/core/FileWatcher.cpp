/*
 * Lets the FileWatchers of a thread share one QFileSystemWatcher, owned by a Shared object that
 * lives as long as some FileWatcher holds it. A path reaches the system watcher with its first
 * holder and leaves with its last, as counted in Shared::holders. Changes come in through
 * Shared::tell, which passes them to the clients whose own m_paths has the path.
 */
#include "platform/core/FileWatcher.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>

namespace platform {

class FileWatcher::Shared : public QObject {
public:
    Shared()
    {
        connect(&watcher, &QFileSystemWatcher::fileChanged, this,
            [this](const QString& path) { tell(path, false); });
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) { tell(path, true); });
    }

    void tell(const QString& path, bool folder)
    {
        // Collected before any signal goes out, because a slot may create or delete watchers and
        // so change clients during the walk. QPointer notices a watcher deleted by an earlier
        // slot.
        QList<QPointer<FileWatcher>> told;
        for (FileWatcher* client : std::as_const(clients)) {
            if (client->m_paths.contains(path))
                told.append(client);
        }
        // A removed or replaced file has left the system watcher already: it leaves its holders
        // before they hear of it, so that they can watch its successor.
        if (!(folder ? watcher.directories() : watcher.files()).contains(path)) {
            // If the count stayed, adding the path again would merely raise it and never reach the
            // system watcher.
            holders.remove(path);
            for (FileWatcher* client : std::as_const(told))
                client->m_paths.remove(path);
        }
        for (const QPointer<FileWatcher>& client : std::as_const(told)) {
            if (!client)
                continue;
            if (folder)
                emit client->directoryChanged(path);
            else
                emit client->fileChanged(path);
        }
    }

    QFileSystemWatcher watcher;
    QList<FileWatcher*> clients;
    QHash<QString, int> holders; // how many clients hold each watched path
};

namespace {
// Weak, so that the watchers alone keep the shared object alive; once the last is gone, the next
// one on this thread makes a new one.
thread_local std::weak_ptr<FileWatcher::Shared> t_shared;
}

FileWatcher::FileWatcher(QObject* parent)
    : QObject(parent)
    , m_shared(t_shared.lock())
{
    if (!m_shared) {
        // Let go later: the last watcher may be deleted by its owner while being told of a change.
        m_shared = std::shared_ptr<Shared>(new Shared, [](Shared* shared) { shared->deleteLater(); });
        t_shared = m_shared;
    }
    m_shared->clients.append(this);
}

FileWatcher::~FileWatcher()
{
    // values() is a copy, which matters because removePaths takes entries out of m_paths as it
    // goes.
    removePaths(m_paths.values());
    m_shared->clients.removeOne(this);
}

bool FileWatcher::addPath(const QString& path)
{
    // Also true for a path this watcher already holds, since nothing failed.
    return addPaths({ path }).isEmpty();
}

QStringList FileWatcher::addPaths(const QStringList& paths)
{
    QStringList forTheSystem;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (path.isEmpty() || m_paths.contains(path) || seen.contains(path))
            continue;
        seen.insert(path);
        // Another watcher already has the path in the system watcher, so counting is enough. With
        // two holders the count is 2; the first removal leaves 1 and the path stays watched, the
        // second reaches 0 and lets it go.
        if (auto held = m_shared->holders.find(path); held != m_shared->holders.end()) {
            ++*held;
            m_paths.insert(path);
        } else {
            forTheSystem.append(path);
        }
    }
    const QStringList failed
        = forTheSystem.isEmpty() ? QStringList() : m_shared->watcher.addPaths(forTheSystem);
    const QSet<QString> refused(failed.cbegin(), failed.cend());
    for (const QString& path : std::as_const(forTheSystem)) {
        if (refused.contains(path))
            continue;
        // Only accepted paths get a count and an entry in m_paths; a refused one leaves no trace
        // and can be tried again later.
        m_shared->holders.insert(path, 1);
        m_paths.insert(path);
    }
    return failed;
}

bool FileWatcher::removePath(const QString& path)
{
    // Read first, because removePaths takes the path out of m_paths.
    const bool held = m_paths.contains(path);
    removePaths({ path });
    return held;
}

void FileWatcher::removePaths(const QStringList& paths)
{
    QStringList forTheSystem;
    for (const QString& path : paths) {
        if (!m_paths.remove(path))
            continue;
        auto held = m_shared->holders.find(path);
        if (held != m_shared->holders.end() && --*held == 0) {
            m_shared->holders.erase(held);
            forTheSystem.append(path);
        }
    }
    if (!forTheSystem.isEmpty())
        m_shared->watcher.removePaths(forTheSystem);
}

QStringList FileWatcher::files() const
{
    return mine(m_shared->watcher.files());
}

QStringList FileWatcher::directories() const
{
    return mine(m_shared->watcher.directories());
}

QStringList FileWatcher::mine(const QStringList& watched) const
{
    QStringList paths;
    for (const QString& path : watched) {
        if (m_paths.contains(path))
            paths.append(path);
    }
    return paths;
}

} // namespace platform
