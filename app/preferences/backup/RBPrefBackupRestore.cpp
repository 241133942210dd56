/*
 * Lets the user choose where settings are backed up, and runs the backup or restore there. The
 * model holds the choice: a click writes it to the model, and the binding hands it to
 * setBackupType, which refreshes the pane and ends or starts the cloud service. A local backup or
 * restore asks for a file and calls the model's static functions; the cloud place works through
 * m_currentService. attachModelToView creates the cloud object and the bindings, and
 * removeCustomControl takes both down.
 */
#include "app/preferences/backup/RBPrefBackupRestore.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXZipUnzip.h"
#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/panes/RBPrefControls.h"
#include "platform/cloud/UbiquityContainer.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/TabOrder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
// Both parts go into a single arg call, so a percent sign in the translated name is not mistaken
// for a place marker.
QString backupFilter()
{
    return QStringLiteral("%1 (*.%2)")
        .arg(prefLocalized("Zonavia settings backup"), QString::fromLatin1(QXPreferencesDB::backupFileType));
}
} // namespace

RBPrefBackupRestore::RBPrefBackupRestore(QWidget* parent)
    : RBPrefViewGeneric(parent)
    , m_btnBackupLocal(new QRadioButton(prefLocalized("A file on this computer"), this))
    , m_btnBackupDropbox(new QRadioButton(prefLocalized("Dropbox"), this))
    , m_btnBackupCloud(new QRadioButton(prefLocalized("The cloud folder"), this))
    , m_places(new QButtonGroup(this))
    , m_btnSynciCloud(
          new QCheckBox(prefLocalized("Keep these settings in step through the cloud folder"), this))
    , m_labelMessage(new QLabel(this))
    , m_prgIndicator(new QProgressBar(this))
    , m_btnBackup(new QPushButton(prefLocalized("&Back Up…"), this))
    , m_btnRestore(new QPushButton(prefLocalized("&Restore…"), this))
    , m_btnChooseCloudFolder(new QPushButton(prefLocalized("Choose Folder…"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto* intro = new QLabel(
        prefLocalized("Save every setting and world clock into one file, and bring them back on this or "
                      "another computer."),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto* placeBox = new QGroupBox(prefLocalized("Back up to"), this);
    auto* places = new QVBoxLayout(placeBox);
    // The button ids are the model's own backup types, which lets changeBackupType pass an id
    // straight on and updateUIAsPerBackupType find the button by type.
    m_places->addButton(m_btnBackupLocal, RBPrefBackupRestoreModel::Local);
    m_places->addButton(m_btnBackupDropbox, RBPrefBackupRestoreModel::Dropbox);
    m_places->addButton(m_btnBackupCloud, RBPrefBackupRestoreModel::ICloudDrive);
    // No Dropbox service stands behind this place, and a stored choice of it loads as a file on
    // this computer: the button is kept for its tag but never offered.
    m_btnBackupDropbox->setEnabled(false);
    m_btnBackupDropbox->setVisible(false);
    m_btnBackupCloud->setToolTip(prefLocalized("Available once a cloud folder is set for Zonavia."));
    places->addWidget(m_btnBackupLocal);
    places->addWidget(m_btnBackupDropbox);
    auto* cloudRow = new QHBoxLayout;
    cloudRow->addWidget(m_btnBackupCloud);
    cloudRow->addStretch(1);
    cloudRow->addWidget(m_btnChooseCloudFolder);
    places->addLayout(cloudRow);
    // Read by its caption, as it shows; what it chooses is its description.
    m_btnChooseCloudFolder->setAccessibleDescription(prefLocalized("Choose the cloud folder"));
    connect(m_btnChooseCloudFolder, &QPushButton::clicked, this, &RBPrefBackupRestore::chooseCloudFolder);
    places->addWidget(m_btnSynciCloud);
    column->addWidget(placeBox);
    // idClicked comes from clicks and not from setChecked, so checking a button in
    // updateUIAsPerBackupType does not write to the model again.
    connect(m_places, &QButtonGroup::idClicked, this, &RBPrefBackupRestore::changeBackupType);

    m_labelMessage->setWordWrap(true);
    m_labelMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty range makes the bar a busy indicator, as no step count is known.
    m_prgIndicator->setRange(0, 0);
    m_prgIndicator->setTextVisible(false);
    m_prgIndicator->setMaximumHeight(8);
    m_prgIndicator->setAccessibleName(prefLocalized("Working"));
    m_prgIndicator->hide();
    column->addWidget(m_labelMessage);
    column->addWidget(m_prgIndicator);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRestore);
    buttons->addWidget(m_btnBackup);
    column->addLayout(buttons);
    connect(m_btnBackup, &QPushButton::clicked, this, &RBPrefBackupRestore::actionBackup);
    connect(m_btnRestore, &QPushButton::clicked, this, &RBPrefBackupRestore::actionRestore);
    // Tab goes as the pane reads, top to bottom and leading to trailing.
    platform::chainTabOrder({ m_btnBackupLocal, m_btnBackupDropbox, m_btnBackupCloud, m_btnChooseCloudFolder,
        m_btnSynciCloud, m_btnRestore, m_btnBackup });
}

// Runs while the child controls still exist, since the base class deletes them later. A second
// call after an earlier removal finds m_iCloud empty and skips that part.
RBPrefBackupRestore::~RBPrefBackupRestore()
{
    removeCustomControl();
}

void RBPrefBackupRestore::attachModelToView()
{
    // Created before the bindings: binding backupType can call setBackupType, whose cloud case
    // takes m_iCloud as the current service.
    m_iCloud = new QXiCloudDriveObject(this);
    m_iCloud->setUiDelegate(this);
    QObject* backup = model();
    qxbindToObjectWithKeyPath(this, QStringLiteral("backupType"), backup, QStringLiteral("backupType"));
    qxbindToObjectWithKeyPath(
        m_btnSynciCloud, QStringLiteral("checked"), backup, QStringLiteral("iCloudSync"));
    // The binding skips a value the pane already holds, so the first place is shown here.
    updateUIAsPerBackupType();
}

void RBPrefBackupRestore::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("backupType"));
    qxunbindToObjectWithKeyPath(m_btnSynciCloud, QStringLiteral("checked"));
    if (m_iCloud) {
        // The delegate goes first, so that ending the service cannot call back into a pane being
        // taken down.
        m_iCloud->setUiDelegate(nullptr);
        m_iCloud->endCloudService();
        delete m_iCloud.data();
    }
    // It may have pointed to the cloud object just deleted.
    m_currentService = nullptr;
}

