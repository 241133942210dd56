#pragma once

#include "app/shell/window/ZVMainMenuItems.h"

class ZVMainMenuModel;

// The gear menu of the main window: panels, delete mode, take a break, settings, floating and
// quit, with check marks bound both ways to the main-menu model.
class ZVGearMenu : public ZVMainMenuItems {
    Q_OBJECT
public:
    enum Item {
        AddCity = AddCityItem,
        DeleteCity = DeleteCityItem,
        Calendar = CalendarItem,
        MeetingPlanner = MeetingPlannerItem,
        TakeABreak = TakeABreakItem,
        Preferences = PreferencesItem,
        FloatOnTop = FloatOnTopItem,
        Quit = 11,
    };

    explicit ZVGearMenu(ZVMainMenuModel* model, QWidget* parent = nullptr);

    QAction* actionFor(Item item) const { return actionForIndex(item); }

signals:
    void preferencesRequested();
    void quitRequested();
};
