/*
 * Takes settings through a backup and back: the dictionary is written as a property list inside a
 * zip archive in the temporary folder, read back into a dictionary, and merged into a store as a
 * separate step. Archives also come from the zip command and from platform::Zip, so reading is
 * checked apart from the program's own writing. Failure is told by the return value: an empty map
 * when reading, a null path when writing. The cases share the fixture's settings files and
 * temporary folder, so those that touch permissions or neighbouring files put them back by hand.
 */
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/QXZipUnzip.h"

#include "platform/core/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include "platform/core/Zip.h"
#include <functional>
#include <unistd.h>

using BackupFileTest = SettingsFixture;

namespace {
// Mixes an integer, text with a non-ASCII dash, a list inside a list, and a boolean two
// dictionaries deep, so a loss of type, encoding or nesting in the round trip shows up as an
// unequal map.
QVariantMap sampleSettings()
{
    return {
        { "zvBackgroundColor", QVariant::fromValue<qlonglong>(2) },
        { "zvCustomFormatDateString", QStringLiteral("EEE d MMM – HH:mm") },
        { "zvCopyPasteFormats",
            QVariantList { QVariantList { QStringLiteral("token.time.hour"), QStringLiteral(":") } } },
        { "worldClocks",
            QVariantMap { { "2988507",
                QVariantMap { { "City", QStringLiteral("Paris") }, { "ShowInMenuBar", true } } } } },
        { "com.korvane.combinedwindow.worldclocksordering", QVariantList { QStringLiteral("2988507") } },
    };
}
} // namespace

TEST_F(BackupFileTest, BackupWrittenByTheProgramRestoresTheSameSettings)
{
    QXPreferencesDB& db = storeWith(sampleSettings());
    // Taken through settingsOnly because storeWith also writes launch records, which are not part
    // of the comparison.
    const QVariantMap before = settingsOnly();
    const QString path = QXZipUnzip::createBackupFileFromDico(db.backupedPreferences());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("bckp.zvbk"));
    EXPECT_TRUE(path.startsWith(platform::StandardPaths::temporaryFolder()));

    // Keep the file where a user would, then start again from empty settings.
    const QString kept = m_bundle->filePath("kept.zvbk");
    ASSERT_TRUE(QFile::copy(path, kept));
    // This drops the store behind db and deletes the settings files, so db must not be used from
    // here on; fresh takes its place.
    resetEverything();
    QXPreferencesDB& fresh = storeWith();
    const QVariantMap restored = QXZipUnzip::restoreBackupToDicoAtPath(kept);
    // Equality with the sample also shows that the launch records added by storeWith did not get
    // into the backup.
    EXPECT_EQ(restored, sampleSettings());
    fresh.restorePreferencesWithDictionary(restored);
    EXPECT_EQ(settingsOnly(), before);
}

TEST_F(BackupFileTest, ArchiveMadeByTheZipToolIsRead)
{
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty())
        GTEST_SKIP() << "no zip tool";
    const QString folder = m_bundle->filePath("made-by-zip");
    QDir().mkpath(folder);
    ASSERT_TRUE(
        platform::PropertyList::writeFileAtomically(folder + "/com.korvane.zonavia.plist", sampleSettings()));
    QProcess process;
    // zip records the path it is given, so running inside the folder stores the entry under its
    // bare file name. With a folder in front, the entry would have another name.
    process.setWorkingDirectory(folder);
    process.start(zip,
        { QStringLiteral("-q"), QStringLiteral("backup.zvbk"), QStringLiteral("com.korvane.zonavia.plist") });
    ASSERT_TRUE(process.waitForFinished());
    // Finishing is not succeeding: zip can end normally and still report an error through its exit
    // code.
    ASSERT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QXZipUnzip::restoreBackupToDicoAtPath(folder + "/backup.zvbk"), sampleSettings());
}

