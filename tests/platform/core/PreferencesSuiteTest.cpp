/*
 * Exercises a property-list settings store against real files, real permissions and second
 * processes. The fixture gives each test a suite named after it, empties the process-wide suite
 * cache and collects warnings through the log sink. Tests change values through the suite and then
 * read the file directly, so memory and disk are compared separately. The tests for concurrent
 * writing and for kills start this same executable again with an environment variable that turns
 * on one of the two child tests. Suites come from a shared cache, so a reset is needed wherever a
 * test wants the file to be opened afresh.
 */
#include "platform/core/PreferencesSuite.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"

#include "tests/platform/core/DatePlistFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/NestedBinaryPlist.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>

#include <QRandomGenerator>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using platform::PreferencesSuite;

namespace {

// Parent and child run the same executable, so these two names are the whole agreement between
// them. A child test skips itself when its variable is not set.
const char* const childEnv = "ZV_PREFERENCES_CHILD_WRITE";
const char* const loopEnv = "ZV_PREFERENCES_CHILD_WRITE_LOOP";

// Returns the permission bits together with set-id and sticky bits. Zero also means that the path
// could not be examined, so comparing with a nonzero mode covers existence too.
mode_t permissionsOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Moves a file's modification time into the past, as if it had been left there a while ago.
void age(const QString& path, int seconds)
{
    const time_t then = ::time(nullptr) - seconds;
    // The two fields are access time and modification time; both get the same past moment.
    const struct utimbuf times {
        then, then
    };
    ::utime(QFile::encodeName(path).constData(), &times);
}

// Filled by captureLog with warnings only; lines of other levels are dropped, so the size checks
// in the tests count warnings alone.
QStringList g_warnings;
void captureLog(platform::Log::Level level, const QString& message)
{
    if (level == platform::Log::Level::Warning)
        g_warnings.append(message);
}

class PreferencesSuiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A suite left in the cache could still hold values from a file that is about to be
        // removed, so the cache is emptied first.
        PreferencesSuite::resetCache();
        // The test's own name becomes part of the file name, which keeps tests from sharing a
        // settings file. For example, a test called Foo uses the suite "test.Foo".
        m_suiteName
            = QStringLiteral("test.%1").arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QFile::remove(path());
        g_warnings.clear();
        platform::Log::setSink(captureLog);
    }
    void TearDown() override
    {
        // The sink is process-wide, so it is taken out again before the next test or an unrelated
        // suite logs anything.
        platform::Log::setSink(nullptr);
        PreferencesSuite::resetCache();
    }
    std::shared_ptr<PreferencesSuite> suite() { return PreferencesSuite::suite(m_suiteName); }
    QString folder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/zonavia");
    }
    // Builds the expected location independently of the suite; the first fixture test compares it
    // with what the suite itself reports.
    QString path() const { return folder() + QLatin1Char('/') + m_suiteName + QStringLiteral(".plist"); }
    // Reads the disk and not the suite's memory. A missing or unreadable file gives an empty map,
    // the same as an empty dictionary, so tests that care about the difference check existence or
    // call readFile themselves.
    QVariantMap fileContents() const
    {
        return platform::PropertyList::readFile(path()).value_or(QVariant()).toMap();
    }
    // Runs this test executable again as a second process that writes `key` = `value` into the suite.
    void writeFromAnotherProcess(const QString& key, qlonglong value)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Packs the order as suite=key=value, for example "test.Foo=shared=10". The child splits
        // at each equals sign and wants exactly three parts, so neither the suite name nor the key
        // may contain one.
        env.insert(
            QString::fromLatin1(childEnv), QStringLiteral("%1=%2=%3").arg(m_suiteName, key).arg(value));
        child.setProcessEnvironment(env);
        // The filter restricts the child to the one test that carries out the order; without it
        // the child would run the whole set of tests.
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=PreferencesSuiteChild.WritesWhenAsked") });
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(child.waitForFinished(30000));
        // A child that skipped its test also exits with 0, so callers still check that the value
        // arrived.
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }

    QString m_suiteName;
};

// The second process of the cross-process tests; does nothing in a normal run.
TEST(PreferencesSuiteChild, WritesWhenAsked)
{
    // With the variable unset the split does not give three parts, and the test skips itself.
    const QStringList order = qEnvironmentVariable(childEnv).split(QLatin1Char('='));
    if (order.size() != 3)
        GTEST_SKIP();
    auto suite = PreferencesSuite::suite(order.at(0));
    // The number travels as text and is turned back into a 64-bit integer here, the type the
    // parent compares with.
    suite->setValue(order.at(1), order.at(2).toLongLong());
    ASSERT_TRUE(suite->synchronize());
}

