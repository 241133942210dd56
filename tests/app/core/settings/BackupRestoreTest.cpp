// Backing the settings up into a file the user chose, and restoring them: the file is replaced
// only by a complete backup, and a file that is not a backup merges nothing and says so.
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/QXZipUnzip.h"
#include "app/core/settings/QXiCloudDriveObject.h"
#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/core/support/ZVSettingsKeys.h"
#include "platform/cloud/UbiquityContainer.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Zip.h"

#include "tests/support/FullDisk.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Two clocks, an explicit order and one plain setting. The order differs from the map's own
// sorting, which puts paris before tokyo, so a lost order would show.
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

// Replaces any existing content. The assertion only leaves this helper: after a failed open the
// test is marked as failed, but the caller carries on. The file is closed on return, so the code
// under test sees all the bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// with content they know.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses the entry name that the program's own reader looks for, so a refusal comes from the
// content. The root may be any value, which lets tests wrap things that are not dictionaries.
QByteArray backupHolding(const QVariant& root)
{
    return platform::Zip::archiveWithSingleEntry(
        QString::fromLatin1(QXZipUnzip::entryName), platform::PropertyList::serialize(root));
}

// Text that does not compress, so that an archive of it passes the archive reader's ratio check.
QString noise(qsizetype length)
{
    // The characters are undefined until the loop has set each one. bounded(26) gives 0 to 25, so
    // the result is letters from a to z.
    QString text(length, Qt::Uninitialized);
    for (QChar& ch : text)
        ch = QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return text;
}

// Settings nested `levels` arrays deep, with a little noise at each level for the same reason.
QByteArray deeplyNestedBackup(int levels)
{
    // The text is built directly, so no nested value has to be constructed or serialized. Two
    // levels give two opening arrays, each followed by a six-letter comment, and then two closing
    // tags. The letters cannot form the double hyphen that is not allowed inside an XML comment.
    QByteArray xml("<plist version=\"1.0\">");
    for (int i = 0; i < levels; ++i)
        xml += "<array><!--" + noise(6).toLatin1() + "-->";
    for (int i = 0; i < levels; ++i)
        xml += "</array>";
    return platform::Zip::archiveWithSingleEntry(QString::fromLatin1(QXZipUnzip::entryName), xml + "</plist>");
}

// Builds matching records and order: a count of 2 gives clock0 and clock1 in both. Since no id is
// missing or repeated, a refusal can only come from the number of clocks.
QVariantMap clocksNamed(int count)
{
    QVariantMap records;
    QVariantList order;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("clock%1").arg(i);
        records.insert(id, QVariantMap { { "City", "Tokyo" }, { "TimeZone", "Asia/Tokyo" } });
        order.append(id);
    }
    return { { "worldClocks", records }, { "com.korvane.combinedwindow.worldclocksordering", order } };
}

} // namespace

class BackupRestoreTest : public SettingsFixture {
protected:
    // A new folder for each test, deleted with its content when the fixture is destroyed.
    QTemporaryDir m_files;
};