// Writes to the model and leaves m_backupType alone; that changes when the binding calls
// setBackupType.
void RBPrefBackupRestore::changeBackupType(int tag)
{
    if (auto* backup = modelAs<RBPrefBackupRestoreModel>())
        backup->setBackupType(tag);
}

void RBPrefBackupRestore::setBackupType(qint64 type)
{
    m_backupType = type;
    updateUIAsPerBackupType();
}

// Brings the pane in line with m_backupType: clears old messages, ends the running service, sets
// the buttons and starts the service of the new place. Calling it again for the same place
// restarts that service.
void RBPrefBackupRestore::updateUIAsPerBackupType()
{
    labelMessageStringValue({});
    stopProgressAnimation();
    // Ended before the switch replaces the pointer, or the former service would be left running.
    if (m_currentService)
        m_currentService->endCloudService();
    // A type without a button leaves the checked one as it is.
    if (QAbstractButton* chosen = m_places->button(static_cast<int>(m_backupType)))
        chosen->setChecked(true);
    switch (m_backupType) {
    case RBPrefBackupRestoreModel::Local:
        m_btnBackup->setEnabled(true);
        m_btnRestore->setEnabled(true);
        m_currentService = nullptr;
        break;
    case RBPrefBackupRestoreModel::Dropbox:
        m_btnBackup->setEnabled(false);
        m_btnRestore->setEnabled(false);
        break;
    case RBPrefBackupRestoreModel::ICloudDrive:
        m_btnBackup->setEnabled(true);
        // Restore stays off for the cloud until restoreButtonEnable is called.
        m_btnRestore->setEnabled(false);
        m_currentService = m_iCloud;
        break;
    default:
        break;
    }
    // Comes last, so that a call to iCloudNotActivated during the start is not undone by the
    // buttons being set afterwards.
    if (m_currentService)
        m_currentService->startCloudService();
}

