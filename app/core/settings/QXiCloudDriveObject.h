#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {
class FileWatcher;
}

// What the cloud-drive place tells the backup pane.
class QXiCloudDriveObjectDelegate {
public:
    virtual ~QXiCloudDriveObjectDelegate() = default;
    virtual qint64 backupType() const = 0;
    virtual void iCloudActivated() = 0;
    virtual void iCloudNotActivated() = 0;
    virtual void restoreButtonEnable() = 0;
    virtual void restoreButtonDisable() = 0;
    virtual void labelMessageStringValue(const QString& text) = 0;
    virtual void startProgressAnimation() = 0;
    virtual void stopProgressAnimation() = 0;
    virtual void restoreContinueWithFile(const QString& path) = 0;
};

// The cloud-drive place of the settings backup: one fixed file, "zonavia_settings.zvbk", in
// "Documents" of the cloud container folder (platform::UbiquityContainer). Unavailable while no
// container folder is configured. While it is the pane's current service it watches that folder
// and shows the time of the last backup. Main thread only.
// Despite its name no online account is involved: the cloud place is a folder the user named.
class QXiCloudDriveObject : public QObject {
    Q_OBJECT
public:
    static constexpr const char* backupFileName = "zonavia_settings.zvbk";

    explicit QXiCloudDriveObject(QObject* parent = nullptr);
    ~QXiCloudDriveObject() override;

    QXiCloudDriveObjectDelegate* uiDelegate() const { return m_uiDelegate; }
    // Stores the pane and checks the container at once.
    void setUiDelegate(QXiCloudDriveObjectDelegate* delegate);
    bool checkCloudAvailability();
    QString ubiquityContainer() const { return m_ubiquityContainer; }
    QString fileToRestore() const { return m_fileToRestore; }
    bool isWatching() const { return m_query != nullptr; }

    void startCloudService() { loadDocument(); }
    void endCloudService();
    void loadDocument();
    void updateFiles();
    QString pathToiCloudFolder() const;
    // Copies a new backup file in, replacing the previous one only once the copy is complete;
    // answers the failure message, null on success.
    QString actionBackupConfig(const QString& path);
    void actionRestoreConfig();
    void noBackupAvailable();
    void updateObjectWithFilePresentAtURL(const QString& path);
    // The status text for a backup made at that time: "Last backup: <long date> <short time>".
    static QString lastBackupText(double secondsSince1970);

private:
    QXiCloudDriveObjectDelegate* m_uiDelegate = nullptr;
    QString m_ubiquityContainer;
    QString m_fileToRestore;
    platform::FileWatcher* m_query = nullptr;
};
