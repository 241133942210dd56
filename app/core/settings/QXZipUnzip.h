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
    // Why a backup file gave no settings.
    enum class ReadFailure {
        None,
        Unreadable, // the file could not be opened or read (`reason` says why)
        NotAFile, // a folder, FIFO, device or socket: never waited on or read to its end
        TooLarge, // larger than any backup the program writes
        SettingsTooLarge, // settings larger than the store keeps in its file
        NotABackup, // not an archive, no readable dictionary under the entry
    };
    // The largest backup file read: its one entry is a settings file, which the store keeps
    // under platform::PreferencesSuite::kMaximumFileSize.
    static constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;

    // The settings in the archive at `path`; empty when it is not an archive or holds no readable
    // dictionary under the entry (`failure` and `reason`, when given, say why).
    static QVariantMap restoreBackupToDicoAtPath(
        const QString& path, ReadFailure* failure = nullptr, QString* reason = nullptr);
    // Deletes everything in the program's own temporary folder; errors are ignored.
    static void clearCache();
};