TEST_F(BackupFileTest, UnreadableFilesRestoreAsEmptyAndChangeNothing)
{
    // make puts one kind of bad file into the folder and returns its path; for the missing file it
    // creates nothing.
    struct Case {
        const char* name;
        std::function<QString(const QString& folder)> make;
    };
    const std::vector<Case> cases = {
        { "not an archive",
            [](const QString& folder) {
                // The QFile is destroyed when the lambda returns, which flushes and closes it
                // before the restore opens the path.
                QFile file(folder + "/plain.zvbk");
                file.open(QIODevice::WriteOnly);
                file.write("this is not a zip archive");
                return file.fileName();
            } },
        { "missing file", [](const QString& folder) { return folder + "/absent.zvbk"; } },
        { "archive without the entry",
            [](const QString& folder) {
                const QString path = folder + "/other.zvbk";
                platform::Zip::writeSingleEntry(path, QStringLiteral("notes.txt"), "hello");
                return path;
            } },
        { "entry that is not a property list",
            [](const QString& folder) {
                const QString path = folder + "/garbage.zvbk";
                // Here the entry is found under the right name, but its XML breaks off, so the
                // failure comes at parsing and not at lookup.
                platform::Zip::writeSingleEntry(
                    path, QStringLiteral("com.korvane.zonavia.plist"), "<plist><dict><key>");
                return path;
            } },
        { "entry whose root is not a dictionary",
            [](const QString& folder) {
                const QString path = folder + "/array.zvbk";
                // This one parses correctly; its root is a list, which cannot be returned as a
                // settings map.
                platform::Zip::writeSingleEntry(path, QStringLiteral("com.korvane.zonavia.plist"),
                    platform::PropertyList::serialize(QVariantList { QStringLiteral("a") }));
                return path;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so the settings are rebuilt here to keep one case
        // from affecting the next.
        resetEverything();
        storeWith(sampleSettings());
        const QVariantMap before = group()->dictionaryRepresentation();
        // The write count catches a save that happens to leave equal contents, which comparing
        // dictionaries alone would miss.
        const int writes = group()->writeCount();
        EXPECT_TRUE(QXZipUnzip::restoreBackupToDicoAtPath(c.make(m_bundle->path())).isEmpty());
        EXPECT_EQ(group()->writeCount(), writes);
        platform::PreferencesSuite::resetCache();
        EXPECT_EQ(group()->dictionaryRepresentation(), before);
    }
}

TEST_F(BackupFileTest, NoPathWhenThereIsNothingToWriteOrNoWayToWriteIt)
{
    EXPECT_TRUE(QXZipUnzip::createBackupFileFromDico(std::nullopt).isNull());
    // A value without a property-list form cannot be backed up.
    EXPECT_TRUE(
        QXZipUnzip::createBackupFileFromDico(QVariantMap { { "x", QVariant::fromValue(QPoint(1, 2)) } })
            .isNull());

    const QString temporary = platform::StandardPaths::temporaryFolder();
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString path = QXZipUnzip::createBackupFileFromDico(sampleSettings());
    // Write permission comes back before the result is examined, so later cases find a folder they
    // can write to.
    QFile::setPermissions(
        temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) { // root writes into read-only folders
        EXPECT_TRUE(path.isNull());
    }
}

TEST_F(BackupFileTest, ClearCacheEmptiesOnlyOurTemporaryFolder)
{
    const QString temporary = platform::StandardPaths::temporaryFolder();
    QFile inside(temporary + "/leftover");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    // dir() of the folder's own path is its parent, so this file lies beside the temporary folder,
    // where a clean-up reaching too far would delete it.
    const QString outsidePath = QFileInfo(temporary).dir().filePath("neighbour-of-our-tmp");
    QFile outside(outsidePath);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    QXZipUnzip::clearCache();
    EXPECT_FALSE(QFile::exists(inside.fileName()));
    EXPECT_TRUE(QFile::exists(outsidePath));
    // Neither clearCache nor the fixture removes this file, so the case does it itself.
    QFile::remove(outsidePath);
}
