#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ZVSICommonItem;

// The registry of menu-bar modules: one row per module, with its identifier, the view class that
// draws it and the setting that puts it in the menu bar. A new module is its view, its setting
// (a row of the settings keys and a property of the time-format model whose setter posts
// `ZVNotices::forceUpdateMenubarItems`) and one row here, which also gives the time-format pane
// its check box; only identifiers that other code names need a constant below.
class ZVMenubarManager {
public:
    struct Module {
        const char* identifier;
        std::unique_ptr<ZVSICommonItem> (*makeView)();
        // Whether the settings put the module in the menu bar, where a check box of its own does
        // not say it; null for a module that is only drawn where it is asked for by name.
        bool (*isChosen)() = nullptr;
        // The check box of the time-format pane's "Menu bar:" group that puts the module in the
        // menu bar: its title and the property of the time-format model it sets.
        const char* checkBoxTitle = nullptr;
        const char* timeFormatProperty = nullptr;
    };
    // Every module, in the order the menu bar shows them.
    static const std::vector<Module>& modules();
    // The identifiers the settings choose, in that order; the digital clock when they choose none.
    static QStringList chosenIdentifiers();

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