// The second process of the kill test: adds one to "counter" and saves, over and over, until it
// is killed. "ready" on standard output tells that the first save is done.
TEST(PreferencesSuiteChild, WritesInALoopUntilKilled)
{
    const QString name = qEnvironmentVariable(loopEnv);
    if (name.isEmpty())
        GTEST_SKIP();
    auto suite = PreferencesSuite::suite(name);
    // Only a failed save ends this loop from inside, through the ASSERT; otherwise the parent has
    // to kill the process.
    for (bool first = true;; first = false) {
        // The count goes on from what the file holds. A missing value reads as 0, so the first
        // save writes 1; a child that finds 57 writes 58 first.
        suite->setValue(QStringLiteral("counter"), suite->value(QStringLiteral("counter")).toLongLong() + 1);
        ASSERT_TRUE(suite->synchronize());
        if (first) {
            fputs("ready\n", stdout);
            // Standard output is a pipe here and would be buffered. Without the flush the parent
            // would wait for a line that is still inside this process.
            fflush(stdout);
        }
    }
}

TEST_F(PreferencesSuiteTest, WritesPrivatelyAndOnlyWhenSomethingChanged)
{
    auto prefs = suite();
    EXPECT_EQ(prefs->filePath(), path());
    // With nothing to save, synchronize succeeds and does not even create the file.
    EXPECT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 0);
    EXPECT_FALSE(QFile::exists(path()));

    prefs->setValue(QStringLiteral("count"), 3); // an int is stored as the file's integer
    prefs->setValue(QStringLiteral("name"), QStringLiteral("Lisbon"));
    prefs->setValue(QStringLiteral("list"), QVariantList { true, 1.5 });
    // The conversion to a 64-bit integer shows in memory at once, before any save, so a reader
    // sees the same type before and after a restart.
    EXPECT_EQ(prefs->value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(prefs->writeCount(), 0);
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 1);

    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QVariantMap expected { { QStringLiteral("count"), qlonglong(3) },
        { QStringLiteral("name"), QStringLiteral("Lisbon") },
        { QStringLiteral("list"), QVariantList { true, 1.5 } } };
    EXPECT_EQ(fileContents(), expected);
    EXPECT_EQ(prefs->dictionaryRepresentation(), expected);

    // Writing the same value again, or setting and restoring a value, leaves the file alone.
    prefs->setValue(QStringLiteral("count"), qlonglong(3));
    // The name goes to Porto and back before the save. Compared with the file nothing has changed,
    // so the write count has to stay at 1.
    prefs->setValue(QStringLiteral("name"), QStringLiteral("Porto"));
    prefs->setValue(QStringLiteral("name"), QStringLiteral("Lisbon"));
    EXPECT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 1);

    prefs->remove(QStringLiteral("list"));
    // Setting a null value acts as a removal. Together with the removed list this makes two
    // removals but one write, and only the count is left in the file.
    prefs->setValue(QStringLiteral("name"), QVariant());
    EXPECT_FALSE(prefs->contains(QStringLiteral("name")));
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 2);
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("count"), qlonglong(3) } }));
    // Nothing but the suite and its lock file is left in the folder.
    const QStringList leftovers
        = QDir(folder()).entryList({ m_suiteName + QLatin1Char('*') }, QDir::Files | QDir::Hidden);
    // The lock file staying behind is expected. A temporary file from the save would show up here
    // as a third entry.
    EXPECT_EQ(leftovers,
        (QStringList {
            m_suiteName + QStringLiteral(".plist"), m_suiteName + QStringLiteral(".plist.lock") }));
}

TEST_F(PreferencesSuiteTest, IsSharedPerNameAndReadBackAfterAReset)
{
    auto prefs = suite();
    EXPECT_EQ(prefs, suite());
    prefs->setValue(QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(prefs->synchronize());
    // The test still holds the old object, so the new one cannot reuse its address and the
    // inequality below is meaningful.
    PreferencesSuite::resetCache();
    auto again = suite();
    EXPECT_NE(again, prefs);
    EXPECT_EQ(again->value(QStringLiteral("k")), QStringLiteral("v"));
    // The file name is derived from the suite name, so a changed name would open a different file
    // and the stored settings would seem lost.
    EXPECT_EQ(PreferencesSuite::groupSuite()->name(), QStringLiteral("K7QW2MZ5RD.com.korvane.zonavia"));
}

TEST_F(PreferencesSuiteTest, RefusesValuesWithoutPropertyListForm)
{
    auto prefs = suite();
    // The value is turned down when it is set and leaves no pending change. That is why the save
    // below succeeds without writing; kept as pending, it would have nothing to be written as.
    prefs->setValue(QStringLiteral("point"), QPoint(1, 2));
    EXPECT_FALSE(prefs->contains(QStringLiteral("point")));
    EXPECT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 0);
}

