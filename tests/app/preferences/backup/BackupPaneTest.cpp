// The Backup/Restore pane: its place follows the model both ways, the cloud place is offered only
// with a cloud folder, and failures are told in the pane.
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/preferences/backup/RBPrefBackupRestore.h"
#include "platform/cloud/UbiquityContainer.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using zvtest::cityEntry;

class BackupPaneTest : public WorldClocksFixture {
protected:
    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        modelWith({ { "paris", cityEntry("Paris", "Europe/Paris") } }, { "paris" });
        platform::UbiquityContainer::setOverrideForTesting(QString());
    }
    void TearDown() override
    {
        platform::UbiquityContainer::setOverrideForTesting(std::nullopt);
        WorldClocksFixture::TearDown();
    }
    static RBPrefBackupRestoreModel* model()
    {
        return QXPreferencesModel::sharedInstance().backupRestoreModel();
    }
    QTemporaryDir m_files;
};

TEST_F(BackupPaneTest, PlaceAndSyncBoxAreBoundBothWays)
{
    RBPrefBackupRestore pane;
    pane.setModel(model());
    EXPECT_TRUE(pane.btnBackupLocal()->isChecked());
    EXPECT_FALSE(pane.btnBackupCloud()->isEnabled());

    pane.btnSynciCloud()->click();
    EXPECT_EQ(model()->iCloudSync(), 1);
    EXPECT_EQ(group()->value("prefzvBackupSyncIcloud").toLongLong(), 1);
    model()->setICloudSync(0);
    EXPECT_FALSE(pane.btnSynciCloud()->isChecked());

    // With a cloud folder the place can be chosen; the restore waits for a backup there.
    platform::UbiquityContainer::setOverrideForTesting(m_files.path());
    RBPrefBackupRestore cloudPane;
    cloudPane.setModel(model());
    ASSERT_TRUE(cloudPane.btnBackupCloud()->isEnabled());
    cloudPane.btnBackupCloud()->click();
    EXPECT_EQ(group()->value("prefzvBackupType").toLongLong(), 2);
    EXPECT_TRUE(cloudPane.btnBackupCloud()->isChecked());
    EXPECT_TRUE(pane.btnBackupCloud()->isChecked()); // the other pane follows the model
    EXPECT_TRUE(cloudPane.btnBackup()->isEnabled());
    EXPECT_FALSE(cloudPane.btnRestore()->isEnabled());
    cloudPane.btnBackup()->click();
    EXPECT_TRUE(QFile::exists(m_files.filePath("Documents/zonavia_settings.zvbk")));
    EXPECT_TRUE(cloudPane.btnRestore()->isEnabled());
    EXPECT_TRUE(cloudPane.labelMessage()->text().startsWith("Last backup: "));
    model()->setBackupType(0);
    EXPECT_TRUE(cloudPane.btnBackupLocal()->isChecked());
    EXPECT_TRUE(cloudPane.btnRestore()->isEnabled());
}

TEST_F(BackupPaneTest, FailedBackupOrRestoreIsToldAndChangesNothing)
{
    RBPrefBackupRestore pane;
    pane.setModel(model());
    EXPECT_FALSE(pane.backupToFile(m_files.filePath("gone/x.zvbk")));
    EXPECT_FALSE(pane.labelMessage()->isHidden());
    EXPECT_FALSE(pane.labelMessage()->text().isEmpty());

    const QVariantMap before = settingsOnly();
    QFile junk(m_files.filePath("junk.zvbk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a backup");
    junk.close();
    pane.restoreContinueWithFile(junk.fileName());
    EXPECT_EQ(pane.labelMessage()->text(), "This file is not a Zonavia settings backup.");
    EXPECT_EQ(settingsOnly(), before);

    // A good backup restores and clears the message.
    ASSERT_TRUE(pane.backupToFile(m_files.filePath("good.zvbk")));
    pane.restoreContinueWithFile(m_files.filePath("good.zvbk"));
    EXPECT_TRUE(pane.labelMessage()->isHidden());
}

// Tab goes through the pane as it reads: the places, the cloud folder's button beside its place,
// the sync box, then Restore… and Back Up… as they stand in the bottom row.
TEST_F(BackupPaneTest, TabFollowsThePaneAsItReads)
{
    RBPrefBackupRestore pane;
    pane.setModel(model());
    QList<QWidget*> chain;
    for (QWidget* w = pane.btnBackupLocal(); w && !chain.contains(w); w = w->nextInFocusChain())
        if (w->isVisibleTo(&pane) && (w->focusPolicy() & Qt::TabFocus) && pane.isAncestorOf(w))
            chain.append(w);
    const QList<QWidget*> expected { pane.btnBackupLocal(), pane.btnBackupCloud(), pane.btnChooseCloudFolder(),
        pane.btnSynciCloud(), pane.btnRestore(), pane.btnBackup() };
    QList<QWidget*> buttons;
    for (QWidget* w : chain)
        if (expected.contains(w))
            buttons.append(w);
    EXPECT_EQ(buttons, expected);
}

// A screen reader reads the cloud folder's button by the caption it shows.
TEST_F(BackupPaneTest, TheFolderButtonIsReadByItsCaption)
{
    RBPrefBackupRestore pane;
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(pane.btnChooseCloudFolder());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QString(pane.btnChooseCloudFolder()->text()).remove('&'));
}
