#pragma once

#include "platform/core/PreferencesSuite.h"

#include <QString>

// Tells the user, through a user notification, when the settings file was found damaged (and
// kept as a copy) or when the settings cannot be saved (a folder that cannot be written to, a full disk, a change
// too large to keep), naming the copy, the folder or the file. The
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
    // For a full disk or a change too large to keep, the text says so; else the folder cannot be
    // written to. `path` is the folder, or the file for a change too large.
    static QString cannotSaveText(platform::PreferencesSuite::Trouble trouble, const QString& path);
};
