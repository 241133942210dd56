// Backing the settings up into a file the user chose, and restoring them: the file is replaced
// only by a complete backup, and a file that is not a backup merges nothing and says so.
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/QXZipUnzip.h"
#include "app/core/settings/QXiCloudDriveObject.h"
#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "platform/cloud/UbiquityContainer.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Zip.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QVariantMap clocks()
{
    return {
        { "worldClocks",
            QVariantMap { { "tokyo", QVariantMap { { "City", "Tokyo" }, { "TimeZone", "Asia/Tokyo" } } },
                { "paris", QVariantMap { { "City", "Paris" }, { "TimeZone", "Europe/Paris" } } } } },
        { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "tokyo", "paris" } },
        { "zvBackgroundColor", integer(2) },
    };
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray backupHolding(const QVariant& root)
{
    return platform::Zip::archiveWithSingleEntry(
        QString::fromLatin1(QXZipUnzip::entryName), platform::PropertyList::serialize(root));
}

} // namespace

class BackupRestoreTest : public SettingsFixture {
protected:
    QTemporaryDir m_files;
};

TEST_F(BackupRestoreTest, BackupRestoredIntoFreshSettingsGivesTheSameClocks)
{
    storeWith(clocks());
    const QString path = m_files.filePath("mine.zvbk");
    writeFile(path, "an older backup");
    EXPECT_TRUE(RBPrefBackupRestoreModel::backupPreferencesToFile(path).isNull());
    const QVariantMap before = settingsOnly();

    resetEverything();
    storeWith();
    EXPECT_TRUE(RBPrefBackupRestoreModel::restorePreferencesFromFile(path).isNull());
    EXPECT_EQ(settingsOnly().value("worldClocks"), before.value("worldClocks"));
    EXPECT_EQ(settingsOnly().value("com.korvane.combinedwindow.worldclocksordering"),
        before.value("com.korvane.combinedwindow.worldclocksordering"));
    EXPECT_EQ(settingsOnly().value("zvBackgroundColor").toLongLong(), 2);
    // The program's own temporary copies are gone.
    EXPECT_TRUE(QDir(platform::StandardPaths::temporaryFolder()).isEmpty());
}

