/*
 * Tests a tray item and its exported menu over a real session bus, playing the panel's part from a
 * second connection in the same process. The item registers with a watcher when one is on the bus
 * and otherwise shows its content in a strip window, and the tests follow it through both states.
 * Properties, clicks and menu events are sent as raw D-Bus messages, so the wire format is checked
 * along with the behaviour. Both sides share one thread, so calls and waits must keep the event
 * loop running.
 */
#include "platform/ui/statusitem/DBusStatusItem.h"

#include "platform/ui/statusitem/DBusMenuExporter.h"
#include "platform/ui/statusitem/DBusMenuTypes.h"
#include "tests/support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A panel's watcher on its own connection of the test's private bus: it records the items that
// register and counts the icon announcements they send.
class RecordingWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    // Qt keeps connections by name and returns the existing one when a name is repeated, so the
    // tests give each watcher a name of its own. A separate connection makes the traffic pass
    // through the bus as it would from another process.
    explicit RecordingWatcher(const QString& connectionName)
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
    }
    ~RecordingWatcher() override
    {
        stop();
        // Qt holds on to a named connection until it is told to drop it, so destroying the member
        // alone would leave it open.
        QDBusConnection::disconnectFromBus(bus.name());
    }
    bool start()
    {
        // The object comes first because an item may call as soon as it sees the name. If
        // registering the object fails, `&&` keeps the name from being claimed.
        return bus.registerObject(
                   QStringLiteral("/StatusNotifierWatcher"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    void stop()
    {
        // The reverse of `start()`: the name is given up first, so the watcher is not still
        // advertised once its object is gone. The connection stays open, which lets `start()` be
        // called again.
        bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }
    // Announcements sent before this subscription are not counted, so call it once the item's
    // service is known and before the icons of interest are set.
    void watchIcons(const QString& service)
    {
        bus.connect(service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("NewIcon"), this, SLOT(onNewIcon()));
    }
    QVariant itemProperty(const QString& service, const QString& name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        // The item lives in this same thread. `BlockWithGui` keeps events running while waiting,
        // so the item can answer; a plain blocking call would stall until it timed out.
        QDBusMessage reply = bus.call(get, QDBus::BlockWithGui);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QVariant();
        // `Get` wraps its result in a D-Bus variant, which is removed here. An error reply or an
        // empty one gives an invalid `QVariant` instead.
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    bool callItem(const QString& service, const QString& method, int x, int y)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), method);
        call << x << y;
        // True means that the method exists and answered without an error, whatever it did with
        // the coordinates.
        return bus.call(call, QDBus::BlockWithGui).type() == QDBusMessage::ReplyMessage;
    }

    QDBusConnection bus;
    // Grows with every registration and is not cleared by `stop()`, so a restart shows up as a
    // second entry.
    QStringList registered;
    int newIcons = 0;

public slots:
    void RegisterStatusNotifierItem(const QString& service) { registered << service; }
    void onNewIcon() { ++newIcons; }
};

struct DBusStatusItemFixture : ::testing::Test {
    void SetUp() override
    {
        ZV_REQUIRE_SESSION_BUS();
        // The custom picture and tooltip types must be known to Qt D-Bus before they can be sent
        // or read.
        platform::registerSniTypes();
    }
    // The width is fixed at 40, so tests tell pictures apart by height and colour.
    static QImage image(QColor color, int height = 44)
    {
        QImage img(40, height, QImage::Format_ARGB32_Premultiplied);
        img.fill(color);
        return img;
    }
};

