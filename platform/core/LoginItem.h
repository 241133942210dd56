#pragma once

#include <QString>

namespace platform {

// Starting a program when the user logs in: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<identifier>.desktop) that session managers run at login.
class LoginItem {
public:
    // True when the entry exists and is not switched off (Hidden, or the GNOME enable key false).
    static bool isEnabled(const QString& identifier);
    // Writes (atomically) or removes the entry. `programPath` is the program to start, `name` the
    // name session managers show. False when the identifier is not a plain file name, the program
    // path is empty, or the file could not be written or removed.
    static bool setEnabled(
        const QString& identifier, bool enabled, const QString& programPath, const QString& name);

    static QString autostartFolder();
    // Empty when the identifier cannot be a file name.
    static QString entryPath(const QString& identifier);
    // The text of the entry.
    static QString desktopEntry(const QString& programPath, const QString& name);
    // One argument of an Exec line, quoted and escaped as the Desktop Entry specification asks,
    // ready to be written as a string value (its own backslash escapes applied).
    static QString execArgument(const QString& argument);
};

} // namespace platform
