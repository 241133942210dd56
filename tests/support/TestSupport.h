#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

namespace zvtest {

// Runs the event loop until the condition holds or the time-out passes; answers the condition.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A path inside the source checkout. tools/run-test exports the checkout's root, because
// compiler-given file names are relative to the build folder when ccache shares the cache.
inline QString sourcePath(const QString& relative)
{
    return QDir(qEnvironmentVariable("ZV_SOURCE_DIR")).filePath(relative);
}

} // namespace zvtest
