#pragma once

#include <QString>

// Tells the user, through a user notification, when the settings file was found damaged (and
// kept as a copy) or when the settings cannot be saved, naming the copy or the folder. The
// settings store reports these in the log only; this puts them in front of the user, once per
// cause. Main thread.
class ZVSettingsTroubleNotices {
public:
    static constexpr const char* damagedIdentifier = "com.korvane.zonavia.settings.damaged";
    static constexpr const char* cannotSaveIdentifier = "com.korvane.zonavia.settings.cannotsave";

    // Installs the settings store's trouble handler; null puts it back to none.
    static void install();
    static void uninstall();

    static QString damagedTitle();
    static QString damagedText(const QString& copyPath);
    static QString cannotSaveTitle();
    static QString cannotSaveText(const QString& folder);
};