TEST_F(PreferencesSuiteTest, SeesWritesOfAnotherProcessAtOnce)
{
    auto prefs = suite();
    // Reading before the other process writes makes the suite load an empty state, so the loop
    // tests that an already loaded suite notices changes.
    EXPECT_FALSE(prefs->contains(QStringLiteral("shared")));
    // Several writes in quick succession: each must be seen even when the file's time stamp and
    // size do not change between them.
    for (qlonglong round = 10; round < 14; ++round) {
        // The rounds run from 10 to 13, always two digits, so the value takes the same room in the
        // file each time.
        writeFromAnotherProcess(QStringLiteral("shared"), round);
        EXPECT_EQ(prefs->value(QStringLiteral("shared")), QVariant(round));
    }
}

TEST_F(PreferencesSuiteTest, SeesARewriteThatKeepsTheFileSizeAndStamp)
{
    // Rewritten in place, at once and to the same length: inode, size and (coarse) time stamp can
    // all stay the same, so only the contents tell.
    auto prefs = suite();
    for (int round = 0; round < 20; ++round) {
        // One digit keeps the length constant, while neighbouring rounds still differ: round 9
        // writes value-9 and round 10 writes value-0.
        const QString value = QStringLiteral("value-%1").arg(round % 10);
        QFile file(path());
        QDir().mkpath(folder());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // truncates, keeps the inode
        file.write(platform::PropertyList::serialize(QVariantMap { { QStringLiteral("k"), value } }));
        file.close();
        // Stops at the first stale read and prints its round, since one missed change is enough to
        // fail.
        ASSERT_EQ(prefs->value(QStringLiteral("k")), value) << round;
    }
}

TEST_F(PreferencesSuiteTest, MergesPendingChangesWithAnotherProcessWrite)
{
    auto prefs = suite();
    prefs->setValue(QStringLiteral("mine"), QStringLiteral("local"));
    prefs->setValue(QStringLiteral("both"), QStringLiteral("local"));
    // At this point two changes are pending in memory and not on disk. The child saves theirs = 7
    // and both = 8 beneath them.
    writeFromAnotherProcess(QStringLiteral("theirs"), 7);
    writeFromAnotherProcess(QStringLiteral("both"), 8);
    // The pending change wins over the other process's value for the same key.
    EXPECT_EQ(prefs->value(QStringLiteral("both")), QStringLiteral("local"));
    EXPECT_EQ(prefs->value(QStringLiteral("theirs")), QVariant(qlonglong(7)));
    // The merge works key by key: theirs = 7 survives from the file, while the pending "local"
    // replaces the 8 under "both". Writing the suite's older picture of the whole file would lose
    // the 7.
    ASSERT_TRUE(prefs->synchronize());
    const QVariantMap expected { { QStringLiteral("mine"), QStringLiteral("local") },
        { QStringLiteral("both"), QStringLiteral("local") }, { QStringLiteral("theirs"), qlonglong(7) } };
    EXPECT_EQ(fileContents(), expected);
}

TEST_F(PreferencesSuiteTest, KeepsADamagedFileAsideAndReportsItOnce)
{
    QDir().mkpath(folder());
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>half";
    // The first content breaks off inside a key. The second is complete, but its root is an array
    // and not a dictionary; both have to count as damaged.
    for (const QByteArray& contents : { damaged, QByteArray("<plist><array/></plist>") }) {
        SCOPED_TRACE(contents.toStdString());
        PreferencesSuite::resetCache();
        g_warnings.clear();
        // Files put aside in the round before would spoil the count of exactly one below.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        auto prefs = suite();
        EXPECT_TRUE(prefs->dictionaryRepresentation().isEmpty());
        // A second read after the damage was handled; the warning count checked next shows that it
        // does not report again.
        EXPECT_FALSE(prefs->contains(QStringLiteral("half")));
        EXPECT_EQ(g_warnings.size(), 1);
        const QStringList aside
            = QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") });
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QDir(folder()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The file put aside has to hold the original bytes, so that whatever can be rescued from
        // it is still there.
        EXPECT_EQ(kept.readAll(), contents);

        // A save after the damage starts a new file and touches neither the one put aside nor the
        // warning count.
        prefs->setValue(QStringLiteral("fresh"), true);
        ASSERT_TRUE(prefs->synchronize());
        EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("fresh"), true } }));
        EXPECT_EQ(QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") }), aside);
        EXPECT_EQ(g_warnings.size(), 1);
    }
}

