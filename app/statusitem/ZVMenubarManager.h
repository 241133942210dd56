#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class ZVSICommonItem;

// The registry of menu-bar modules: the one place where their identifiers are defined, and the
// view class that draws each.
class ZVMenubarManager {
public:
    static constexpr const char* digitalClockIdentifier = "com.korvane.module.digitalclock";
    static constexpr const char* analogClockIdentifier = "com.korvane.module.analogclock";
    static constexpr const char* calendarIdentifier = "com.korvane.module.calendar";
    static constexpr const char* weeksIdentifier = "com.korvane.module.weeks";
    static constexpr const char* moonPhaseIdentifier = "com.korvane.module.moonphase";
    static constexpr const char* takeABreakIdentifier = "com.korvane.module.takeabreak";
    static constexpr const char* weatherIdentifier = "com.korvane.module.weather";
    static constexpr const char* commonIdentifier = "com.korvane.module.common";

    // A new module view for the identifier; null for an identifier not in the table.
    static std::unique_ptr<ZVSICommonItem> instanceViewForIdentifier(const QString& identifier);
    static QStringList knownIdentifiers();
};
