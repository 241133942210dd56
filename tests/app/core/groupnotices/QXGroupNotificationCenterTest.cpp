#include "app/core/groupnotices/QXGroupNotificationCenter.h"

#include "platform/core/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

constexpr const char* childNoticeVariable = "ZV_TEST_GROUP_NOTICE";
constexpr const char* childFolderVariable = "ZV_TEST_GROUP_FOLDER";

class NoticeObserver : public QObject {
    Q_OBJECT
public:
    int count = 0;
    Q_INVOKABLE void noticeArrived() { ++count; }
};

class QXGroupNotificationCenterTest : public ::testing::Test {
protected:
    QString folder() const { return dir.path() + QStringLiteral("/Library/Notifications"); }
    static QVariantMap contentOf(const QString& path)
    {
        return platform::PropertyList::readFile(path).value_or(QVariant()).toMap();
    }
    // Lets the folder watch report and the main queue deliver.
    static void settle(int ms = 200)
    {
        zvtest::waitUntil([] { return false; }, ms);
    }

    QTemporaryDir dir;
};

TEST_F(QXGroupNotificationCenterTest, PostWritesANoticeFileWithAFreshRandomKey)
{
    QXGroupNotificationCenter center(folder());
    ASSERT_TRUE(center.isValid());
    const QString name = QStringLiteral("QXWidgetSettingsDidChange");

    center.postNotificationName(name);
    const QVariantMap first = contentOf(folder() + QLatin1Char('/') + name);
    const QString key = first.value(QStringLiteral("randomKey")).toString();
    ASSERT_EQ(key.size(), 20);
    for (const QChar c : key)
        EXPECT_TRUE(QString::fromLatin1(QXGroupNotificationCenter::randomAlphabet).contains(c));
    EXPECT_FALSE(first.contains(QStringLiteral("userInfo")));

    center.postNotificationNameUserInfo(name, QVariantMap { { QStringLiteral("tab"), 2 } });
    const QVariantMap second = contentOf(folder() + QLatin1Char('/') + name);
    EXPECT_NE(second.value(QStringLiteral("randomKey")), first.value(QStringLiteral("randomKey")));
    EXPECT_EQ(second.value(QStringLiteral("userInfo")).toMap().value(QStringLiteral("tab")).toLongLong(), 2);

    // Names that are not plain file names write nothing outside the folder.
    center.postNotificationName(QStringLiteral("../escaped"));
    center.postNotificationName(QString());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/Library/escaped")));
}

TEST_F(QXGroupNotificationCenterTest, WithoutAFolderNothingIsWrittenOrWatched)
{
    QFile blocker(dir.path() + QStringLiteral("/Library"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
    blocker.close();
    QXGroupNotificationCenter center(folder());
    NoticeObserver observer;
    center.addObserverSelectorName(&observer, QStringLiteral("noticeArrived"), QStringLiteral("N"));
    center.postNotificationName(QStringLiteral("N"));
    EXPECT_FALSE(center.isValid());
    EXPECT_EQ(center.presenterCount(), 0);
}

TEST_F(QXGroupNotificationCenterTest, ObserversOfANameShareOnePresenterAndAreCalledOncePerChange)
{
    QXGroupNotificationCenter center(folder());
    NoticeObserver a, b;
    const QString name = QStringLiteral("Shared");
    center.addObserverSelectorName(&a, QStringLiteral("noticeArrived"), name);
    center.addObserverSelectorName(&a, QStringLiteral("noticeArrived"), name); // twice counts once
    center.addObserverSelectorName(&b, QStringLiteral("noticeArrived"), name);
    center.addObserverSelectorName(&b, QStringLiteral("noSuchOperation"), name); // skipped at delivery
    EXPECT_TRUE(QFileInfo::exists(center.urlForNotificationName(name))); // registration made the file
    EXPECT_EQ(center.presenterCount(), 1);
    EXPECT_EQ(center.registrationCount(name), 3);
    settle(); // the file made by the registration is not a notice

    center.postNotificationName(name);
    ASSERT_TRUE(zvtest::waitUntil([&] { return a.count == 1 && b.count == 1; }));
    center.postNotificationName(name);
    ASSERT_TRUE(zvtest::waitUntil([&] { return a.count == 2 && b.count == 2; }));

    // A notice of another name reaches nobody here.
    center.postNotificationName(QStringLiteral("Other"));
    settle();
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(b.count, 2);
}

TEST_F(QXGroupNotificationCenterTest, RemovingTheObservationOfANameDeletesItsFile)
{
    QXGroupNotificationCenter center(folder());
    NoticeObserver observer;
    const QString name = QStringLiteral("Gone");
    center.addObserverSelectorName(&observer, QStringLiteral("noticeArrived"), name);
    center.removeObserverName(&observer, name);
    EXPECT_FALSE(QFileInfo::exists(center.urlForNotificationName(name)));
    EXPECT_EQ(center.presenterCount(), 0);

    center.postNotificationName(name);
    settle();
    EXPECT_EQ(observer.count, 0);
}

TEST_F(QXGroupNotificationCenterTest, SleepAndWakeGiveEveryRegisteredNameItsPresenterBack)
{
    QXGroupNotificationCenter center(folder());
    NoticeObserver observer;
    center.addObserverSelectorName(&observer, QStringLiteral("noticeArrived"), QStringLiteral("One"));
    center.addObserverSelectorName(&observer, QStringLiteral("noticeArrived"), QStringLiteral("Two"));

    center.pauseNotificationCenter();
    EXPECT_EQ(center.presenterCount(), 0);
    center.postNotificationName(QStringLiteral("One"));
    settle();
    EXPECT_EQ(observer.count, 0);

    center.wakeNotificationCenter();
    EXPECT_EQ(center.presenterCount(), 2);
    settle();
    center.postNotificationName(QStringLiteral("Two"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return observer.count == 1; }));
}

// Runs inside the child process started by the next test: it posts and quits.
TEST(QXGroupNotificationCenterChild, PostsWhenAsked)
{
    const QString name = qEnvironmentVariable(childNoticeVariable);
    if (name.isEmpty())
        GTEST_SKIP() << "runs only as the posting process of the cross-process test";
    QXGroupNotificationCenter center(qEnvironmentVariable(childFolderVariable));
    center.postNotificationName(name);
}

TEST_F(QXGroupNotificationCenterTest, ANoticePostedByAnotherProcessReachesTheObserver)
{
    QXGroupNotificationCenter center(folder());
    NoticeObserver observer;
    const QString name = QStringLiteral("QXWidgetSettingsDidChange");
    center.addObserverSelectorName(&observer, QStringLiteral("noticeArrived"), name);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childNoticeVariable), name);
    environment.insert(QString::fromLatin1(childFolderVariable), folder());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=QXGroupNotificationCenterChild.PostsWhenAsked") });
    ASSERT_TRUE(child.waitForStarted(10000));
    // Keep the event loop turning while the child runs, as the observer would.
    ASSERT_TRUE(zvtest::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);

    EXPECT_TRUE(zvtest::waitUntil([&] { return observer.count == 1; }));
}

} // namespace

#include "QXGroupNotificationCenterTest.moc"