TEST_F(PreferencesSuiteTest, KeepsItsValuesWhenTheFileIsDamagedLater)
{
    auto prefs = suite();
    prefs->setValue(QStringLiteral("kept"), qlonglong(5));
    ASSERT_TRUE(prefs->synchronize());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();

    // The value comes from memory, as the file no longer has it. This read is also where the
    // damage is noticed, so the warning and the file put aside are checked after it.
    EXPECT_EQ(prefs->value(QStringLiteral("kept")), QVariant(qlonglong(5)));
    EXPECT_EQ(g_warnings.size(), 1);
    EXPECT_EQ(QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") }).size(), 1);
    // No value was set since the damage, yet this save has to write: the file has been moved away
    // and memory holds the only good copy.
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("kept"), qlonglong(5) } }));
}

TEST_F(PreferencesSuiteTest, ADateTheWriterCannotKeepMakesTheFileDamaged)
{
    // Accepted, such a date would make every later save fail: the file goes aside like any
    // damaged file and the suite keeps saving.
    for (const double seconds : { std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e47 }) {
        SCOPED_TRACE(seconds);
        PreferencesSuite::resetCache();
        g_warnings.clear();
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three of the dates are not finite numbers. The fourth, 1e47, is finite but still a date
        // the writer cannot keep, so a check for finite values alone would not do.
        file.write(binaryPlistWithDate(seconds));
        file.close();

        auto prefs = suite();
        EXPECT_FALSE(prefs->contains(QStringLiteral("when")));
        EXPECT_EQ(g_warnings.size(), 1);
        EXPECT_EQ(QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") }).size(), 1);
        prefs->setValue(QStringLiteral("after"), 1);
        // The save that follows is the real point: a date taken over from the file would make it
        // fail, and each later one too.
        EXPECT_TRUE(prefs->synchronize());
        EXPECT_FALSE(prefs->savingFailed());
        EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("after"), qlonglong(1) } }));
    }
}

TEST_F(PreferencesSuiteTest, AFailedSaveIsLoggedOnceKeptAndRetried)
{
    auto prefs = suite();
    prefs->setValue(QStringLiteral("k"), 1);
    ASSERT_TRUE(prefs->synchronize());
    // Raw bytes and not parsed values, so that even a rewrite with equal contents but another
    // layout would be noticed.
    const auto fileBytes = [&] {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };

    // A folder and then a file the user made read-only: left as they are, each failure logged once.
    struct Case {
        const char* what;
        QString target;
        // On Unix, replacing a file by renaming needs write permission on the folder and not on
        // the file. In the second case the folder is writable, so the mode 0444 has to be
        // respected deliberately.
        mode_t readOnly;
        mode_t writable;
    } cases[] = { { "folder", folder(), 0555, 0700 }, { "file", path(), 0444, 0600 } };
    // Counts on across both cases: the folder rounds set 2, 3 and 4, the file rounds 5, 6 and 7.
    // Each round therefore has a real change to save.
    qlonglong value = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_warnings.clear();
        ASSERT_EQ(::chmod(QFile::encodeName(c.target).constData(), c.readOnly), 0);
        // Listed after the mode change and before the failing saves, so the later comparison shows
        // that those saves left no temporary files behind.
        const QStringList entries = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray before = fileBytes();
        for (int round = 0; round < 3; ++round) {
            prefs->setValue(QStringLiteral("k"), ++value);
            EXPECT_FALSE(prefs->synchronize());
        }
        EXPECT_TRUE(prefs->savingFailed());
        EXPECT_TRUE(prefs->savingFailureReason().contains(QStringLiteral("read-only")));
        // Three failed saves with the same cause give one warning; the list was cleared at the
        // start of the case.
        ASSERT_EQ(g_warnings.size(), 1) << g_warnings.join(u'\n').toStdString();
        EXPECT_TRUE(g_warnings.first().contains(path()));
        EXPECT_TRUE(g_warnings.first().contains(QStringLiteral("read-only")));
        EXPECT_EQ(permissionsOf(c.target), c.readOnly);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), entries);
        EXPECT_EQ(fileBytes(), before);
        // The values stay in memory, and the next change saves them once the user allows it.
        EXPECT_EQ(prefs->value(QStringLiteral("k")), QVariant(value));

        ASSERT_EQ(::chmod(QFile::encodeName(c.target).constData(), c.writable), 0);
        // A different key is set on purpose. The save it leads to must also carry the pending "k",
        // which reached 4 in the first case and 7 in the second.
        prefs->setValue(QStringLiteral("other"), value);
        EXPECT_TRUE(prefs->synchronize());
        EXPECT_FALSE(prefs->savingFailed());
        EXPECT_EQ(fileContents().value(QStringLiteral("k")), QVariant(value));
        // The successful save adds no warning of its own.
        EXPECT_EQ(g_warnings.size(), 1);
    }
}