TEST_F(BackupRestoreTest, BackupThatCannotBeWrittenSaysSoAndKeepsThePreviousFile)
{
    storeWith(clocks());
    // A destination whose folder is gone, and one that is a folder.
    const QString missing = m_files.filePath("gone/mine.zvbk");
    EXPECT_FALSE(RBPrefBackupRestoreModel::backupPreferencesToFile(missing).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    QDir(m_files.path()).mkpath("folder.zvbk");
    EXPECT_FALSE(
        RBPrefBackupRestoreModel::backupPreferencesToFile(m_files.filePath("folder.zvbk")).isEmpty());

    // A read-only folder keeps its old backup whole.
    QDir(m_files.path()).mkpath("locked");
    const QString kept = m_files.filePath("locked/mine.zvbk");
    writeFile(kept, "previous backup");
    QFile::setPermissions(m_files.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(m_files.filePath("locked/probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(RBPrefBackupRestoreModel::backupPreferencesToFile(kept).isEmpty());
    EXPECT_EQ(readFile(kept), "previous backup");
    QFile::setPermissions(
        m_files.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(BackupRestoreTest, FileThatIsNoBackupMergesNothingAndSaysSo)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "not an archive", "plain text" },
        { "archive without the settings entry",
            platform::Zip::archiveWithSingleEntry(
                "other.plist", platform::PropertyList::serialize(clocks())) },
        { "entry that is not a property list",
            platform::Zip::archiveWithSingleEntry(QXZipUnzip::entryName, "<<>>") },
        { "settings that are an array", backupHolding(QVariantList { 1, 2 }) },
        { "an empty dictionary", backupHolding(QVariantMap()) },
        { "no key the program backs up", backupHolding(QVariantMap { { "somethingElse", 1 } }) },
        { "clocks that are not a dictionary",
            backupHolding(QVariantMap { { "worldClocks", "Tokyo" }, { "zvBackgroundColor", integer(1) } }) },
        { "a clock that is not a record",
            backupHolding(QVariantMap { { "worldClocks", QVariantMap { { "tokyo", 3 } } } }) },
        { "an order that is not a list of ids",
            backupHolding(
                QVariantMap { { "com.korvane.combinedwindow.worldclocksordering", QVariantList { 1 } } }) },
    };
    storeWith(clocks());
    const QVariantMap before = settingsOnly();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_files.filePath("candidate.zvbk");
        writeFile(path, c.bytes);
        EXPECT_FALSE(RBPrefBackupRestoreModel::restorePreferencesFromFile(path).isEmpty());
        EXPECT_EQ(settingsOnly(), before);
    }
    EXPECT_FALSE(
        RBPrefBackupRestoreModel::restorePreferencesFromFile(m_files.filePath("absent.zvbk")).isEmpty());
}

TEST_F(BackupRestoreTest, BackupPlaceOfAMissingServiceShowsLocalAndStaysStored)
{
    storeWith({ { "prefzvBackupType", integer(1) }, { "prefzvBackupSyncIcloud", integer(1) } });
    auto* model = RBPrefModelGeneric::create<RBPrefBackupRestoreModel>();
    EXPECT_EQ(model->backupType(), 0);
    EXPECT_EQ(model->iCloudSync(), 1);
    EXPECT_EQ(group()->value("prefzvBackupType").toLongLong(), 1);
    model->setBackupType(2);
    EXPECT_EQ(group()->value("prefzvBackupType").toLongLong(), 2);
    delete model;
}

TEST_F(BackupRestoreTest, OfferedFileNameDropsCharactersFileSystemsRefuse)
{
    EXPECT_EQ(RBPrefBackupRestoreModel::deviceNameUnixFriendlyForHostName("Ann's \"Desk/top\" <1>?%*|\\"),
        "Zonavia(Ann's Desktop 1) backup.zvbk");
    EXPECT_EQ(
        RBPrefBackupRestoreModel::deviceNameUnixFriendlyForHostName("atlas"), "Zonavia(atlas) backup.zvbk");
}

// The cloud place, driven as the pane drives it.
class RecordingPane : public QXiCloudDriveObjectDelegate {
public:
    qint64 type = 2;
    bool activated = false;
    bool restoreEnabled = false;
    QString message;
    QString restored;
    qint64 backupType() const override { return type; }
    void iCloudActivated() override { activated = true; }
    void iCloudNotActivated() override { activated = false; }
    void restoreButtonEnable() override { restoreEnabled = true; }
    void restoreButtonDisable() override { restoreEnabled = false; }
    void labelMessageStringValue(const QString& text) override { message = text; }
    void startProgressAnimation() override { }
    void stopProgressAnimation() override { }
    void restoreContinueWithFile(const QString& path) override { restored = path; }
};

TEST_F(BackupRestoreTest, CloudPlaceNeedsAConfiguredFolderAndKeepsOneBackupThere)
{
    storeWith(clocks());
    RecordingPane pane;
    platform::UbiquityContainer::setOverrideForTesting(QString());
    {
        QXiCloudDriveObject cloud;
        cloud.setUiDelegate(&pane);
        EXPECT_FALSE(pane.activated);
        EXPECT_TRUE(cloud.pathToiCloudFolder().isNull());
        EXPECT_FALSE(cloud.actionBackupConfig(m_files.filePath("x")).isEmpty());
        cloud.actionRestoreConfig();
        EXPECT_TRUE(pane.restored.isNull());
    }

    platform::UbiquityContainer::setOverrideForTesting(m_files.path());
    QXiCloudDriveObject cloud;
    cloud.setUiDelegate(&pane);
    EXPECT_TRUE(pane.activated);
    EXPECT_TRUE(cloud.isWatching());
    EXPECT_FALSE(pane.restoreEnabled);
    // Another backup file in the folder is not ours.
    writeFile(m_files.filePath("Documents/other.zvbk"), "x");
    cloud.updateFiles();
    EXPECT_FALSE(pane.restoreEnabled);

    for (int i = 0; i < 2; ++i) {
        const QString archive
            = QXZipUnzip::createBackupFileFromDico(QXPreferencesDB::sharedInstance().backupedPreferences());
        EXPECT_TRUE(cloud.actionBackupConfig(archive).isNull());
    }
    const QString stored = m_files.filePath("Documents/zonavia_settings.zvbk");
    EXPECT_EQ(
        QXZipUnzip::restoreBackupToDicoAtPath(stored).value("worldClocks"), clocks().value("worldClocks"));
    EXPECT_TRUE(pane.restoreEnabled);
    EXPECT_TRUE(pane.message.startsWith("Last backup: ")) << pane.message.toStdString();
    cloud.actionRestoreConfig();
    EXPECT_EQ(pane.restored, stored);
    platform::UbiquityContainer::setOverrideForTesting(std::nullopt);
}
