#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Writes and reads the settings backup file: a zip archive with the one entry
// "com.korvane.zonavia.plist", an XML property list whose root is a dictionary of settings. The
// entry is read into memory; nothing is ever extracted from an archive to disk.
class QXZipUnzip {
public:
    static constexpr const char* entryName = "com.korvane.zonavia.plist";
    static constexpr const char* archiveName = "bckp.zvbk";

    // Writes the dictionary as "bckp.zvbk" in the program's temporary folder (cleared first) and
    // answers its path; null for a missing dictionary or when the archive could not be written.
    static QString createBackupFileFromDico(const std::optional<QVariantMap>& dictionary);
    // The settings in the archive at `path`; empty when it is not an archive or holds no readable
    // dictionary under the entry.
    static QVariantMap restoreBackupToDicoAtPath(const QString& path);
    // Deletes everything in the program's own temporary folder; errors are ignored.
    static void clearCache();
};