TEST_F(PreferencesSuiteTest, ModesAreSetOnlyOnWhatItCreates)
{
    // Created by the suite: private to the user.
    QDir(folder()).removeRecursively();
    // With the folder removed, the suite has to create both folder and file itself, which is the
    // case where it chooses the modes.
    auto prefs = suite();
    prefs->setValue(QStringLiteral("k"), 1);
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(permissionsOf(folder()), 0700u);
    EXPECT_EQ(permissionsOf(path()), 0600u);
    // Modes the user chose survive later saves.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0750), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    // A save that replaces the file by a new one would fall back to 0600 unless it carried the old
    // mode over; 0640 must come through.
    prefs->setValue(QStringLiteral("k"), 2);
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(permissionsOf(folder()), 0750u);
    EXPECT_EQ(permissionsOf(path()), 0640u);
    EXPECT_EQ(fileContents().value(QStringLiteral("k")), QVariant(qlonglong(2)));
}

TEST_F(PreferencesSuiteTest, OpeningRemovesOldLeftoverTemporaryFiles)
{
    QDir().mkpath(folder());
    const QDir dir(folder());
    auto make = [&](const QString& name, int ageSeconds) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("<plist><dict/></plist>");
        file.close();
        // Done after closing, because writing the contents would set the modification time to now
        // again.
        age(file.fileName(), ageSeconds);
    };
    const QString base = m_suiteName + QStringLiteral(".plist");
    make(base, 600);
    // These two have a suffix of six characters and are 120 and 3600 seconds old, so both go. The
    // next one has the same form but is 5 seconds old and stays; the age limit lies somewhere
    // between 5 and 120 seconds.
    make(base + QStringLiteral(".aB3xYz"), 120); // left by a killed save
    make(base + QStringLiteral(".Q9w8E7"), 3600);
    make(base + QStringLiteral(".k2L4m6"), 5); // may belong to a save under way elsewhere
    make(base + QStringLiteral(".damaged-20240101-000000"), 3600);
    // Seven characters and not six, so it does not have the form of a temporary file and stays
    // despite its age.
    make(base + QStringLiteral(".notours"), 3600);
    // The form and the age fit, but it belongs to another suite's file.
    make(QStringLiteral("other.plist.aB3xYz"), 3600);

    // Asking for any key opens the file, and the clean-up happens along with that.
    EXPECT_FALSE(suite()->contains(QStringLiteral("x")));
    const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.contains(base + QStringLiteral(".aB3xYz")));
    EXPECT_FALSE(left.contains(base + QStringLiteral(".Q9w8E7")));
    for (const QString& kept :
        { base, base + QStringLiteral(".k2L4m6"), base + QStringLiteral(".damaged-20240101-000000"),
            base + QStringLiteral(".notours"), QStringLiteral("other.plist.aB3xYz") })
        EXPECT_TRUE(left.contains(kept)) << kept.toStdString();
}

TEST_F(PreferencesSuiteTest, DeferredWritesReachTheFileOnceAtTheEnd)
{
    auto prefs = suite();
    // Begun twice, so it takes two matching ends before anything is written.
    prefs->beginDeferringWrites();
    prefs->beginDeferringWrites();
    for (int i = 0; i < 5; ++i) {
        prefs->setValue(QStringLiteral("k%1").arg(i), i);
        // While writes are deferred this reports success although nothing has reached the disk;
        // the write count below is still 0.
        EXPECT_TRUE(prefs->synchronize());
    }
    EXPECT_EQ(prefs->value(QStringLiteral("k4")), QVariant(qlonglong(4)));
    EXPECT_TRUE(prefs->endDeferringWrites());
    EXPECT_EQ(prefs->writeCount(), 0);
    EXPECT_FALSE(QFile::exists(path()));
    // The outer end writes all five keys in a single save, and its result is that of the real
    // write.
    EXPECT_TRUE(prefs->endDeferringWrites());
    EXPECT_EQ(prefs->writeCount(), 1);
    EXPECT_EQ(fileContents().size(), 5);
}

