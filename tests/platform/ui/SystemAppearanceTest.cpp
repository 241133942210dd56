#include "platform/core/AppearanceWatcher.h"
#include "platform/core/PortalColorScheme.h"
#include "platform/core/SystemAppearance.h"
#include "tests/support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// The desktop portal's settings, on a connection of its own and in a thread of its own, so that
// it answers while the program's thread waits for the reply.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<int> reads { 0 };
    std::atomic<uint> scheme { 1 };

public slots:
    Q_SCRIPTABLE QDBusVariant Read(const QString& group, const QString& key)
    {
        ++reads;
        Q_UNUSED(group)
        Q_UNUSED(key)
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    }
};

constexpr const char* service = "org.freedesktop.portal.Desktop";
constexpr const char* path = "/org/freedesktop/portal/desktop";

class SystemAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_SESSION_BUS();
        platform::SystemAppearance::setOverrideForTesting(std::nullopt);
        portal.moveToThread(&thread);
        thread.start();
        ASSERT_TRUE(bus.registerObject(QString::fromLatin1(path), &portal, QDBusConnection::ExportScriptableSlots));
    }
    void TearDown() override
    {
        bus.unregisterService(QString::fromLatin1(service));
        bus.unregisterObject(QString::fromLatin1(path));
        thread.quit();
        thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }
    void announce(uint value)
    {
        portal.scheme = value;
        QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(path),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                << QVariant::fromValue(QDBusVariant(value));
        bus.send(changed);
    }

    QThread thread;
    FakePortal portal;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
};

TEST_F(SystemAppearanceTest, ThePortalIsAskedOnceAndThenBelievedOnlyWhenItAnnouncesAChange)
{
    using platform::SystemAppearance;
    auto& kept = platform::PortalColorScheme::sharedInstance();

    // A portal that starts after the first reading is heard of.
    kept.prefersDark();
    ASSERT_TRUE(bus.registerService(QString::fromLatin1(service)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.prefersDark() == std::optional<bool>(true); }));
    const int readsAfterStart = portal.reads;

    // Readings between changes are answered without the bus.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(SystemAppearance::isDark());
    QTest::qWait(50);
    EXPECT_EQ(portal.reads, readsAfterStart);

    // A change the portal announces is taken from the announcement, without asking, and told as
    // a change of theme.
    auto& watcher = platform::AppearanceWatcher::sharedInstance();
    watcher.check();
    QSignalSpy themeChanged(&watcher, &platform::AppearanceWatcher::themeChanged);
    announce(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !SystemAppearance::isDark(); }));
    EXPECT_EQ(portal.reads, readsAfterStart);
    EXPECT_EQ(themeChanged.count(), 1);

    // Announcements from anyone but the portal change nothing and ask nothing.
    QDBusConnection intruder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
    for (int i = 0; i < 40; ++i) {
        QDBusMessage forged = QDBusMessage::createSignal(QString::fromLatin1(path),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        forged << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(uint(1)));
        intruder.send(forged);
    }
    QTest::qWait(200);
    EXPECT_FALSE(SystemAppearance::isDark());
    EXPECT_EQ(portal.reads, readsAfterStart);
    EXPECT_EQ(themeChanged.count(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));

    // A portal that leaves no longer answers for the desktop.
    ASSERT_TRUE(bus.unregisterService(QString::fromLatin1(service)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.prefersDark().has_value(); }));
    EXPECT_EQ(SystemAppearance::isDark(), SystemAppearance::paletteIsDark());
}

} // namespace

#include "SystemAppearanceTest.moc"
