#include "platform/core/PreferencesSuite.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::PreferencesSuite;

namespace {

const char* const childEnv = "ZV_PREFERENCES_CHILD_WRITE";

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
        PreferencesSuite::resetCache();
        m_suiteName
            = QStringLiteral("test.%1").arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QFile::remove(path());
        g_warnings.clear();
        platform::Log::setSink(captureLog);
    }
    void TearDown() override
    {
        platform::Log::setSink(nullptr);
        PreferencesSuite::resetCache();
    }
    std::shared_ptr<PreferencesSuite> suite() { return PreferencesSuite::suite(m_suiteName); }
    QString folder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/zonavia");
    }
    QString path() const { return folder() + QLatin1Char('/') + m_suiteName + QStringLiteral(".plist"); }
    QVariantMap fileContents() const
    {
        return platform::PropertyList::readFile(path()).value_or(QVariant()).toMap();
    }
    // Runs this test executable again as a second process that writes `key` = `value` into the suite.
    void writeFromAnotherProcess(const QString& key, qlonglong value)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(
            QString::fromLatin1(childEnv), QStringLiteral("%1=%2=%3").arg(m_suiteName, key).arg(value));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=PreferencesSuiteChild.WritesWhenAsked") });
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }

    QString m_suiteName;
};

// The second process of the cross-process tests; does nothing in a normal run.
TEST(PreferencesSuiteChild, WritesWhenAsked)
{
    const QStringList order = qEnvironmentVariable(childEnv).split(QLatin1Char('='));
    if (order.size() != 3)
        GTEST_SKIP();
    auto suite = PreferencesSuite::suite(order.at(0));
    suite->setValue(order.at(1), order.at(2).toLongLong());
    ASSERT_TRUE(suite->synchronize());
}

TEST_F(PreferencesSuiteTest, WritesPrivatelyAndOnlyWhenSomethingChanged)
{
    auto prefs = suite();
    EXPECT_EQ(prefs->filePath(), path());
    EXPECT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 0);
    EXPECT_FALSE(QFile::exists(path()));

    prefs->setValue(QStringLiteral("count"), 3); // an int is stored as the file's integer
    prefs->setValue(QStringLiteral("name"), QStringLiteral("Lisbon"));
    prefs->setValue(QStringLiteral("list"), QVariantList { true, 1.5 });
    EXPECT_EQ(prefs->value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(prefs->writeCount(), 0);
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 1);

    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QVariantMap expected { { QStringLiteral("count"), qlonglong(3) },
        { QStringLiteral("name"), QStringLiteral("Lisbon") },
        { QStringLiteral("list"), QVariantList { true, 1.5 } } };
    EXPECT_EQ(fileContents(), expected);
    EXPECT_EQ(prefs->dictionaryRepresentation(), expected);

    // Writing the same value again, or setting and restoring a value, leaves the file alone.
    prefs->setValue(QStringLiteral("count"), qlonglong(3));
    prefs->setValue(QStringLiteral("name"), QStringLiteral("Porto"));
    prefs->setValue(QStringLiteral("name"), QStringLiteral("Lisbon"));
    EXPECT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 1);

    prefs->remove(QStringLiteral("list"));
    prefs->setValue(QStringLiteral("name"), QVariant());
    EXPECT_FALSE(prefs->contains(QStringLiteral("name")));
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 2);
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("count"), qlonglong(3) } }));
    // Nothing but the suite and its lock file is left in the folder.
    const QStringList leftovers
        = QDir(folder()).entryList({ m_suiteName + QLatin1Char('*') }, QDir::Files | QDir::Hidden);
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
    PreferencesSuite::resetCache();
    auto again = suite();
    EXPECT_NE(again, prefs);
    EXPECT_EQ(again->value(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_EQ(PreferencesSuite::groupSuite()->name(), QStringLiteral("K7QW2MZ5RD.com.korvane.zonavia"));
}

TEST_F(PreferencesSuiteTest, RefusesValuesWithoutPropertyListForm)
{
    auto prefs = suite();
    prefs->setValue(QStringLiteral("point"), QPoint(1, 2));
    EXPECT_FALSE(prefs->contains(QStringLiteral("point")));
    EXPECT_TRUE(prefs->synchronize());
    EXPECT_EQ(prefs->writeCount(), 0);
}

TEST_F(PreferencesSuiteTest, SeesWritesOfAnotherProcessAtOnce)
{
    auto prefs = suite();
    EXPECT_FALSE(prefs->contains(QStringLiteral("shared")));
    // Several writes in quick succession: each must be seen even when the file's time stamp and
    // size do not change between them.
    for (qlonglong round = 10; round < 14; ++round) {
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
        const QString value = QStringLiteral("value-%1").arg(round % 10);
        QFile file(path());
        QDir().mkpath(folder());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // truncates, keeps the inode
        file.write(platform::PropertyList::serialize(QVariantMap { { QStringLiteral("k"), value } }));
        file.close();
        ASSERT_EQ(prefs->value(QStringLiteral("k")), value) << round;
    }
}

TEST_F(PreferencesSuiteTest, MergesPendingChangesWithAnotherProcessWrite)
{
    auto prefs = suite();
    prefs->setValue(QStringLiteral("mine"), QStringLiteral("local"));
    prefs->setValue(QStringLiteral("both"), QStringLiteral("local"));
    writeFromAnotherProcess(QStringLiteral("theirs"), 7);
    writeFromAnotherProcess(QStringLiteral("both"), 8);
    // The pending change wins over the other process's value for the same key.
    EXPECT_EQ(prefs->value(QStringLiteral("both")), QStringLiteral("local"));
    EXPECT_EQ(prefs->value(QStringLiteral("theirs")), QVariant(qlonglong(7)));
    ASSERT_TRUE(prefs->synchronize());
    const QVariantMap expected { { QStringLiteral("mine"), QStringLiteral("local") },
        { QStringLiteral("both"), QStringLiteral("local") }, { QStringLiteral("theirs"), qlonglong(7) } };
    EXPECT_EQ(fileContents(), expected);
}

TEST_F(PreferencesSuiteTest, KeepsADamagedFileAsideAndReportsItOnce)
{
    QDir().mkpath(folder());
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>half";
    for (const QByteArray& contents : { damaged, QByteArray("<plist><array/></plist>") }) {
        SCOPED_TRACE(contents.toStdString());
        PreferencesSuite::resetCache();
        g_warnings.clear();
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        auto prefs = suite();
        EXPECT_TRUE(prefs->dictionaryRepresentation().isEmpty());
        EXPECT_FALSE(prefs->contains(QStringLiteral("half")));
        EXPECT_EQ(g_warnings.size(), 1);
        const QStringList aside
            = QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") });
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QDir(folder()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), contents);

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

    EXPECT_EQ(prefs->value(QStringLiteral("kept")), QVariant(qlonglong(5)));
    EXPECT_EQ(g_warnings.size(), 1);
    EXPECT_EQ(QDir(folder()).entryList({ m_suiteName + QStringLiteral(".plist.damaged-*") }).size(), 1);
    ASSERT_TRUE(prefs->synchronize());
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("kept"), qlonglong(5) } }));
}

} // namespace