TEST_F(PreferencesSuiteTest, CopyAsideKeepsTheFileAsItWas)
{
    auto prefs = suite();
    // An empty path means that no copy was made.
    EXPECT_TRUE(prefs->copyFileAside(QStringLiteral("kept")).isEmpty()); // no file yet
    prefs->setValue(QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(prefs->synchronize());
    const QString copy = prefs->copyFileAside(QStringLiteral("kept"));
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(copy.startsWith(path() + QStringLiteral(".kept-")));
    // The copy is itself a readable property list with the same values, and the original is still
    // in place.
    EXPECT_EQ(platform::PropertyList::readFile(copy).value_or(QVariant()).toMap(), fileContents());
    EXPECT_NE(prefs->copyFileAside(QStringLiteral("kept")), copy); // never over an earlier copy
}

TEST_F(PreferencesSuiteTest, AWriterKilledAtAnyMomentLeavesAWholeFile)
{
    // A second process saves in a loop and is killed at random moments. After every kill the
    // file reads and holds the last or the next count, with the rest of the settings whole, and
    // the next opening removes the temporary file a kill left (once it is old enough).
    auto prefs = suite();
    // Forty entries that the child never changes. They give the file some body, so a half-written
    // file or a save that drops other keys would show.
    QVariantMap payload;
    for (int i = 0; i < 40; ++i)
        payload.insert(QStringLiteral("clock%1").arg(i), QStringLiteral("Europe/Paris %1").arg(i));
    prefs->setValue(QStringLiteral("payload"), payload);
    ASSERT_TRUE(prefs->synchronize());
    // Drops the parent's suite, so that later openings read what the children wrote.
    PreferencesSuite::resetCache();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(loopEnv), m_suiteName);
    qlonglong last = 0;
    int leftovers = 0;
    for (int kill = 0; kill < 50; ++kill) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=PreferencesSuiteChild.WritesInALoopUntilKilled") });
        QByteArray output;
        // The test framework prints its own lines first, so output is gathered until the ready
        // line is in it. The loop also ends when nothing arrives for 30 seconds or the child
        // stops.
        while (!output.contains("ready\n") && child.waitForReadyRead(30000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << output.toStdString();
        // A wait of 0 to 2999 microseconds, so the kills land at different points of the save.
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        child.kill();
        // The file may be examined only once the child is really gone; before that it could still
        // be writing.
        ASSERT_TRUE(child.waitForFinished(30000));

        // Read directly and before any suite opens it, because opening would move a damaged file
        // aside and hide the failure.
        const auto contents = platform::PropertyList::readFile(path());
        ASSERT_TRUE(contents.has_value()) << kill;
        const QVariantMap map = contents->toMap();
        EXPECT_EQ(map.value(QStringLiteral("payload")), QVariant(payload));
        const qlonglong counter = map.value(QStringLiteral("counter")).toLongLong();
        EXPECT_GT(counter, last) << kill; // every run saves at least once before it is killed
        last = counter;

        // Six question marks match the suffix of a temporary file but not the lock file, whose
        // suffix has four letters.
        const QStringList temporary
            = QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.??????") }, QDir::Files);
        leftovers += int(temporary.size());
        for (const QString& name : temporary)
            age(QDir(folder()).filePath(name), 120);
        // Forces a new opening, the step that removes the temporary files just made to look two
        // minutes old.
        PreferencesSuite::resetCache();
        EXPECT_EQ(suite()->value(QStringLiteral("counter")), QVariant(counter));
        EXPECT_TRUE(QDir(folder())
                        .entryList({ m_suiteName + QStringLiteral(".plist.??????") }, QDir::Files)
                        .isEmpty());
        PreferencesSuite::resetCache();
    }
    // Recorded and not checked: how many kills hit a save halfway depends on timing, and none at
    // all is a valid result.
    RecordProperty("leftover_temporary_files", leftovers);
}


// What may stand where the settings file belongs. Each either reads, or gives a clear result:
// moved aside (nothing is lost) or left untouched and not written over; never a hang, an abort
// or a crash.
TEST_F(PreferencesSuiteTest, OddSettingsFilesReadOrGiveAClearResult)
{
    enum class Outcome { Read, MovedAside, LeftUntouched };
    const auto writeFile = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray xml = platform::PropertyList::serialize(QVariantMap { { QStringLiteral("clock"), 7 } });
    // The data alone is 9 MiB, or 9,437,184 bytes. The file is valid, so its size is the only
    // reason to refuse it.
    QByteArray large = platform::PropertyList::serialize(
        QVariantMap { { QStringLiteral("clock"), 7 }, { QStringLiteral("blob"), QByteArray(9 << 20, 'x') } });
    struct Case {
        const char* what;
        // Puts the odd object at the given path; it runs after the folder has been emptied and
        // before the suite opens anything.
        std::function<void(const QString& path)> make;
        Outcome outcome;
    } cases[] = {
        { "an editor's byte-order mark", [&](const QString& p) { writeFile(p, "\xEF\xBB\xBF" + xml); },
            Outcome::Read },
        { "a FIFO", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
            Outcome::LeftUntouched },
        { "a link to an endless device",
            [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }, Outcome::LeftUntouched },
        { "a valid file larger than any settings", [&](const QString& p) { writeFile(p, large); },
            Outcome::MovedAside },
        { "an XML file nested 300,000 deep",
            [&](const QString& p) { writeFile(p, zvtest::deeplyNestedXmlPlist(300000)); }, Outcome::MovedAside },
        { "a binary file nested 200,000 deep",
            [&](const QString& p) { writeFile(p, zvtest::deeplyNestedBinaryPlist(200000)); }, Outcome::MovedAside },
        { "a binary file whose shared objects nest 100,000 deep",
            [&](const QString& p) { writeFile(p, zvtest::sharedChainBinaryPlist(100000)); }, Outcome::MovedAside },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesSuite::resetCache();
        g_warnings.clear();
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        c.make(path());
        // Uses lstat so that a link is seen as a link and not as the device it points to. Only the
        // type bits are kept.
        const auto kindOf = [](const QString& p) {
            struct stat st { };
            return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
        };
        const mode_t kind = kindOf(path());

        auto prefs = suite();
        // This first read is what opens the file, so the outcome is settled before the folder is
        // listed.
        const QVariantMap values = prefs->dictionaryRepresentation();
        const QStringList aside = QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") });
        switch (c.outcome) {
        case Outcome::Read:
            EXPECT_EQ(values, (QVariantMap { { QStringLiteral("clock"), qlonglong(7) } }));
            EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
            break;
        case Outcome::MovedAside:
            EXPECT_TRUE(values.isEmpty());
            ASSERT_EQ(aside.size(), 1);
            ASSERT_EQ(g_warnings.size(), 1);
            // The warning must name the new file, or the user could not find what was kept.
            EXPECT_TRUE(g_warnings.first().contains(aside.first()));
            break;
        case Outcome::LeftUntouched:
            EXPECT_TRUE(values.isEmpty());
            ASSERT_EQ(g_warnings.size(), 1);
            EXPECT_TRUE(g_warnings.first().contains(QStringLiteral("not a regular file")));
            prefs->setValue(QStringLiteral("k"), 1);
            // Saving has to fail here: a successful save would have replaced the FIFO or the link
            // with a regular file, which the next check would notice.
            EXPECT_FALSE(prefs->synchronize());
            EXPECT_EQ(kindOf(path()), kind);
            EXPECT_TRUE(aside.isEmpty());
            break;
        }
    }
}

// The store never writes a file it would refuse to read at the next start: a change that would
// make it larger than that is dropped and told, and the file keeps what it held.
TEST_F(PreferencesSuiteTest, ChangesThatWouldMakeTheFileTooLargeToReadAreDropped)
{
    std::vector<PreferencesSuite::Trouble> told;
    // The handler refers to a local list, so it has to be taken out again before this test ends.
    PreferencesSuite::setTroubleHandler(
        [&](PreferencesSuite::Trouble trouble, const QString&, const QString&) { told.push_back(trouble); });
    auto prefs = suite();
    prefs->setValue(QStringLiteral("clock"), 7);
    ASSERT_TRUE(prefs->synchronize());
    const QByteArray before = [&] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Data is written in base64: 7 MiB of it takes more than 8 MiB of file.
    prefs->setValue(QStringLiteral("blob"), QByteArray(7 << 20, 'x'));
    // The 7,340,032 bytes become 9,786,712 characters of base64, above the 8,388,608 of 8 MiB.
    EXPECT_FALSE(prefs->synchronize());
    PreferencesSuite::setTroubleHandler(nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], PreferencesSuite::Trouble::TooLarge);
    // Dropped from memory as well, unlike a change that meets a read-only file: that one stays
    // pending, but this one would make each later save fail again.
    EXPECT_FALSE(prefs->contains(QStringLiteral("blob")));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    PreferencesSuite::resetCache();
    EXPECT_EQ(suite()->dictionaryRepresentation(), (QVariantMap { { QStringLiteral("clock"), qlonglong(7) } }));
}

