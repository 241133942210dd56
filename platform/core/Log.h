#pragma once

#include <QString>

namespace platform {

// The program's log: every line goes to the system log under the ident "Zonavia" and to
// standard error. Tests may capture lines through a sink.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };

    static void debug(const QString& message) { write(Level::Debug, message); }
    static void info(const QString& message) { write(Level::Info, message); }
    static void warning(const QString& message) { write(Level::Warning, message); }
    static void error(const QString& message) { write(Level::Error, message); }
    static void write(Level level, const QString& message);

    // Replaces the destination of every line (nullptr restores syslog and standard error).
    using Sink = void (*)(Level, const QString&);
    static void setSink(Sink sink);
};

} // namespace platform
