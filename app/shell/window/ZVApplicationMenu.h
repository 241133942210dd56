#pragma once

#include "app/shell/window/ZVMainMenuItems.h"

class ZVMainMenuModel;

// The application menu: the gear menu's panel, delete-mode, take-a-break, settings and floating
// items again (same titles, same two-way check marks), plus the commands that have no gear twin.
class ZVApplicationMenu : public ZVMainMenuItems {
    Q_OBJECT
public:
    // Title indexes, shared with the gear menu for the mirrored items.
    enum Item {
        AddCity = AddCityItem,
        DeleteCity = DeleteCityItem,
        Calendar = CalendarItem,
        MeetingPlanner = MeetingPlannerItem,
        TakeABreak = TakeABreakItem,
        Preferences = PreferencesItem,
        FloatOnTop = FloatOnTopItem,
        ResetMeetingPlanner = 7,
        ResetTakeABreak = 8,
        GoToToday = 9,
        GoToDate = 10,
        ToggleCalendar = 12,
    };

    explicit ZVApplicationMenu(ZVMainMenuModel* model, QWidget* parent = nullptr);

    QAction* actionFor(Item item) const { return actionForIndex(item); }

signals:
    void preferencesRequested();
    void resetMeetingPlannerRequested();
    void resetTakeABreakRequested();
    void goToTodayRequested();
    void goToDateRequested();
    void toggleCalendarRequested();

private:
    QAction* addCommand(Item item, void (ZVApplicationMenu::*signal)());
};
