/*
 * Checks that the application menu stays in step with the gear menu and that its status-item form
 * works over D-Bus. The first test puts both menus on one model, triggers an action in one and
 * reads the result in the other. The second exports the menu on the test's own session connection
 * and reads it back through a second connection, so that each click makes the full trip from
 * message to action to model or handler. Both tests reset the shared preferences model at start
 * and end, since its state would otherwise carry over.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/shell/window/ZVApplicationMenu.h"
#include "app/shell/window/ZVGearMenu.h"

#include "platform/ui/statusitem/DBusMenuExporter.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <gtest/gtest.h>

// The application menu and the gear menu show the same state and change the same model, whichever
// of them (or anything else) writes it.
TEST(ApplicationMenu, MirrorsTheGearMenu)
{
    QXPreferencesModel::resetSharedInstanceForTesting();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    ASSERT_NE(menus, nullptr);
    ZVGearMenu gear(menus);
    ZVApplicationMenu app(menus);
    using A = ZVApplicationMenu;

    // The two menus number their items separately, so the pairs say which belong together.
    for (auto [appItem, gearItem] : { std::pair { A::Calendar, ZVGearMenu::Calendar },
             std::pair { A::MeetingPlanner, ZVGearMenu::MeetingPlanner },
             std::pair { A::FloatOnTop, ZVGearMenu::FloatOnTop },
             std::pair { A::Preferences, ZVGearMenu::Preferences },
             std::pair { A::TakeABreak, ZVGearMenu::TakeABreak } }) {
        SCOPED_TRACE(int(appItem));
        EXPECT_EQ(app.actionFor(appItem)->text(), gear.actionFor(gearItem)->text());
    }
    // Triggered in one menu and read in the other, then the reverse, so neither can pass by
    // keeping a state of its own.
    app.actionFor(A::MeetingPlanner)->trigger();
    EXPECT_TRUE(menus->isMeetingPlannerSliderVisible());
    EXPECT_TRUE(gear.actionFor(ZVGearMenu::MeetingPlanner)->isChecked());
    gear.actionFor(ZVGearMenu::MeetingPlanner)->trigger();
    EXPECT_FALSE(app.actionFor(A::MeetingPlanner)->isChecked());

    // Take a break turned on elsewhere retitles both items.
    menus->setIsTakeABreakOn(true);
    EXPECT_EQ(app.actionFor(A::TakeABreak)->text(), QXMessagesObject::gearMenumacOSIsOn(4, true));
    EXPECT_EQ(gear.actionFor(ZVGearMenu::TakeABreak)->text(), app.actionFor(A::TakeABreak)->text());
    // The break is on at this point, so the same item now turns it off.
    app.actionFor(A::TakeABreak)->trigger();
    EXPECT_FALSE(menus->isTakeABreakOn());

    menus->setIsAddCityPanelVisible(true);
    // Cities cannot be deleted while the add-city panel is open.
    EXPECT_FALSE(app.actionFor(A::DeleteCity)->isEnabled());
    EXPECT_FALSE(app.actionFor(A::DeleteCity)->isChecked());

    // The commands without a gear twin are disabled until something carries them out, then go
    // to their handlers; they keep their own titles.
    EXPECT_FALSE(app.actionFor(A::GoToDate)->isEnabled());
    int goToDate = 0;
    // Setting a handler is also what enables the command.
    app.setCommandHandler(A::GoToDate, [&] { ++goToDate; });
    EXPECT_TRUE(app.actionFor(A::GoToDate)->isEnabled());
    app.actionFor(A::GoToDate)->trigger();
    app.actionFor(A::ToggleCalendar)->trigger(); // disabled: nothing
    // Stays at 1: GoToDate ran once, and triggering a disabled QAction does nothing.
    EXPECT_EQ(goToDate, 1);
    EXPECT_EQ(app.actionFor(A::GoToDate)->text(), QXMessagesObject::gearMenumacOSIsOn(10, false));
    EXPECT_EQ(app.actionFor(A::ResetTakeABreak)->text(), QXMessagesObject::gearMenumacOSIsOn(8, false));
    EXPECT_EQ(app.actionFor(A::Quit)->text(), QXMessagesObject::gearMenumacOSIsOn(11, false));
    EXPECT_EQ(app.actionFor(A::About)->text(), QStringLiteral("About Zonavia"));
    EXPECT_EQ(app.actionFor(A::OpenWindow), nullptr); // the panel's form only
    QXPreferencesModel::resetSharedInstanceForTesting();
}

namespace {

// A panel reading the exported menu from its own connection of the private bus.
struct MenuHost {
    // A connection with its own name gets its own address on the bus, so the calls really travel
    // over it and are not made within the exporter's connection.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("menu-host"));
    QString service = QDBusConnection::sessionBus().baseService();
    ~MenuHost() { QDBusConnection::disconnectFromBus(bus.name()); }

    QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
            QString::fromLatin1(platform::DBusMenuExporter::interfaceName), method);
        message.setArguments(arguments);
        // The exporter answers from this same thread, so a blocking call would wait for a reply
        // that could never be sent. The call is asynchronous and waitUntil keeps the event loop
        // running until it has finished.
        QDBusPendingCall pending = bus.asyncCall(message);
        EXPECT_TRUE(zvtest::waitUntil([&] { return pending.isFinished(); }));
        return pending.reply();
    }
    // Asks for the whole tree: from the root item 0, at any depth (-1), with all properties (an
    // empty list). The reply holds the revision and then the layout. On an error the root comes
    // back without children, which makes the comparison of labels fail.
    platform::DBusMenuLayoutItem layout()
    {
        const QDBusMessage reply = call(QStringLiteral("GetLayout"), { 0, -1, QStringList() });
        platform::DBusMenuLayoutItem root;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
            reply.arguments().at(1).value<QDBusArgument>() >> root;
        return root;
    }
};

} // namespace

// The status item's menu as a panel sees it over com.canonical.dbusmenu: every command of the
// application menu, the disabled ones marked so, and a click on each enabled one does its work.
TEST(ApplicationMenu, StatusItemMenuWorksOverDBusMenu)
{
    ZV_REQUIRE_SESSION_BUS();
    QXPreferencesModel::resetSharedInstanceForTesting();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    ASSERT_NE(menus, nullptr);
    using A = ZVApplicationMenu;
    A menu(menus, A::Form::StatusItem);
    // Counts the runs of each handler by item number. The three commands below get one, which also
    // enables them for the clicks later on.
    QMap<int, int> ran;
    for (A::Item item : { A::OpenWindow, A::ResetMeetingPlanner, A::Quit })
        menu.setCommandHandler(item, [&ran, item] { ++ran[item]; });
    platform::DBusMenuExporter exporter(&menu, QStringLiteral("/MenuBar"), QDBusConnection::sessionBus());
    ASSERT_TRUE(exporter.isExported());

    MenuHost host;
    const platform::DBusMenuLayoutItem root = host.layout();
    QStringList labels;
    QList<std::pair<int, QAction*>> enabled;
    for (const platform::DBusMenuLayoutItem& item : root.children) {
        if (item.properties.value("type").toString() == QLatin1String("separator")) {
            labels << QStringLiteral("-");
            continue;
        }
        // Items on the bus carry only an id, so the action is found by asking the exporter for the
        // id of each candidate.
        QAction* action = nullptr;
        for (QAction* candidate : menu.actions())
            if (exporter.idForAction(candidate) == item.id)
                action = candidate;
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(item.properties.value("label").toString(), action->text());
        // The protocol leaves out properties that have their default value, so a missing "enabled"
        // means the item is enabled.
        EXPECT_EQ(item.properties.value("enabled", true).toBool(), action->isEnabled()) << action->text().toStdString();
        if (action->isCheckable())
            EXPECT_EQ(item.properties.value("toggle-state").toInt(), action->isChecked() ? 1 : 0);
        labels << action->text();
        if (action->isEnabled())
            enabled << std::pair { item.id, action };
    }
    // The full menu in order, with "-" for each separator. Adding, moving or retitling a command
    // means changing this list too.
    const QStringList expected { QStringLiteral("Open Zonavia"), "-", QXMessagesObject::gearMenumacOSIsOn(2, false),
        QXMessagesObject::gearMenumacOSIsOn(0, false), QXMessagesObject::gearMenumacOSIsOn(1, false),
        QXMessagesObject::gearMenumacOSIsOn(3, false), QXMessagesObject::gearMenumacOSIsOn(12, false), "-",
        QXMessagesObject::gearMenumacOSIsOn(9, false), QXMessagesObject::gearMenumacOSIsOn(10, false),
        QXMessagesObject::gearMenumacOSIsOn(7, false), QStringLiteral("Copy"), "-",
        QXMessagesObject::gearMenumacOSIsOn(4, false), QXMessagesObject::gearMenumacOSIsOn(8, false), "-",
        QXMessagesObject::gearMenumacOSIsOn(5, false), QXMessagesObject::gearMenumacOSIsOn(6, false), "-",
        QXMessagesObject::QXLocalizeString(QStringLiteral("Keyboard Shortcuts")),
        QXMessagesObject::QXLocalizeString(QStringLiteral("What's New")),
        QXMessagesObject::QXLocalizeString(QStringLiteral("Credits")),
        QStringLiteral("About Zonavia"), QXMessagesObject::gearMenumacOSIsOn(11, false) };
    EXPECT_EQ(labels, expected);

    // A click on each enabled item, as the panel sends it. The flags are stored settings: they
    // are put back afterwards for the tests that follow.
    const bool flags[] = { menus->isCalendarPanelVisible(), menus->isAddCityPanelVisible(),
        menus->isDeleteCityModeVisible(), menus->isMeetingPlannerSliderVisible(), menus->isTakeABreakOn(),
        menus->isFloatingOnTop() };
    for (const auto& [id, action] : enabled) {
        SCOPED_TRACE(action->text().toStdString());
        // The list was made before any click, and a click can disable a later item, so the state
        // is asked again here.
        if (!action->isEnabled()) // delete mode, once the add-city panel is open
            continue;
        // The action's data is its item number, the same key the handlers count under.
        const int index = action->data().toInt();
        const bool checked = action->isChecked();
        const bool breakOn = menus->isTakeABreakOn();
        const int before = ran.value(index);
        const QDBusMessage reply = host.call(
            QStringLiteral("Event"), { id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u });
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
        // The effect depends on the kind of item: a checkable one flips its mark, the break
        // command flips the model's flag without having a mark, and the others run their handler
        // once more, as Quit goes from 0 to 1.
        if (action->isCheckable())
            EXPECT_TRUE(zvtest::waitUntil([&] { return action->isChecked() != checked; }));
        else if (index == A::TakeABreak)
            EXPECT_TRUE(zvtest::waitUntil([&] { return menus->isTakeABreakOn() != breakOn; }));
        else
            EXPECT_TRUE(zvtest::waitUntil([&] { return ran.value(index) == before + 1; }));
    }
    // All three handlers were reached, so none of these commands was skipped as disabled.
    EXPECT_EQ(ran.size(), 3);
    // The indexes follow the order in which the flags were saved: calendar, add city, delete mode,
    // meeting planner, break, float on top.
    menus->setIsDeleteCityModeVisible(flags[2]);
    menus->setIsCalendarPanelVisible(flags[0]);
    menus->setIsAddCityPanelVisible(flags[1]);
    menus->setIsMeetingPlannerSliderVisible(flags[3]);
    menus->setIsTakeABreakOn(flags[4]);
    menus->setIsFloatingOnTop(flags[5]);

    // A changed menu is announced as a new layout; a disabled item's click does nothing; an
    // unknown item is an error.
    const uint revision = exporter.revision();
    menu.actionFor(A::GoToToday)->setText(QStringLiteral("Today"));
    // Exactly one step is expected for one changed title; the wait is there because the exporter
    // may announce it later.
    EXPECT_TRUE(zvtest::waitUntil([&] { return exporter.revision() == revision + 1; }));
    host.call(QStringLiteral("Event"),
        { exporter.idForAction(menu.actionFor(A::ToggleCalendar)), QStringLiteral("clicked"),
            QVariant::fromValue(QDBusVariant(0)), 0u });
    // No item has the id 9999, so the reply must be the exporter's own error and not an empty
    // layout.
    EXPECT_EQ(host.call(QStringLiteral("GetLayout"), { 9999, -1, QStringList() }).errorName(),
        QString::fromLatin1(platform::DBusMenuExporter::unknownIdError));
    QXPreferencesModel::resetSharedInstanceForTesting();
}
