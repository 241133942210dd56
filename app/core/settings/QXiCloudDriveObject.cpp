/*
 * Keeps the backup pane in step with one backup file in a cloud folder. Setting a delegate checks
 * the container; if there is one and the pane has this place selected, a folder watcher starts,
 * and each change it reports leads through updateFiles() to the recorded path and the pane's
 * button and label. A null m_fileToRestore means there is nothing to restore. The container path
 * is cached, so checkCloudAvailability() must have run before the other calls can find a folder.
 */
#include "app/core/settings/QXiCloudDriveObject.h"

#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "platform/cloud/UbiquityContainer.h"
#include "platform/core/FileWatcher.h"
#include "platform/time/DateFormatter.h"

#include <QDir>
#include <QFileInfo>

QXiCloudDriveObject::QXiCloudDriveObject(QObject* parent)
    : QObject(parent)
{
}

QXiCloudDriveObject::~QXiCloudDriveObject()
{
    endCloudService();
}

// The delegate is not owned, so a pane must pass null before it is destroyed. Null only detaches
// the pane: a running watcher goes on, and the calls to the delegate are skipped.
void QXiCloudDriveObject::setUiDelegate(QXiCloudDriveObjectDelegate* delegate)
{
    m_uiDelegate = delegate;
    if (delegate)
        checkCloudAvailability();
}

bool QXiCloudDriveObject::checkCloudAvailability()
{
    m_ubiquityContainer = platform::UbiquityContainer::containerFolder();
    if (m_ubiquityContainer.isNull()) {
        m_fileToRestore.clear();
        endCloudService();
        if (m_uiDelegate)
            m_uiDelegate->iCloudNotActivated();
        return false;
    }
    // The pane hears that the place is available before it is asked for its backup type, so it can
    // settle its selection in between.
    if (m_uiDelegate) {
        m_uiDelegate->iCloudActivated();
        if (m_uiDelegate->backupType() == RBPrefBackupRestoreModel::ICloudDrive)
            loadDocument();
    }
    return true;
}

// Resetting the pointer makes isWatching() false and lets this be called repeatedly, since
// deleting null does nothing.
void QXiCloudDriveObject::endCloudService()
{
    delete m_query;
    m_query = nullptr;
}

QString QXiCloudDriveObject::pathToiCloudFolder() const
{
    // The cached container only decides whether there is a folder; the folder itself is asked for
    // anew on each call.
    return m_ubiquityContainer.isNull() ? QString() : platform::UbiquityContainer::documentsFolder();
}

void QXiCloudDriveObject::loadDocument()
{
    if (m_uiDelegate) {
        m_uiDelegate->restoreButtonDisable();
        m_uiDelegate->labelMessageStringValue({});
    }
    // Drops an earlier watcher first, so that a repeated start does not leave two of them
    // reporting the same folder.
    endCloudService();
    const QString folder = pathToiCloudFolder();
    if (folder.isNull())
        return;
    // A sync client replaces the file behind our back: watching the folder sees every version.
    m_query = new platform::FileWatcher(this);
    m_query->addPath(folder);
    connect(m_query, &platform::FileWatcher::directoryChanged, this, [this] {
        if (m_uiDelegate)
            m_uiDelegate->startProgressAnimation();
        updateFiles();
    });
    // The first look comes after the watcher is connected, so a file that arrives in between is
    // not missed.
    updateFiles();
}

void QXiCloudDriveObject::updateFiles()
{
    const QString folder = pathToiCloudFolder();
    const QString file
        = folder.isNull() ? QString() : QDir(folder).filePath(QString::fromLatin1(backupFileName));
    if (file.isNull() || !QFileInfo(file).isFile()) {
        m_fileToRestore.clear();
        noBackupAvailable();
        return;
    }
    if (m_uiDelegate)
        m_uiDelegate->startProgressAnimation();
    updateObjectWithFilePresentAtURL(file);
    if (m_uiDelegate)
        m_uiDelegate->stopProgressAnimation();
}

void QXiCloudDriveObject::updateObjectWithFilePresentAtURL(const QString& path)
{
    const QFileInfo info(path);
    // Not every file system records a creation time; the modification time then stands in.
    QDateTime made = info.birthTime();
    if (!made.isValid())
        made = info.lastModified();
    if (!info.isFile() || !made.isValid()) {
        if (m_uiDelegate)
            m_uiDelegate->labelMessageStringValue({});
        m_fileToRestore.clear();
        return;
    }
    m_fileToRestore = path;
    if (m_uiDelegate) {
        // Dividing by 1000.0 keeps the fraction: 1500 ms becomes 1.5 s, where an integer division
        // would give 1.
        m_uiDelegate->labelMessageStringValue(lastBackupText(made.toMSecsSinceEpoch() / 1000.0));
        m_uiDelegate->restoreButtonEnable();
    }
}

QString QXiCloudDriveObject::lastBackupText(double secondsSince1970)
{
    platform::DateFormatter formatter;
    formatter.setDateStyle(platform::DateFormatter::Style::Long);
    formatter.setTimeStyle(platform::DateFormatter::Style::Short);
    const QString when = formatter.stringFromDate(platform::Date(secondsSince1970));
    // Both texts go in through one arg() call, so a "%2" inside the translated label would not be
    // taken for a placeholder.
    return QStringLiteral("%1 %2").arg(
        QXMessagesObject::QXLocalizeTitledStringAll(QStringLiteral("Last backup")), when);
}

QString QXiCloudDriveObject::actionBackupConfig(const QString& path)
{
    const QString folder = pathToiCloudFolder();
    QString failure;
    if (folder.isNull()
        || !RBPrefBackupRestoreModel::copyFileAtomically(
            path, QDir(folder).filePath(QString::fromLatin1(backupFileName))))
        failure = QXMessagesObject::QXLocalizeString(QStringLiteral("The backup could not be saved."));
    if (m_uiDelegate)
        m_uiDelegate->stopProgressAnimation();
    // The watcher may not report a file replaced by a rename: look again.
    if (failure.isNull() && m_query)
        updateFiles();
    return failure;
}

void QXiCloudDriveObject::actionRestoreConfig()
{
    // With a file to restore, the animation is still running when the pane takes over, so stopping
    // it is left to the pane; without one, noBackupAvailable() stops it.
    if (m_uiDelegate)
        m_uiDelegate->startProgressAnimation();
    if (m_fileToRestore.isNull()) {
        noBackupAvailable();
        return;
    }
    if (m_uiDelegate)
        m_uiDelegate->restoreContinueWithFile(m_fileToRestore);
}

void QXiCloudDriveObject::noBackupAvailable()
{
    if (!m_uiDelegate)
        return;
    m_uiDelegate->restoreButtonDisable();
    m_uiDelegate->labelMessageStringValue({});
    m_uiDelegate->stopProgressAnimation();
}
