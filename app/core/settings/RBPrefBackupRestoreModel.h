#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

#include <QString>

// The backup place of the backup pane, and the settings backup itself: writing all backed-up
// settings to a file and restoring them from one.
class RBPrefBackupRestoreModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 backupType READ backupType WRITE setBackupType NOTIFY backupTypeChanged)
    Q_PROPERTY(qint64 iCloudSync READ iCloudSync WRITE setICloudSync NOTIFY iCloudSyncChanged)

public:
    static constexpr const char* backupTypeKey = ZVSettingsKeys::prefzvBackupType;
    static constexpr const char* iCloudSyncKey = ZVSettingsKeys::prefzvBackupSyncIcloud;
    enum BackupType : qint64 { Local = 0, Dropbox = 1, ICloudDrive = 2 };

    // A restore of more clocks than this is refused: the window lists every clock, and this many
    // are far beyond what anyone keeps.
    static constexpr int kMaximumRestoredClocks = 500;

    using RBPrefModelGeneric::RBPrefModelGeneric;

    void beforeLoadPreferences() override { enableAllByDefault(); }
    void enableAllByDefault() { }
    // A stored place of 1 (a service this program lacks) shows as 0 and stays stored as 1.
    void loadPreferences() override;

    qint64 backupType() const { return m_backupType; }
    void setBackupType(qint64 value);
    qint64 iCloudSync() const { return m_iCloudSync; }
    void setICloudSync(qint64 value);

    // The file name offered for a backup on this computer: "Zonavia(<computer>) backup.zvbk",
    // the computer's name without / \ ? % * | " < >.
    static QString deviceNameUnixFriendly();
    static QString deviceNameUnixFriendlyForHostName(const QString& hostName);

    // Writes every backed-up setting into a backup file at `destination`, replacing what is there
    // only once the new file is complete. Answers the message to show on failure, null on success.
    static QString backupPreferencesToFile(const QString& destination);
    // Reads the backup file and, only when it holds settings in their expected forms, at most
    // kMaximumRestoredClocks clocks and the result fits the settings file, merges them into the
    // store. Answers the message to show on failure (nothing merged), null on success.
    static QString restorePreferencesFromFile(const QString& path);
    // The failure message for a dictionary read from a backup file; null when it can be merged.
    static QString validationFailureForBackup(const QVariantMap& dictionary);
    // Whether the clock reader can show a restored clock record: each of its values of the type
    // the reader takes, and a zone the system knows unless the clock is on Mars.
    static bool isReadableClock(const QVariantMap& record);
    // Copies a file to `destination` atomically (a temporary file renamed over it).
    static bool copyFileAtomically(const QString& source, const QString& destination);
    // The message for a backup that could not be written to `destination`: a full disk, a folder
    // that cannot be written to or is missing, a folder in the file's place, or the system's words.
    static QString backupFailureForError(int error, const QString& destination);

signals:
    void backupTypeChanged();
    void iCloudSyncChanged();

private:
    qint64 m_backupType = 0;
    qint64 m_iCloudSync = 0;
};
