#pragma once

#include "platform/core/FileWatcher.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace platform {

// Tells when the calendars on disk changed: watches the source folders, each collection folder
// and every file in them, so that a file written in place is seen as well as one replaced, and reports a
// burst of changes (a sync tool writes many files) once, after the disk has been quiet for the debounce
// interval.
class CalendarStoreWatcher : public QObject {
    Q_OBJECT

public:
    explicit CalendarStoreWatcher(
        const QStringList& sourcePaths, QObject* parent = nullptr, int debounceMs = 500);

    QStringList watchedPaths() const;

signals:
    void changed();

private:
    void rewatch();

    QStringList m_sourcePaths;
    FileWatcher m_watcher;
    QTimer m_debounce;
};

} // namespace platform
