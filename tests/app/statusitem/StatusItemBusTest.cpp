/*
 * Runs a status item against a fake panel over a session bus, both in one process. PanelWatcher
 * owns the watcher name on its own connection and counts NewIcon signals, while FakeMenubarTime
 * moves the clock by hand. The watcher starts before the controller exists, and the controller is
 * destroyed before the time source is cleared.
 */
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/statusitem/ZVStatusItemController.h"
#include "platform/ui/statusitem/DBusStatusItem.h"
#include "tests/app/statusitem/FakeMenubarTime.h"
#include "tests/support/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A panel's watcher on a connection of its own: records registrations and icon announcements.
class PanelWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    PanelWatcher()
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel")))
    {
    }
    ~PanelWatcher() override
    {
        bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        // Qt keeps a named connection until it is disconnected, so without this a later
        // connectToBus with the same name would get the old one back.
        QDBusConnection::disconnectFromBus(bus.name());
    }
    bool start()
    {
        // The object is registered before the name, so whoever sees the name appear can already
        // call the path.
        return bus.registerObject(
                   QStringLiteral("/StatusNotifierWatcher"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    QDBusConnection bus;
    QStringList registered;
    int newIcons = 0;

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        registered << service;
        bus.connect(service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("NewIcon"), this, SLOT(onNewIcon()));
    }
    void onNewIcon() { ++newIcons; }
};

// The whole path on a private bus: the panel sees the item register, a new icon once per minute
// and never on the other ticks, and its click reaches the main window with the click as the frame.
TEST(StatusItemOnTheBus, PanelSeesOneNewIconPerMinuteAndItsClickTogglesTheWindow)
{
    ZV_REQUIRE_SESSION_BUS();
    FakeMenubarTime time { 1797249600 }; // 2026-12-14 12:00:00 UTC
    ZVSICommonItem::setTimeSourceForTesting(&time);
    QXPreferencesModel::sharedInstance().clockModel()->setDigitalAnalogTimeSettingDigital(1);
    QXPreferencesModel::sharedInstance().clockModel()->setDisplayTimeWithSeconds(0);
    PanelWatcher panel;
    ASSERT_TRUE(panel.start());
    {
        ZVStatusItemController controller;
        controller.setIsStatusItemHidden(false);
        auto* item = qobject_cast<platform::DBusStatusItem*>(controller.menubarStatusItem());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->isInPanel(); }, 3000));
        EXPECT_EQ(panel.registered, QStringList { item->serviceName() });
        // Setting the same date still emits the change signal, without moving the clock off
        // 12:00:00.
        time.set(time.menubarDate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.newIcons >= 1; }, 3000));
        QTest::qWait(50);
        const int icons = panel.newIcons;
        // The start is a multiple of 60, so these ticks, 12:00:01 to 12:00:59, all stay inside one
        // minute and + 60 begins the next.
        for (int s = 1; s < 60; ++s)
            time.set(1797249600 + s);
        // Signals arrive asynchronously, so a stray NewIcon gets time to turn up before the counts
        // are compared.
        QTest::qWait(50);
        EXPECT_EQ(panel.newIcons, icons);
        time.set(1797249600 + 60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.newIcons == icons + 1; }, 3000));

        QRect frame;
        QObject::connect(&controller, &ZVStatusItemController::toggleWindowRequested,
            [&](const QRect& itemFrame) { frame = itemFrame; });
        QDBusMessage call
            = QDBusMessage::createMethodCall(item->serviceName(), QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        call << 900 << 12;
        // BlockWithGui keeps the event loop running during the wait; the item lives in this same
        // thread and could not answer the call if the loop stood still.
        EXPECT_EQ(panel.bus.call(call, QDBus::BlockWithGui).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(frame, QRect(900, 12, 1, 1));
    }
    // The source points at a local of this test, so it is cleared before that object goes out of
    // scope.
    ZVSICommonItem::setTimeSourceForTesting(nullptr);
    QXPreferencesDB::sharedInstance().updateArrayForkey(
        std::nullopt, QString::fromLatin1(ZVStatusItemController::orderKey));
}

} // namespace

#include "StatusItemBusTest.moc"
