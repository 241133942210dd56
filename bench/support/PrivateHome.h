#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points HOME and the XDG folders at a temporary folder for the life of the process, so that a
// benchmark never reads or writes the user's settings. Call it before anything reads a setting.
inline bool usePrivateHome()
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    return true;
}
