#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/shell/window/ZVApplicationMenu.h"
#include "app/shell/window/ZVGearMenu.h"

#include <QSignalSpy>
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

    for (auto [appItem, gearItem] : { std::pair { A::Calendar, ZVGearMenu::Calendar },
             std::pair { A::MeetingPlanner, ZVGearMenu::MeetingPlanner },
             std::pair { A::FloatOnTop, ZVGearMenu::FloatOnTop },
             std::pair { A::Preferences, ZVGearMenu::Preferences },
             std::pair { A::TakeABreak, ZVGearMenu::TakeABreak } }) {
        SCOPED_TRACE(int(appItem));
        EXPECT_EQ(app.actionFor(appItem)->text(), gear.actionFor(gearItem)->text());
    }
    app.actionFor(A::MeetingPlanner)->trigger();
    EXPECT_TRUE(menus->isMeetingPlannerSliderVisible());
    EXPECT_TRUE(gear.actionFor(ZVGearMenu::MeetingPlanner)->isChecked());
    gear.actionFor(ZVGearMenu::MeetingPlanner)->trigger();
    EXPECT_FALSE(app.actionFor(A::MeetingPlanner)->isChecked());

    // Take a break turned on elsewhere retitles both items.
    menus->setIsTakeABreakOn(true);
    EXPECT_EQ(app.actionFor(A::TakeABreak)->text(), QXMessagesObject::gearMenumacOSIsOn(4, true));
    EXPECT_EQ(gear.actionFor(ZVGearMenu::TakeABreak)->text(), app.actionFor(A::TakeABreak)->text());
    app.actionFor(A::TakeABreak)->trigger();
    EXPECT_FALSE(menus->isTakeABreakOn());

    menus->setIsAddCityPanelVisible(true);
    EXPECT_FALSE(app.actionFor(A::DeleteCity)->isEnabled());
    EXPECT_FALSE(app.actionFor(A::DeleteCity)->isChecked());

    // The commands without a gear twin go to their handlers and keep their own titles.
    QSignalSpy goToDate(&app, &ZVApplicationMenu::goToDateRequested);
    QSignalSpy toggle(&app, &ZVApplicationMenu::toggleCalendarRequested);
    app.actionFor(A::GoToDate)->trigger();
    app.actionFor(A::ToggleCalendar)->trigger();
    EXPECT_EQ(goToDate.count(), 1);
    EXPECT_EQ(toggle.count(), 1);
    EXPECT_EQ(app.actionFor(A::GoToDate)->text(), QXMessagesObject::gearMenumacOSIsOn(10, false));
    EXPECT_EQ(app.actionFor(A::ResetTakeABreak)->text(), QXMessagesObject::gearMenumacOSIsOn(8, false));
    QXPreferencesModel::resetSharedInstanceForTesting();
}
