#include "platform/ui/notifications/UserNotificationCenter.h"

#include "tests/support/SessionBus.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A notification server that records what it is asked, on the test's private session bus.
class RecordingServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Holds the arguments of `Notify` that the tests check. The application name, icon, hints and
    // timeout are dropped.
    struct Call {
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Call> calls;
    QList<uint> closed;
    // Incremented before use, so the first new notification gets id 42 and the next one 43.
    uint nextId = 41;

public slots:
    uint Notify(const QString&, uint replacesId, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int)
    {
        calls.append({ replacesId, summary, body, actions });
        // A replacement keeps the id it replaces, as the notification protocol expects, and does
        // not use up a new one.
        return replacesId != 0 ? replacesId : ++nextId;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return { QStringLiteral("actions"), QStringLiteral("body") }; }

public:
    // Imitates a user pressing a button by sending the server's signal over the bus. It is
    // deliberately not a slot, since the object is registered with `ExportAllSlots` and this is
    // not part of the interface.
    void invokeAction(uint id, const QString& key)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << key;
        QDBusConnection::sessionBus().send(signal);
    }
};

class UserNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_SESSION_BUS();
        // The center outlives a test, so notes or a fallback state from an earlier one would
        // otherwise change the ids and counts expected here.
        platform::UserNotificationCenter::shared().resetForTesting();
    }
    void TearDown() override
    {
        platform::UserNotificationCenter::shared().resetForTesting();
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        // The fallback tests depend on nobody owning this name, so a server from an earlier test
        // must give it up. The server object itself is deleted later, with `m_owner`.
        QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
    RecordingServer* startServer()
    {
        auto* server = new RecordingServer;
        server->setParent(&m_owner);
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object is registered before the name is claimed, so whoever sees the name appear
        // finds an object that can answer.
        EXPECT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), server,
                                       QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        return server;
    }
    static platform::UserNotification note(const QString& id, const QString& subtitle)
    {
        platform::UserNotification n;
        n.identifier = id;
        n.title = QStringLiteral("Zonavia");
        n.subtitle = subtitle;
        return n;
    }
    QObject m_owner;
};

} // namespace

TEST_F(UserNotificationCenterTest, DeliversReplacesAndRemovesThroughTheServer)
{
    RecordingServer* server = startServer();
    auto& center = platform::UserNotificationCenter::shared();
    // The spy is connected before the first delivery so that no signal can be missed.
    QSignalSpy delivered(&center, &platform::UserNotificationCenter::delivered);

    // The title travels as the summary and the subtitle as the body. The tags in the subtitle must
    // arrive escaped, so that they show as text and not as bold type.
    center.deliver(note(QStringLiteral("date"), QStringLiteral("Tue 5 Mar <b>14:30</b>")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() == 1; }));
    ASSERT_EQ(server->calls.size(), 1);
    // Zero asks the server for a new notification instead of a replacement.
    EXPECT_EQ(server->calls[0].replacesId, 0u);
    EXPECT_EQ(server->calls[0].summary, QStringLiteral("Zonavia"));
    EXPECT_EQ(server->calls[0].body, QStringLiteral("Tue 5 Mar &lt;b&gt;14:30&lt;/b&gt;"));

    // Same identifier: the server is asked to replace the one it showed.
    center.deliver(note(QStringLiteral("date"), QStringLiteral("Wed")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() == 2; }));
    EXPECT_EQ(server->calls[1].replacesId, 42u);

    // Another feature's notification stays when this one is removed.
    center.deliver(note(QStringLiteral("break"), QStringLiteral("Time for a break")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() == 3; }));
    center.remove(QStringLiteral("date"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server->closed.size() == 1; }));
    // The replacement kept id 42 and "break" was given 43, so closing 42 leaves the other note
    // alone.
    EXPECT_EQ(server->closed[0], 42u);
    EXPECT_EQ(center.deliveredIdentifiers(), QStringList { QStringLiteral("break") });
    EXPECT_FALSE(center.isUsingFallback());
}

