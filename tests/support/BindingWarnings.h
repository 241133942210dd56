#pragma once

#include "platform/core/Log.h"

#include <QStringList>

namespace zvtest {

// Collects the "Binding of …" warnings written while it lives: a binding whose key path or
// property does not exist fails silently in the program, so tests read them here instead.
class BindingWarnings {
public:
    BindingWarnings()
    {
        lines().clear();
        platform::Log::setSink(&capture);
    }
    ~BindingWarnings() { platform::Log::setSink(nullptr); }
    BindingWarnings(const BindingWarnings&) = delete;
    BindingWarnings& operator=(const BindingWarnings&) = delete;

    const QStringList& seen() const { return lines(); }

private:
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }
    static void capture(platform::Log::Level, const QString& line)
    {
        if (line.startsWith(QLatin1String("Binding of")))
            lines() << line;
    }
};

} // namespace zvtest
