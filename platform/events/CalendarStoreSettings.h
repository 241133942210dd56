#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What the user decided about the program's calendar access, and where else calendars are kept.
// Both live in $XDG_CONFIG_HOME/zonavia/calendar-store.plist, read and written as the settings are
// (PreferencesSuite); the program and its event service read the same file.
class CalendarStoreSettings {
public:
    // Access to events is a consent the program asks for once; until the user answers it is not
    // determined, and only Authorized lets events be read.
    enum class Authorization { NotDetermined = 0, Authorized = 1, Denied = 2, Restricted = 3 };

    static Authorization authorization();
    static bool setAuthorization(Authorization authorization);

    // Folders of calendars (or single .ics files) besides the program's own calendar folder.
    static QStringList sourcePaths();
    static bool setSourcePaths(const QStringList& paths);

    static QString filePath();
};

} // namespace platform