// Cancelling, or an empty selection, leaves the folder as it was.
void RBPrefBackupRestore::chooseCloudFolder()
{
    QFileDialog dialog(
        window(), prefLocalized("Choose the cloud folder"), platform::UbiquityContainer::containerFolder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (rbPrefExec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return;
    platform::UbiquityContainer::setContainerFolder(folder);
    // The new folder has to be stored by now, as the availability check is meant for it. The
    // refresh that follows restarts the service if the cloud is the chosen place.
    if (m_iCloud)
        m_iCloud->checkCloudAvailability();
    updateUIAsPerBackupType();
}

void RBPrefBackupRestore::actionBackup()
{
    QXZipUnzip::clearCache();
    if (m_backupType == RBPrefBackupRestoreModel::Local) {
        // Queued, so the button's click is finished before the modal dialog opens.
        QMetaObject::invokeMethod(this, &RBPrefBackupRestore::backupLocal, Qt::QueuedConnection);
        return;
    }
    if (!m_currentService)
        return;
    startProgressAnimation();
    const QString archive
        = QXZipUnzip::createBackupFileFromDico(QXPreferencesDB::sharedInstance().backupedPreferences());
    // A null archive means that it could not be made, and the service is not asked. Otherwise the
    // service's answer counts: a null string is success, anything else is the message to show.
    const QString failure = archive.isNull() ? prefLocalized("The backup could not be saved.")
                                             : m_currentService->actionBackupConfig(archive);
    stopProgressAnimation();
    if (!failure.isNull())
        reportFailure(failure);
}

// Suggests a file in the documents folder named after the device; the default suffix is added when
// the typed name has none.
void RBPrefBackupRestore::backupLocal()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(window(), prefLocalized("Backup"),
        folder + QLatin1Char('/') + RBPrefBackupRestoreModel::deviceNameUnixFriendly(), backupFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(QXPreferencesDB::backupFileType));
    dialog.setLabelText(QFileDialog::Accept, prefLocalized("Backup"));
    if (rbPrefExec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    backupToFile(dialog.selectedFiles().constFirst());
}

// Answers whether the file was written. Success also clears the message of an earlier failure.
bool RBPrefBackupRestore::backupToFile(const QString& path)
{
    const QString failure = RBPrefBackupRestoreModel::backupPreferencesToFile(path);
    if (!failure.isNull()) {
        reportFailure(failure);
        return false;
    }
    labelMessageStringValue({});
    return true;
}

// Follows the same split as actionBackup: a queued file dialog for the local place, the service
// for the cloud. Without a service nothing happens.
void RBPrefBackupRestore::actionRestore()
{
    QXZipUnzip::clearCache();
    if (m_backupType == RBPrefBackupRestoreModel::Local) {
        QMetaObject::invokeMethod(this, &RBPrefBackupRestore::restoreLocal, Qt::QueuedConnection);
        return;
    }
    if (m_currentService)
        m_currentService->actionRestoreConfig();
}

void RBPrefBackupRestore::restoreLocal()
{
    QFileDialog dialog(window(), prefLocalized("Restore Zonavia configuration"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), backupFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, prefLocalized("Restore"));
    if (rbPrefExec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    restoreContinueWithFile(dialog.selectedFiles().constFirst());
}

// A null path means there is nothing to restore, so just the progress bar is stopped. After a
// successful restore the message is cleared for the local place only; with another place chosen,
// the label keeps its text.
void RBPrefBackupRestore::restoreContinueWithFile(const QString& path)
{
    if (path.isNull()) {
        stopProgressAnimation();
        return;
    }
    const QString failure = RBPrefBackupRestoreModel::restorePreferencesFromFile(path);
    stopProgressAnimation();
    if (!failure.isNull())
        reportFailure(failure);
    else if (m_backupType == RBPrefBackupRestoreModel::Local)
        labelMessageStringValue({});
}

// The message is also sent as an accessibility message, since a changed label does not take the
// focus.
void RBPrefBackupRestore::reportFailure(const QString& message)
{
    labelMessageStringValue(message);
    QXMessagesObject::qxAccessibilityMessage(message);
}

void RBPrefBackupRestore::startProgressAnimation()
{
    m_prgIndicator->show();
}

void RBPrefBackupRestore::stopProgressAnimation()
{
    m_prgIndicator->hide();
}

void RBPrefBackupRestore::labelMessageStringValue(const QString& text)
{
    m_labelMessage->setText(text);
    // A hidden label takes no room in the column, so an empty message leaves no gap.
    m_labelMessage->setVisible(!text.isEmpty());
}

void RBPrefBackupRestore::restoreButtonEnable()
{
    m_btnRestore->setEnabled(true);
}

void RBPrefBackupRestore::restoreButtonDisable()
{
    m_btnRestore->setEnabled(false);
}

// Frees the choice of the cloud only; Back Up and Restore keep their state.
void RBPrefBackupRestore::iCloudActivated()
{
    m_btnBackupCloud->setEnabled(true);
}

void RBPrefBackupRestore::iCloudNotActivated()
{
    m_btnBackupCloud->setEnabled(false);
    // With the local place chosen, its two buttons must go on working, so they are disabled only
    // when the cloud is the current choice.
    if (m_backupType == RBPrefBackupRestoreModel::ICloudDrive) {
        m_btnBackup->setEnabled(false);
        m_btnRestore->setEnabled(false);
        labelMessageStringValue(prefLocalized("No cloud folder is set for Zonavia."));
    }
}
