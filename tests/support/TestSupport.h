#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <array>
#include <functional>

namespace zvtest {

// Runs the event loop until the condition holds or the time-out passes; answers the condition.
// Objects given to deleteLater die meanwhile, as they would in the program's own loop.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// How many descriptors the process holds whose target names this kind ("socket:", "inotify").
inline int openDescriptors(const QString& kind)
{
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        if (fd.symLinkTarget().contains(kind))
            ++count;
    }
    return count;
}

// A path inside the source checkout. tools/run-test exports the checkout's root, because
// compiler-given file names are relative to the build folder when ccache shares the cache.
inline QString sourcePath(const QString& relative)
{
    return QDir(qEnvironmentVariable("ZV_SOURCE_DIR")).filePath(relative);
}

// Sets LC_ALL, LC_TIME and LANG (an empty value unsets one) for its lifetime, as a desktop session
// would, and puts back what was there.
class ScopedTimeLocaleEnvironment {
public:
    ScopedTimeLocaleEnvironment(const char* all, const char* time, const char* lang)
    {
        const std::array<const char*, 3> values { all, time, lang };
        for (size_t i = 0; i < kNames.size(); ++i) {
            m_saved[i] = qgetenv(kNames[i]);
            m_wasSet[i] = qEnvironmentVariableIsSet(kNames[i]);
            set(kNames[i], values[i]);
        }
    }
    ~ScopedTimeLocaleEnvironment()
    {
        for (size_t i = 0; i < kNames.size(); ++i)
            set(kNames[i], m_wasSet[i] ? m_saved[i].constData() : "");
    }
    ScopedTimeLocaleEnvironment(const ScopedTimeLocaleEnvironment&) = delete;
    ScopedTimeLocaleEnvironment& operator=(const ScopedTimeLocaleEnvironment&) = delete;

private:
    static void set(const char* name, const char* value)
    {
        if (*value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    static constexpr std::array<const char*, 3> kNames { "LC_ALL", "LC_TIME", "LANG" };
    std::array<QByteArray, 3> m_saved;
    std::array<bool, 3> m_wasSet {};
};

} // namespace zvtest