// A full disk is told as a full disk, not as a folder that cannot be written to.
TEST_F(PreferencesSuiteTest, AFullDiskIsToldAsSuch)
{
    // The outcome comes back as a number: 1 when the save succeeded although the disk was full, 2
    // when the handler was not called exactly once, 3 when it was told another cause, and 0 when
    // all is right. A negative answer means the small file system could not be set up.
    const int answer = zvtest::runOnAFullDisk(folder(), [this] {
        // Starts at a cause that cannot be the right answer here, so a wrong report is not
        // mistaken for a full disk.
        PreferencesSuite::Trouble told = PreferencesSuite::Trouble::DamagedFileKeptAside;
        int count = 0;
        PreferencesSuite::setTroubleHandler([&](PreferencesSuite::Trouble trouble, const QString&, const QString&) {
            told = trouble;
            ++count;
        });
        auto prefs = suite();
        prefs->setValue(QStringLiteral("clock"), 7);
        if (prefs->synchronize())
            return 1;
        if (count != 1)
            return 2;
        return told == PreferencesSuite::Trouble::DiskFull ? 0 : 3;
    });
    if (answer < 0)
        GTEST_SKIP() << "no private mount namespace for a small file system";
    EXPECT_EQ(answer, 0);
}

// The program tells the user what the log says: where a damaged file was kept, and which folder
// its settings cannot be saved in; once per cause.
TEST_F(PreferencesSuiteTest, DamageAndFailedSavesReachTheTroubleHandlerOnce)
{
    struct Told {
        PreferencesSuite::Trouble trouble;
        QString path;
    };
    std::vector<Told> told;
    PreferencesSuite::setTroubleHandler(
        [&](PreferencesSuite::Trouble trouble, const QString& path, const QString&) { told.push_back({ trouble, path }); });
    QDir().mkpath(folder());
    {
        // The inner block closes the file, which gets the contents to disk before the suite reads
        // them.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("garbage");
    }
    auto prefs = suite();
    // Setting a value is enough to load the file, so the damage is told here, before any save.
    prefs->setValue(QStringLiteral("k"), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].trouble, PreferencesSuite::Trouble::DamagedFileKeptAside);
    EXPECT_TRUE(QFile::exists(told[0].path));
    EXPECT_TRUE(told[0].path.startsWith(path() + QStringLiteral(".damaged-")));

    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0);
    for (int round = 0; round < 3; ++round) {
        // The values 2, 3 and 4 give each round a change to save, yet the three failures count as
        // one report.
        prefs->setValue(QStringLiteral("k"), round + 2);
        EXPECT_FALSE(prefs->synchronize());
    }
    ::chmod(QFile::encodeName(folder()).constData(), 0700);
    // Taken out before the checks, since a failing ASSERT would return with the handler still
    // pointing at this test's list.
    PreferencesSuite::setTroubleHandler(nullptr);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].trouble, PreferencesSuite::Trouble::CannotSave);
    // For a failed save the path is the folder that refused it, while for a damaged file it is the
    // copy that was kept.
    EXPECT_EQ(told[1].path, folder());
}