TEST_F(BackupRestoreTest, BackupRestoredIntoFreshSettingsGivesTheSameClocks)
{
    storeWith(clocks());
    const QString path = m_files.filePath("mine.zvbk");
    // The destination already exists, so the backup has to replace the old content and not merely
    // create a file.
    writeFile(path, "an older backup");
    // Backup and restore both answer with a message for the user; a null string means success.
    EXPECT_TRUE(RBPrefBackupRestoreModel::backupPreferencesToFile(path).isNull());
    const QVariantMap before = settingsOnly();

    // Clears the settings after the snapshot, so the clocks compared below have to come out of the
    // file.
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
    // Creates a folder under the very name the backup is to be written to.
    QDir(m_files.path()).mkpath("folder.zvbk");
    EXPECT_FALSE(
        RBPrefBackupRestoreModel::backupPreferencesToFile(m_files.filePath("folder.zvbk")).isEmpty());

    // A read-only folder keeps its old backup whole.
    QDir(m_files.path()).mkpath("locked");
    const QString kept = m_files.filePath("locked/mine.zvbk");
    writeFile(kept, "previous backup");
    // Without write permission on the folder no file can be created or renamed in it, while the
    // old backup stays readable for the comparison below.
    QFile::setPermissions(m_files.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A superuser is not held back by these permissions. If the probe file can be created, the
    // folder is not really locked and the checks below would mean nothing.
    if (QFile(m_files.filePath("locked/probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_TRUE(RBPrefBackupRestoreModel::backupPreferencesToFile(kept).contains("cannot be written to"));
    EXPECT_EQ(readFile(kept), "previous backup");
    // Write permission is needed again so that the temporary folder can be removed with its
    // content.
    QFile::setPermissions(
        m_files.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(BackupRestoreTest, FileThatIsNoBackupMergesNothingAndSaysSo)
{
    // The cases fail at successive stages: opening the archive, finding the entry, parsing it, the
    // type of its root and finally its values. The one with clocks as text also carries a sound
    // colour 1; since the stored colour is 2, merging only the sound part would show up as a
    // difference.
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
        { "settings nested 200,000 deep", deeplyNestedBackup(200000) },
        { "an order that is not a list of ids",
            backupHolding(
                QVariantMap { { "com.korvane.combinedwindow.worldclocksordering", QVariantList { 1 } } }) },
    };
    storeWith(clocks());
    // One snapshot serves all the cases, because none of them may change anything.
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

// Clocks are restored only when the clock reader can show every one of them: otherwise the
// user's clocks stay and the user is told. A sound backup still restores.
TEST_F(BackupRestoreTest, ClocksTheReaderCannotShowAreNotRestored)
{
    // A complete record that passes the checks. The bad records, apart from the empty one, are
    // copies of it with one field altered, so the refusal can be traced to that field.
    const QVariantMap good { { "City", "Paris" }, { "TimeZone", "Europe/Paris" }, { "lat", 48.85 },
        { "long", 2.35 }, { "isOnMars", integer(0) } };
    // Returns a changed copy of the good record. An invalid QVariant removes the field instead of
    // setting it, which is how the case without a zone is made.
    const auto with = [&](const char* field, const QVariant& value) {
        QVariantMap record = good;
        if (value.isValid())
            record.insert(QString::fromLatin1(field), value);
        else
            record.remove(QString::fromLatin1(field));
        return record;
    };
    const struct {
        const char* name;
        QVariantMap record;
    } bad[] = {
        { "a city that is a number", with("City", integer(5)) },
        { "a zone that is a list", with("TimeZone", QVariantList { "Europe/Paris" }) },
        { "a latitude that is a record", with("lat", QVariantMap { { "x", 1 } }) },
        { "a longitude that is a yes", with("long", true) },
        { "a zone that is a path", with("TimeZone", "../../../../etc/passwd") },
        { "a zone no system knows", with("TimeZone", "Mars/Olympus") },
        { "no zone at all", with("TimeZone", QVariant()) },
        { "an empty record", QVariantMap() },
        { "working hours that are text", with("WorkingHours", "9-5") },
    };
    storeWith(clocks());
    const QVariantMap before = settingsOnly();
    const QString path = m_files.filePath("candidate.zvbk");
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // The bad clock stands beside a sound one, and both are in the order. The restore must
        // refuse the whole backup and not drop clock 2 while keeping clock 1.
        writeFile(path, backupHolding(QVariantMap { { "worldClocks", QVariantMap { { "1", good }, { "2", c.record } } },
            { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "1", "2" } } }));
        EXPECT_TRUE(RBPrefBackupRestoreModel::restorePreferencesFromFile(path).contains(QLatin1String("Nothing was restored")));
        EXPECT_EQ(settingsOnly(), before);
    }
    // A backup that would leave no clock: no record, or an order without clocks.
    for (const QVariantMap& none : { QVariantMap { { "worldClocks", QVariantMap() } },
             QVariantMap { { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "1" } } } }) {
        // The second of these has an order naming "1" but no record for it, and the stored clocks
        // are called tokyo and paris, so the order would lead to no clock at all.
        writeFile(path, backupHolding(none));
        EXPECT_TRUE(RBPrefBackupRestoreModel::restorePreferencesFromFile(path).contains(QLatin1String("no world clock")));
        EXPECT_EQ(settingsOnly(), before);
    }
    // Sound clocks, a clock on Mars and an order with repeats and strangers: restored, the order
    // cleaned.
    const QVariantMap mars { { "City", "Jezero" }, { "TimeZone", "Jezero" }, { "isOnMars", true } };
    // As the program itself writes a starter clock: coordinates as text, an empty override.
    const QVariantMap own { { "City", "Tokyo" }, { "CityAlias", "" }, { "CountryCode", "JP" },
        { "CustomHolidays", QVariantMap() }, { "ShowDaysOff", false }, { "ShowInMenuBar", false },
        { "TimeFormatOverwrite", "" }, { "TimeZone", "Asia/Tokyo" }, { "Weekly_Days_Off", "1,7" },
        { "WorkingHours", QVariantMap { { "9.0", integer(0) } } }, { "lat", "35.6895" }, { "long", "139.69171" },
        { "ref", integer(1850147) } };
    // The order 2, 1, 9, 2, 1, 3 becomes 2, 1, 3: the 9 has no record and later repeats are
    // dropped, while first appearances keep their place. The Mars record is accepted with a zone
    // no system knows because its isOnMars is true; the refused "Mars/Olympus" record has it as 0.
    writeFile(path, backupHolding(QVariantMap { { "worldClocks", QVariantMap { { "1", good }, { "2", mars }, { "3", own } } },
        { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "2", "1", "9", "2", "1", "3" } } }));
    EXPECT_TRUE(RBPrefBackupRestoreModel::restorePreferencesFromFile(path).isNull());
    EXPECT_EQ(settingsOnly().value("worldClocks").toMap().size(), 3);
    EXPECT_EQ(settingsOnly().value("com.korvane.combinedwindow.worldclocksordering").toList(),
        (QVariantList { "2", "1", "3" }));
}

// Every backed-up key of the settings table, restored with a value of another type: the key's
// stored value stays (or the whole backup is refused), and nothing else is disturbed.
TEST_F(BackupRestoreTest, EveryKeyWithAValueOfTheWrongTypeLeavesItsStoredValue)
{
    // Gives a value whose type does not fit the kind: a list for an integer, a dictionary for a
    // string, text for a dictionary. Kinds not named here get the number 7, so a new kind that
    // accepts numbers needs a case of its own.
    const auto wrongFor = [](ZVSettingsKey::Kind kind) -> QVariant {
        using K = ZVSettingsKey::Kind;
        switch (kind) {
        case K::Integer:
            return QVariantList { 1 };
        case K::String:
            return QVariantMap { { "a", 1 } };
        case K::Dictionary:
        case K::ComplicationSlots:
            return QStringLiteral("text");
        default:
            return integer(7);
        }
    };
    const QString path = m_files.filePath("candidate.zvbk");
    for (const ZVSettingsKey& row : ZVSettingsKeys::all) {
        // Walks the settings table itself, so a backed-up key added there is tested without a
        // change here. Rows with another kept value are passed over.
        if (row.kept != ZVSettingsKey::Kept::BackedUp && row.kept != ZVSettingsKey::Kept::BackedUpLocal)
            continue;
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(row.name);
        storeWith(clocks());
        // Taken anew for each key, since the previous round may have restored its sound key.
        const QVariantMap before = settingsOnly();
        // Beside it a sound key (another one when the key is that one).
        const QString sound = name == QLatin1String("zvBackgroundColor") ? QStringLiteral("zvAnalogClockType")
                                                                         : QStringLiteral("zvBackgroundColor");
        // The two keys must differ: a map holds one value per key, so using the same key twice
        // would lose either the wrong value or the sound one.
        writeFile(path, backupHolding(QVariantMap { { name, wrongFor(row.kind) }, { sound, integer(2) } }));
        const QString message = RBPrefBackupRestoreModel::restorePreferencesFromFile(path);
        const QVariantMap after = settingsOnly();
        EXPECT_EQ(after.value(name), before.value(name));
        EXPECT_EQ(after.value("worldClocks"), before.value("worldClocks"));
        // Both outcomes are allowed. Without a message the wrong value was skipped and the sound
        // key must now be 2; with a message nothing at all may have changed. The tested key and
        // the clocks must be unchanged either way.
        if (message.isNull())
            EXPECT_EQ(after.value(sound).toLongLong(), 2) << "the sound key is restored";
        else
            EXPECT_EQ(after, before) << "a refused backup changes nothing";
    }
}

// A restore checks the whole result before it merges: more clocks than the program restores, or
// settings that together with what is kept would pass what the store reads back at the next
// start, are refused with a message, and nothing is written.
TEST_F(BackupRestoreTest, RestoreThatCouldNotBeKeptIsRefusedWhole)
{
    // What the user keeps besides the backed-up keys: 3 MB.
    storeWith({ { "zvBackgroundColor", integer(1) }, { "someOtherProgramsKey", noise(3 << 20) } });
    // The file's bytes are kept, and not only the values, so that any write to the store shows,
    // even one that leaves the settings equal.
    const QByteArray fileBefore = readFile(platform::PreferencesSuite::groupSuite()->filePath());
    // Each message must contain its fragment, which shows that the intended limit refused the
    // backup. The quote alone has 6,291,456 characters and fits a backup; together with the
    // 3,145,728 already kept it makes 9,437,184, which is more than the store accepts.
    const struct {
        const char* what;
        QVariantMap settings;
        const char* told;
    } cases[] = {
        { "3,500 clocks", clocksNamed(3500), "3500" },
        { "quotes that fit a backup but not the settings with what is kept",
            { { "zvCustomQuotes", QVariantList { QVariantMap { { "Quote", noise(6 << 20) }, { "Author", "" } } } } },
            "too large" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m_files.filePath("candidate.zvbk");
        writeFile(path, backupHolding(c.settings));
        const QString message = RBPrefBackupRestoreModel::restorePreferencesFromFile(path);
        EXPECT_TRUE(message.contains(QLatin1String(c.told))) << message.toStdString();
        EXPECT_EQ(readFile(platform::PreferencesSuite::groupSuite()->filePath()), fileBefore);
        EXPECT_EQ(settingsOnly().value("zvBackgroundColor").toLongLong(), 1);
    }
    // As many clocks as the program restores are restored.
    writeFile(m_files.filePath("most.zvbk"), backupHolding(clocksNamed(RBPrefBackupRestoreModel::kMaximumRestoredClocks)));
    // The limit itself is still allowed, so the check must refuse only counts above it.
    EXPECT_TRUE(RBPrefBackupRestoreModel::restorePreferencesFromFile(m_files.filePath("most.zvbk")).isNull());
    EXPECT_EQ(settingsOnly().value("worldClocks").toMap().size(), RBPrefBackupRestoreModel::kMaximumRestoredClocks);
}

// Whatever is picked in the restore dialog gives a message at once: a FIFO or a device is never
// waited on or read to its end, and a file far larger than any backup is not read.
TEST_F(BackupRestoreTest, OddFilesToRestoreFromGiveAMessageWithoutWaiting)
{
    storeWith(clocks());
    const QVariantMap before = settingsOnly();
    const QString fifo = m_files.filePath("fifo.zvbk");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // kind of file therefore has to be established without such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = m_files.filePath("zero.zvbk");
    // The path is a symbolic link to a device that delivers zero bytes without end. The check has
    // to look at what the link leads to; reading until the end would not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString huge = m_files.filePath("huge.zvbk");
    writeFile(huge, {});
    // Sets the length to 104,857,600 bytes without writing them. The size alone has to be enough
    // for the refusal.
    ASSERT_TRUE(QFile(huge).resize(100 * 1024 * 1024));
    QDir(m_files.path()).mkpath("folder.zvbk");
    // The fragments tell the reasons apart: wrong kind of file, too much data, or nothing there to
    // read.
    const struct {
        const char* what;
        QString path;
        const char* told;
    } cases[] = {
        { "a FIFO", fifo, "not a file" },
        { "a device", device, "not a file" },
        { "a folder", m_files.filePath("folder.zvbk"), "not a file" },
        { "a 100 MB file", huge, "too large" },
        { "a missing file", m_files.filePath("absent.zvbk"), "could not be read" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = RBPrefBackupRestoreModel::restorePreferencesFromFile(c.path);
        EXPECT_TRUE(message.contains(QLatin1String(c.told))) << message.toStdString();
        EXPECT_EQ(settingsOnly(), before);
    }
}

// A backup to a full disk says the disk is full, and leaves no partial file behind.
TEST_F(BackupRestoreTest, BackupToAFullDiskSaysTheDiskIsFull)
{
    storeWith(clocks());
    const QString folder = m_files.filePath("full");
    // The callback answers by number: 0 when all is well, 1 when the message does not mention the
    // full disk, 2 when the folder holds anything other than the filler file, such as a partial
    // backup.
    const int answer = zvtest::runOnAFullDisk(folder, [&] {
        const QString message = RBPrefBackupRestoreModel::backupPreferencesToFile(folder + "/mine.zvbk");
        if (!message.contains(QLatin1String("disk is full")))
            return 1;
        return QDir(folder).entryList(QDir::Files) == QStringList { "filler" } ? 0 : 2;
    });
    // A negative answer means the small file system could not be set up, which says nothing about
    // the backup code, so the test is skipped and not failed.
    if (answer < 0)
        GTEST_SKIP() << "no private mount namespace for a small file system";
    EXPECT_EQ(answer, 0);
}

TEST_F(BackupRestoreTest, BackupPlaceOfAMissingServiceShowsLocalAndStaysStored)
{
    storeWith({ { "prefzvBackupType", integer(1) }, { "prefzvBackupSyncIcloud", integer(1) } });
    auto* model = RBPrefModelGeneric::create<RBPrefBackupRestoreModel>();
    // The stored place 1 is shown as 0, but the next check finds the 1 still in the store: the
    // fallback concerns only what is displayed. A place the user picks, such as 2 below, is
    // written.
    EXPECT_EQ(model->backupType(), 0);
    EXPECT_EQ(model->iCloudSync(), 1);
    EXPECT_EQ(group()->value("prefzvBackupType").toLongLong(), 1);
    model->setBackupType(2);
    EXPECT_EQ(group()->value("prefzvBackupType").toLongLong(), 2);
    // create() leaves ownership with the caller, and no smart pointer holds the model here. The
    // checks above do not leave the test on failure, so this line is reached.
    delete model;
}

TEST_F(BackupRestoreTest, OfferedFileNameDropsCharactersFileSystemsRefuse)
{
    // Quotes, slash, angle brackets, question mark, percent sign, asterisk, bar and backslash are
    // removed without a replacement, so "Desk/top" becomes Desktop. The apostrophe and the spaces
    // stay, which leaves "Ann's Desktop 1".
    EXPECT_EQ(RBPrefBackupRestoreModel::deviceNameUnixFriendlyForHostName("Ann's \"Desk/top\" <1>?%*|\\"),
        "Zonavia(Ann's Desktop 1) backup.zvbk");
    EXPECT_EQ(
        RBPrefBackupRestoreModel::deviceNameUnixFriendlyForHostName("atlas"), "Zonavia(atlas) backup.zvbk");
}

// The cloud place, driven as the pane drives it.
class RecordingPane : public QXiCloudDriveObjectDelegate {
public:
    // The place reported through backupType(); it stays at 2 for the whole cloud test.
    qint64 type = 2;
    // This and the restore flag hold only the latest call, so a test reads the pane's present
    // state and not how often it was told.
    bool activated = false;
    bool restoreEnabled = false;
    QString message;
    // Null until a restore hands over a path, which is how the test sees that no restore was
    // started.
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
    // An override with a null string means that no cloud folder is configured. It has to be set
    // before the cloud object is created.
    platform::UbiquityContainer::setOverrideForTesting(QString());
    {
        // The inner scope destroys this object before the next one is attached to the same pane.
        // The pane is declared outside, so it outlives both.
        QXiCloudDriveObject cloud;
        // The pane's flag is checked straight afterwards, so setting the delegate must report the
        // state of the folder during the call.
        cloud.setUiDelegate(&pane);
        EXPECT_FALSE(pane.activated);
        EXPECT_TRUE(cloud.pathToiCloudFolder().isNull());
        EXPECT_FALSE(cloud.actionBackupConfig(m_files.filePath("x")).isEmpty());
        // Without a folder there is nothing to hand over, so the pane must not receive a path.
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
    // Looks through the folder at once, so the test need not wait for the watcher to notice the
    // new file.
    cloud.updateFiles();
    EXPECT_FALSE(pane.restoreEnabled);

    // The second pass finds a backup already in place and must replace it without an error. Each
    // pass makes its own archive, so the test does not depend on whether the earlier one survives
    // being backed up.
    for (int i = 0; i < 2; ++i) {
        const QString archive
            = QXZipUnzip::createBackupFileFromDico(QXPreferencesDB::sharedInstance().backupedPreferences());
        EXPECT_TRUE(cloud.actionBackupConfig(archive).isNull());
    }
    const QString stored = m_files.filePath("Documents/zonavia_settings.zvbk");
    // Reads the stored file with the program's own reader, which shows that a whole archive
    // arrived under the fixed name.
    EXPECT_EQ(
        QXZipUnzip::restoreBackupToDicoAtPath(stored).value("worldClocks"), clocks().value("worldClocks"));
    EXPECT_TRUE(pane.restoreEnabled);
    EXPECT_TRUE(pane.message.startsWith("Last backup: ")) << pane.message.toStdString();
    cloud.actionRestoreConfig();
    // The cloud object only passes the path of its backup on to the pane; the pane in this test
    // records it, so no settings are merged here.
    EXPECT_EQ(pane.restored, stored);
    // Takes the override away, since it would otherwise stay in force for later tests and point to
    // a folder that is deleted with this one.
    platform::UbiquityContainer::setOverrideForTesting(std::nullopt);
}
