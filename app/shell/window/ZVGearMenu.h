#pragma once

#include "app/shell/window/ZVMainMenuItems.h"

class ZVMainMenuModel;

// The gear menu of the main window: panels, delete mode, take a break, settings, floating and
// quit, with check marks bound both ways to the main-menu model.
class ZVGearMenu : public ZVMainMenuItems {
    Q_OBJECT
public:
    explicit ZVGearMenu(ZVMainMenuModel* model, QWidget* parent = nullptr);

signals:
    void preferencesRequested();
    void quitRequested();
};
