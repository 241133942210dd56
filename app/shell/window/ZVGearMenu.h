#pragma once

#include "app/shell/window/ZVMainMenuItems.h"

class ZVMainMenuModel;

// The gear menu of the main window: panels, delete mode, take a break, settings, floating and
// quit, with check marks bound both ways to the main-menu model.
class ZVGearMenu : public ZVMainMenuItems {
    Q_OBJECT
public:
    enum Item {
        AddCity = 0,
        DeleteCity = 1,
        Calendar = 2,
        MeetingPlanner = 3,
        TakeABreak = 4,
        Preferences = 5,
        FloatOnTop = 6,
        Quit = 11,
    };

    explicit ZVGearMenu(ZVMainMenuModel* model, QWidget* parent = nullptr);

    QAction* actionFor(Item item) const { return actionForIndex(item); }

signals:
    void preferencesRequested();
    void quitRequested();
};
