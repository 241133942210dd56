#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

namespace platform {

// Watches files and folders like QFileSystemWatcher, but every FileWatcher of a thread shares one
// system watcher: each QFileSystemWatcher opens a descriptor of its own, and the event loop polls
// every one of them each time it wakes. Each FileWatcher hears only of the paths it added itself;
// two that add the same path both hear of it. As with QFileSystemWatcher, a file that is removed
// or replaced drops out of files(), and the owner adds its successor again.
class FileWatcher : public QObject {
    Q_OBJECT

public:
    explicit FileWatcher(QObject* parent = nullptr);
    ~FileWatcher() override;

    bool addPath(const QString& path);
    QStringList addPaths(const QStringList& paths); // the paths that could not be watched
    bool removePath(const QString& path);
    void removePaths(const QStringList& paths);
    QStringList files() const;
    QStringList directories() const;

    class Shared;

signals:
    void fileChanged(const QString& path);
    void directoryChanged(const QString& path);

private:
    QStringList mine(const QStringList& watched) const; // those of the watched paths added here

    std::shared_ptr<Shared> m_shared;
    QSet<QString> m_paths; // the paths added here that the shared watcher still watches
};

} // namespace platform