TEST_F(UserNotificationCenterTest, ActionsComeBackAsActivations)
{
    RecordingServer* server = startServer();
    auto& center = platform::UserNotificationCenter::shared();
    QSignalSpy delivered(&center, &platform::UserNotificationCenter::delivered);
    QSignalSpy activated(&center, &platform::UserNotificationCenter::activated);

    platform::UserNotification n = note(QStringLiteral("break"), QStringLiteral("Break in 1 minute"));
    // An action's identifier and label become two neighbouring strings in the flat list that D-Bus
    // notifications use.
    n.actions = { { QStringLiteral("snooze"), QStringLiteral("Snooze") } };
    n.userInfo = { { QStringLiteral("kind"), 3 } };
    center.deliver(n);
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() == 1; }));
    EXPECT_EQ(server->calls[0].actions, (QStringList { QStringLiteral("snooze"), QStringLiteral("Snooze") }));

    // Sent before the real one on the same connection, and D-Bus keeps a sender's order. If it
    // were wrongly accepted, it would be the first entry in `activated`, or make the count
    // overshoot 1.
    server->invokeAction(999, QStringLiteral("snooze")); // someone else's notification
    server->invokeAction(42, QStringLiteral("snooze"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return activated.count() == 1; }));
    EXPECT_EQ(activated[0][0].toString(), QStringLiteral("break"));
    EXPECT_EQ(activated[0][1].toString(), QStringLiteral("snooze"));
    EXPECT_EQ(activated[0][2].toMap().value(QStringLiteral("kind")).toInt(), 3);
}

TEST_F(UserNotificationCenterTest, FallsBackToItsOwnWindowWithoutAServer)
{
    // No server is started here, which is what leads the center to its fallback.
    auto& center = platform::UserNotificationCenter::shared();
    QSignalSpy delivered(&center, &platform::UserNotificationCenter::delivered);
    QSignalSpy activated(&center, &platform::UserNotificationCenter::activated);

    platform::UserNotification n = note(QStringLiteral("date"), QStringLiteral("Tue 5 Mar 14:30"));
    n.actions = { { QStringLiteral("snooze"), QStringLiteral("Snooze") } };
    center.deliver(n);
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() == 1; }));
    EXPECT_TRUE(center.isUsingFallback());
    // The window is not reachable through the center, so it is looked up by object name among the
    // visible top-level widgets.
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("UserNotificationWindow") && w->isVisible())
            window = w;
    ASSERT_NE(window, nullptr);

    // Replacing closes the old window and shows one new one.
    center.deliver(note(QStringLiteral("date"), QStringLiteral("Wed 6 Mar 09:00")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() == 2; }));
    int visible = 0;
    // The old window may take a moment to disappear, so the count is started afresh at each poll
    // until exactly one is left. The wait's own result is ignored because the check below reports
    // the final count.
    zvtest::waitUntil([&] {
        visible = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            visible += w->objectName() == QStringLiteral("UserNotificationWindow") && w->isVisible();
        return visible == 1;
    });
    EXPECT_EQ(visible, 1);
    center.remove(QStringLiteral("date"));
    EXPECT_TRUE(center.deliveredIdentifiers().isEmpty());
}

// A burst while no server answers: each identifier shows one window however many calls were on
// their way, and many identifiers show only the newest few.
TEST_F(UserNotificationCenterTest, ABurstWithoutAServerShowsFewWindows)
{
    auto& center = platform::UserNotificationCenter::shared();
    const auto visibleWindows = [] {
        int visible = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            visible += w->objectName() == QStringLiteral("UserNotificationWindow") && w->isVisible();
        return visible;
    };
    QSignalSpy delivered(&center, &platform::UserNotificationCenter::delivered);
    // The loop does not wait between deliveries, so many can be pending when the center finds that
    // there is no server.
    for (int i = 0; i < 50; ++i)
        center.deliver(note(QStringLiteral("date"), QString::number(i)));
    // How many of the 50 deliveries are announced is left open, so one is enough to go on.
    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered.count() >= 1 && center.isUsingFallback(); }));
    // The condition is never true, so this simply keeps events running for the full time limit.
    zvtest::waitUntil([] { return false; }, 300); // any late answers arrive
    EXPECT_EQ(visibleWindows(), 1);

    for (int i = 0; i < 20; ++i)
        center.deliver(note(QStringLiteral("id%1").arg(i), QString::number(i)));
    zvtest::waitUntil([] { return false; }, 300);
    // The limit covers the whole set of windows: 20 new identifiers came on top of the "date"
    // window already showing.
    EXPECT_EQ(visibleWindows(), platform::UserNotificationCenter::kMaximumInAppWindows);
    // The newest identifier must be kept and the oldest of this burst dropped, which shows from
    // which end the center discards.
    EXPECT_TRUE(center.deliveredIdentifiers().contains(QStringLiteral("id19")));
    EXPECT_FALSE(center.deliveredIdentifiers().contains(QStringLiteral("id0")));
}

#include "UserNotificationCenterTest.moc"