// A file damaged behind the program's back while nothing changes: when the watcher reports it,
// what the program holds is written again at once, so quitting now leaves the settings whole.
TEST_F(PreferencesSuiteTest, AFileDamagedWhileRunningIsWrittenBackWhenNoticed)
{
    auto prefs = suite();
    prefs->setValue(QStringLiteral("clocks"), QVariantList { QStringLiteral("Paris") });
    ASSERT_TRUE(prefs->synchronize());
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("garbage");
    }
    // Called directly in place of the file watcher, so the test does not depend on when a
    // notification arrives.
    prefs->fileDidChange();
    // No value was set and no save was asked for; the notification alone has to bring the contents
    // back.
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("clocks"), QVariantList { QStringLiteral("Paris") } } }));
    EXPECT_EQ(QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") }).size(), 1);
    // A change written by another process is only read, not written over.
    writeFromAnotherProcess(QStringLiteral("other"), 3);
    // Taken after the other process has saved, so any increase would come from the notification
    // itself. Writing back is meant for damage, not for a good file with newer values.
    const int writes = prefs->writeCount();
    prefs->fileDidChange();
    EXPECT_EQ(prefs->writeCount(), writes);
    EXPECT_EQ(prefs->value(QStringLiteral("other")), QVariant(qlonglong(3)));
}

} // namespace
