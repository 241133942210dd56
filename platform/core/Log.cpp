/*
 * Routes each log line to exactly one destination: the installed sink if there is one, otherwise
 * both syslog and standard error. The sink pointer is atomic, so one thread can swap it while
 * others write.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <syslog.h>

namespace platform {

namespace {
std::atomic<Log::Sink> g_sink { nullptr };

int syslogPriority(Log::Level level)
{
    switch (level) {
    case Log::Level::Debug:
        return LOG_DEBUG;
    case Log::Level::Info:
        return LOG_INFO;
    case Log::Level::Warning:
        return LOG_WARNING;
    case Log::Level::Error:
        return LOG_ERR;
    }
    return LOG_INFO;
}
} // namespace

void Log::write(Level level, const QString& message)
{
    if (Sink sink = g_sink.load()) {
        sink(level, message);
        return;
    }
    // The static initialiser runs once, on the first line that no sink takes.
    static const bool opened = [] {
        openlog("Zonavia", LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    const QByteArray utf8 = message.toUtf8();
    // The fixed format keeps percent signs in the message from being read as conversions.
    syslog(syslogPriority(level), "%s", utf8.constData());
    std::fprintf(stderr, "Zonavia: %s\n", utf8.constData());
}

void Log::setSink(Sink sink) { g_sink.store(sink); }

} // namespace platform