TEST_F(DBusStatusItemFixture, RegistersPublishesChangedIconsAndReportsClicks)
{
    RecordingWatcher watcher(QStringLiteral("watcher-a"));
    ASSERT_TRUE(watcher.start());
    platform::DBusStatusItem item(QStringLiteral("zonavia"));
    EXPECT_TRUE(item.serviceName().startsWith(
        QStringLiteral("org.kde.StatusNotifierItem-%1-").arg(QCoreApplication::applicationPid())));
    // Registration involves messages in both directions, so it completes while the wait runs the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.isInPanel(); }, 3000));
    EXPECT_EQ(watcher.registered, QStringList { item.serviceName() });
    EXPECT_EQ(item.stripWindow(), nullptr);

    // Subscribed before the first icon is set, so that both announcements can be seen.
    watcher.watchIcons(item.serviceName());
    item.setIcon({ image(Qt::black) });
    item.setIcon({ image(Qt::black) }); // the same images are not announced again
    item.setIcon({ image(Qt::blue, 16), image(Qt::red) });
    // Three calls but two announcements: black, then the blue and red pair. The repeated black set
    // changes nothing.
    EXPECT_EQ(item.iconAnnouncements(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.newIcons == 2; }, 3000));

    const QVariant pixmaps = watcher.itemProperty(item.serviceName(), QStringLiteral("IconPixmap"));
    // Qt leaves a structured value inside a variant undecoded as a `QDBusArgument`, so it has to
    // be read out with `>>`.
    ASSERT_TRUE(pixmaps.canConvert<QDBusArgument>());
    platform::SniPixmapList list;
    pixmaps.value<QDBusArgument>() >> list;
    ASSERT_EQ(list.size(), 2); // one picture per size
    // The smaller picture is first, in the order given to `setIcon()`, and the sizes come through
    // unscaled.
    EXPECT_EQ(list.constFirst().height, 16);
    EXPECT_EQ(list.constLast().width, 40);
    EXPECT_EQ(list.constLast().height, 44);
    EXPECT_EQ(list.constLast().toImage().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(list.constLast().bytes.left(4), QByteArray::fromHex("ffff0000")); // ARGB, network order

    // The text label for hosts that show one, and the menu's path once there is a menu.
    item.setTitle(QStringLiteral("12:00"));
    EXPECT_EQ(watcher.itemProperty(item.serviceName(), QStringLiteral("XAyatanaLabel")).toString(),
        QStringLiteral("12:00"));
    // A placeholder path is reported until a menu is set, and the real path after that.
    EXPECT_EQ(watcher.itemProperty(item.serviceName(), QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
        QStringLiteral("/NO_DBUSMENU"));
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"));
    item.setMenu(&menu);
    EXPECT_EQ(watcher.itemProperty(item.serviceName(), QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
        QStringLiteral("/MenuBar"));
    // The item must let go of the menu before `menu` is destroyed. As the later local, it goes
    // before `item` does.
    item.setMenu(nullptr);

    item.setToolTip(QStringLiteral("Zonavia"), QStringLiteral("12:00"));
    const QVariant tip = watcher.itemProperty(item.serviceName(), QStringLiteral("ToolTip"));
    platform::SniToolTip toolTip;
    tip.value<QDBusArgument>() >> toolTip;
    EXPECT_EQ(toolTip.text, QStringLiteral("12:00"));

    QSignalSpy activated(&item, &platform::StatusItem::activated);
    QSignalSpy secondary(&item, &platform::StatusItem::secondaryActivated);
    EXPECT_TRUE(watcher.callItem(item.serviceName(), QStringLiteral("Activate"), 1200, 4));
    EXPECT_TRUE(watcher.callItem(item.serviceName(), QStringLiteral("SecondaryActivate"), 1210, 6));
    // No wait is needed, because the blocking calls above ran events until the item had replied.
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toPoint(), QPoint(1200, 4));
    EXPECT_EQ(secondary.size(), 1);
    // The panel does not tell where the item is drawn, so the frame is a single pixel at the
    // position of the latest click, here that of `SecondaryActivate`.
    EXPECT_EQ(item.itemFrame(), QRect(1210, 6, 1, 1));
}

// Panels built on libdbusmenu use the whole interface, clicks included as groups of events: every
// method and signal is exported, a clicked event in a group triggers its action, and unknown ids
// come back as errors.
TEST_F(DBusStatusItemFixture, MenuExportsTheWholeDBusMenuInterface)
{
    platform::registerDBusMenuTypes();
    // `start()` is not called, so the menu has to be reachable without the item being registered
    // in a panel.
    RecordingWatcher panel(QStringLiteral("panel-c")); // only its own connection is used
    platform::DBusStatusItem item(QStringLiteral("zonavia"));
    QMenu menu;
    QAction* quit = menu.addAction(QStringLiteral("Quit"));
    QSignalSpy triggered(quit, &QAction::triggered);
    item.setMenu(&menu);
    // Sends one call to the exported menu and hands back the raw reply, so that a test can look at
    // errors as well as results.
    auto call = [&](const char* interface, const char* method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(item.serviceName(), QStringLiteral("/MenuBar"),
            QString::fromLatin1(interface), QString::fromLatin1(method));
        message.setArguments(arguments);
        return panel.bus.call(message, QDBus::BlockWithGui);
    };

    // The introspection data is what a panel can discover about the menu, so a method or signal
    // missing there counts as not exported.
    const QDBusMessage introspection = call("org.freedesktop.DBus.Introspectable", "Introspect", {});
    ASSERT_EQ(introspection.type(), QDBusMessage::ReplyMessage);
    const QString xml = introspection.arguments().value(0).toString();
    for (const char* method : { "GetLayout", "GetGroupProperties", "GetProperty", "Event", "EventGroup",
             "AboutToShow", "AboutToShowGroup" })
        EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"%1\">").arg(QLatin1String(method)))) << method;
    for (const char* signal : { "ItemsPropertiesUpdated", "LayoutUpdated" })
        EXPECT_TRUE(xml.contains(QStringLiteral("<signal name=\"%1\">").arg(QLatin1String(signal)))) << signal;

    ASSERT_EQ(call("com.canonical.dbusmenu", "GetLayout", { 0, -1, QStringList() }).type(),
        QDBusMessage::ReplyMessage);
    const int id = item.menuExporter()->idForAction(quit);
    // Id 0 stands for the root of the menu, so an entry's id has to be above it.
    ASSERT_GT(id, 0);
    // The ids are wrapped explicitly so that they travel as an array of integers and not as a list
    // of variants.
    const QDBusMessage properties = call("com.canonical.dbusmenu", "GetGroupProperties",
        { QVariant::fromValue(QList<int> { id }), QStringList { QStringLiteral("label") } });
    ASSERT_EQ(properties.type(), QDBusMessage::ReplyMessage);
    const auto labels = qdbus_cast<platform::DBusMenuItemPropertiesList>(properties.arguments().value(0));
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.constFirst().properties.value(QStringLiteral("label")).toString(), QStringLiteral("Quit"));

    const QDBusMessage shown = call("com.canonical.dbusmenu", "AboutToShowGroup",
        { QVariant::fromValue(QList<int> { 0, 999 }) });
    ASSERT_EQ(shown.type(), QDBusMessage::ReplyMessage);
    // The second result lists the ids that were not found: the root, 0, is known and 999 is not.
    EXPECT_EQ(qdbus_cast<QList<int>>(shown.arguments().value(1)), QList<int> { 999 });

    // A click repeated within one group runs once; the unknown item is reported once.
    const platform::DBusMenuEventList events { { id, QStringLiteral("clicked"), QDBusVariant(0), 0 },
        { 999, QStringLiteral("clicked"), QDBusVariant(0), 0 }, { id, QStringLiteral("clicked"), QDBusVariant(0), 0 },
        { 999, QStringLiteral("clicked"), QDBusVariant(0), 0 } };
    const QDBusMessage clicked = call("com.canonical.dbusmenu", "EventGroup", { QVariant::fromValue(events) });
    ASSERT_EQ(clicked.type(), QDBusMessage::ReplyMessage) << clicked.errorMessage().toStdString();
    EXPECT_EQ(qdbus_cast<QList<int>>(clicked.arguments().value(0)), QList<int> { 999 });
    ASSERT_TRUE(QTest::qWaitFor([&] { return triggered.size() == 1; }, 3000));
    // The wait above ends at the first trigger, so this extra time gives a wrongly repeated one
    // the chance to arrive before the count is checked again.
    QTest::qWait(100);
    EXPECT_EQ(triggered.size(), 1);

    // A group longer than any panel sends is refused whole, and runs nothing.
    const platform::DBusMenuEventList flood(platform::DBusMenuExporter::kMaximumEventsPerGroup + 1,
        { id, QStringLiteral("clicked"), QDBusVariant(0), 0 });
    const QDBusMessage refused = call("com.canonical.dbusmenu", "EventGroup", { QVariant::fromValue(flood) });
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    QTest::qWait(100);
    // Still the single trigger from the earlier group.
    EXPECT_EQ(triggered.size(), 1);
    item.setMenu(nullptr);
}

