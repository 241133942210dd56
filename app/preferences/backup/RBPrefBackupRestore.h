#pragma once

#include "app/core/settings/QXiCloudDriveObject.h"
#include "app/preferences/RBPrefViewGeneric.h"

#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The Backup/Restore pane: where backups go (a file of the user's choice, or the fixed file of
// the cloud folder), a back-up and a restore button, and the status of the cloud place. A backup
// replaces the chosen file only once the new one is complete; a restore merges nothing unless
// the file holds settings in their expected forms; either failure is told in the status text.
class RBPrefBackupRestore : public RBPrefViewGeneric, public QXiCloudDriveObjectDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 backupType READ backupType WRITE setBackupType)
public:
    explicit RBPrefBackupRestore(QWidget* parent = nullptr);
    ~RBPrefBackupRestore() override;

    void attachModelToView() override;
    void removeCustomControl() override;

    qint64 backupType() const override { return m_backupType; }
    void setBackupType(qint64 type);
    void changeBackupType(int tag);
    void updateUIAsPerBackupType();
    // Lets the user pick the cloud folder (a folder a sync client keeps in step).
    void chooseCloudFolder();

    void actionBackup();
    void backupLocal();
    void actionRestore();
    void restoreLocal();
    // Writes the backup to that file now; false (and the failure shown) when it could not.
    bool backupToFile(const QString& path);
    void restoreContinueWithFile(const QString& path) override;

    void startProgressAnimation() override;
    void stopProgressAnimation() override;
    void labelMessageStringValue(const QString& text) override;
    void restoreButtonEnable() override;
    void restoreButtonDisable() override;
    void iCloudActivated() override;
    void iCloudNotActivated() override;

    QRadioButton* btnBackupLocal() const { return m_btnBackupLocal; }
    QRadioButton* btnBackupDropbox() const { return m_btnBackupDropbox; }
    QRadioButton* btnBackupCloud() const { return m_btnBackupCloud; }
    QCheckBox* btnSynciCloud() const { return m_btnSynciCloud; }
    QLabel* labelMessage() const { return m_labelMessage; }
    QProgressBar* prgIndicator() const { return m_prgIndicator; }
    QPushButton* btnBackup() const { return m_btnBackup; }
    QPushButton* btnRestore() const { return m_btnRestore; }
    QPushButton* btnChooseCloudFolder() const { return m_btnChooseCloudFolder; }
    QXiCloudDriveObject* iCloudDriveObject() const { return m_iCloud; }
    QObject* currentService() const { return m_currentService; }

private:
    void reportFailure(const QString& message);

    qint64 m_backupType = 0;
    QRadioButton* m_btnBackupLocal;
    QRadioButton* m_btnBackupDropbox;
    QRadioButton* m_btnBackupCloud;
    QButtonGroup* m_places;
    QCheckBox* m_btnSynciCloud;
    QLabel* m_labelMessage;
    QProgressBar* m_prgIndicator;
    QPushButton* m_btnBackup;
    QPushButton* m_btnRestore;
    QPushButton* m_btnChooseCloudFolder;
    QPointer<QXiCloudDriveObject> m_iCloud;
    QPointer<QXiCloudDriveObject> m_currentService;
};
