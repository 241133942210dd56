#include "app/core/seams/ZVSeams.h"
#include "app/core/settings/ZVSettingsTroubleNotices.h"

#include "tests/app/core/settings/SettingsFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

namespace {

struct Delivery {
    QString identifier;
    QString title;
    QString subtitle;
};

class RecordingNotifier final : public ZVUserNotifier {
public:
    explicit RecordingNotifier(std::vector<Delivery>& out)
        : m_out(out)
    {
    }
    void deliver(const QString& identifier, const QString& title, const QString& subtitle) override
    {
        m_out.push_back({ identifier, title, subtitle });
    }

private:
    std::vector<Delivery>& m_out;
};

class SettingsTroubleNoticesTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ZVSeams::setUserNotifier(std::make_unique<RecordingNotifier>(m_delivered));
        ZVSettingsTroubleNotices::install();
    }
    void TearDown() override
    {
        ZVSettingsTroubleNotices::uninstall();
        ZVSeams::setUserNotifier(nullptr);
        SettingsFixture::TearDown();
    }
    std::vector<Delivery> m_delivered;
};

} // namespace

// The user learns where a damaged settings file was kept and which folder cannot be written,
// once per cause, from a notification naming the real paths.
TEST_F(SettingsTroubleNoticesTest, DamagedFilesAndFailedSavesAreToldOnceWithTheirPaths)
{
    auto suite = platform::PreferencesSuite::groupSuite();
    QDir().mkpath(platform::StandardPaths::configFolder());
    {
        QFile file(suite->filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist><dict><key>worldClocks</key>");
    }
    suite->setValue(QStringLiteral("k"), 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return m_delivered.size() == 1; }));
    EXPECT_EQ(m_delivered[0].identifier, QString::fromLatin1(ZVSettingsTroubleNotices::damagedIdentifier));
    EXPECT_TRUE(m_delivered[0].subtitle.contains(suite->filePath() + QStringLiteral(".damaged-")));

    const QString folder = platform::StandardPaths::configFolder();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    for (int i = 2; i < 5; ++i) {
        suite->setValue(QStringLiteral("k"), i);
        suite->synchronize();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    zvtest::waitUntil([] { return false; }, 100);
    ASSERT_EQ(m_delivered.size(), 2u);
    EXPECT_EQ(m_delivered[1].identifier, QString::fromLatin1(ZVSettingsTroubleNotices::cannotSaveIdentifier));
    EXPECT_TRUE(m_delivered[1].subtitle.contains(folder + QLatin1Char(' '))) << m_delivered[1].subtitle.toStdString();
}

// The store watches its file: damaged behind its back, it is written again from what the
// program holds without waiting for a change, so quitting now keeps the user's clocks.
TEST_F(SettingsTroubleNoticesTest, TheStoreRewritesAFileDamagedWhileItRuns)
{
    QXPreferencesDB& store = QXPreferencesDB::sharedInstance();
    store.localUpdateArrayForkey(QVariantList { QStringLiteral("Paris") }, QStringLiteral("mine"));
    const QString path = platform::PreferencesSuite::groupSuite()->filePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("garbage");
    }
    EXPECT_TRUE(zvtest::waitUntil([&] {
        const auto contents = platform::PropertyList::readFile(path);
        return contents && contents->toMap().value(QStringLiteral("mine")) == QVariantList { QStringLiteral("Paris") };
    }));
    // Telling the user may come after the file is written again.
    EXPECT_TRUE(zvtest::waitUntil([&] { return !m_delivered.empty(); }));
}

// The settings folder copied, removed and put back is another folder: a file damaged in it is
// still noticed and written again.
TEST_F(SettingsTroubleNoticesTest, TheStoreStillWatchesAFolderMadeAgain)
{
    QXPreferencesDB& store = QXPreferencesDB::sharedInstance();
    store.localUpdateArrayForkey(QVariantList { QStringLiteral("Paris") }, QStringLiteral("mine"));
    const QString path = platform::PreferencesSuite::groupSuite()->filePath();
    const QString folder = QFileInfo(path).path();
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), folder, folder + QStringLiteral(".copy") }), 0);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QTest::qWait(500); // the folder is gone for a moment, as between two commands
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".copy"), folder));
    QTest::qWait(500); // the folder's return is seen before the damage comes
    const QString damaged = folder + QStringLiteral("/damaged");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("garbage");
    }
    ASSERT_TRUE(QDir().rename(damaged, path) || (QFile::remove(path) && QDir().rename(damaged, path)));
    EXPECT_TRUE(zvtest::waitUntil([&] {
        const auto contents = platform::PropertyList::readFile(path);
        return contents && contents->toMap().value(QStringLiteral("mine")) == QVariantList { QStringLiteral("Paris") };
    }));
}

// On a full disk the user is told that the disk is full, not that the folder cannot be written.
TEST_F(SettingsTroubleNoticesTest, AFullDiskIsToldAsAFullDisk)
{
    const QString folder = platform::StandardPaths::configFolder();
    const int answer = zvtest::runOnAFullDisk(folder, [&] {
        auto suite = platform::PreferencesSuite::groupSuite();
        suite->setValue(QStringLiteral("k"), 1);
        if (suite->synchronize())
            return 1;
        if (!zvtest::waitUntil([&] { return m_delivered.size() == 1; }))
            return 2;
        const QString text = m_delivered[0].subtitle;
        return text.contains(QLatin1String("is full")) && !text.contains(QLatin1String("cannot be written")) ? 0 : 3;
    });
    if (answer < 0)
        GTEST_SKIP() << "no private mount namespace for a small file system";
    EXPECT_EQ(answer, 0);
}