TEST_F(DBusStatusItemFixture, StripWindowUntilAWatcherAppearsAndAgainWhenItGoes)
{
    QWidget content;
    content.resize(60, 22);
    platform::DBusStatusItem item(QStringLiteral("zonavia"));
    // Connected before the content is set, so the total at the end also shows that setting it did
    // not count as a change of placement.
    QSignalSpy placement(&item, &platform::StatusItem::placementChanged);
    item.setContentWidget(&content);
    EXPECT_FALSE(item.isInPanel());
    ASSERT_NE(item.stripWindow(), nullptr);
    EXPECT_TRUE(item.stripWindow()->isVisible());
    // The strip window takes the widget in as a child, and the item's frame then has the content's
    // size.
    EXPECT_EQ(content.parentWidget(), item.stripWindow());
    EXPECT_EQ(item.itemFrame().size(), QSize(60, 22));
    // No host reads the item's pictures before a watcher takes it: changes go unannounced, and
    // what the item holds is there for the host that comes.
    item.setIcon({ image(Qt::black) });
    EXPECT_EQ(item.iconAnnouncements(), 0);

    {
        // The inner scope ends the watcher's life before the last checks, which plays the part of
        // a panel that goes away for good.
        RecordingWatcher watcher(QStringLiteral("watcher-b"));
        ASSERT_TRUE(watcher.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return item.isInPanel(); }, 3000));
        EXPECT_EQ(item.stripWindow(), nullptr);
        // Once in the panel, the item gives the widget back without a parent, as the strip window
        // that held it is gone.
        EXPECT_EQ(content.parentWidget(), nullptr);
        platform::SniPixmapList held;
        // The black icon was set while there was no watcher and was not announced, yet a host that
        // asks for it now must receive it.
        watcher.itemProperty(item.serviceName(), QStringLiteral("IconPixmap")).value<QDBusArgument>() >> held;
        ASSERT_EQ(held.size(), 1);
        EXPECT_EQ(held.constFirst().toImage().pixelColor(3, 3), QColor(Qt::black));
        item.setIcon({ image(Qt::blue) });
        // The count starts at this change, the first one made while a watcher was present.
        EXPECT_EQ(item.iconAnnouncements(), 1);
        // The panel restarts: the item registers with the new watcher.
        watcher.stop();
        // News that the name has lost its owner comes through the event loop, so the item falls
        // back some time after `stop()` returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !item.isInPanel(); }, 3000));
        EXPECT_NE(item.stripWindow(), nullptr);
        ASSERT_TRUE(watcher.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return item.isInPanel(); }, 3000));
        EXPECT_EQ(watcher.registered.size(), 2);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item.isInPanel(); }, 3000));
    // The four changes are into the panel, out when the watcher stops, in again after its restart,
    // and out when it is destroyed.
    EXPECT_EQ(placement.size(), 4);
    // `content` is a local variable, and Qt deletes children along with their parent. It is taken
    // from the item before the item and its strip window are destroyed.
    item.setContentWidget(nullptr);
}

} // namespace

#include "DBusStatusItemTest.moc"
