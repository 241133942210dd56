/*
 * Builds the gear menu in its display order from the shared items of ZVMainMenuItems, and turns
 * the settings and quit entries into signals for its owner to act on.
 */
#include "app/shell/window/ZVGearMenu.h"

#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"

ZVGearMenu::ZVGearMenu(ZVMainMenuModel* model, QWidget* parent)
    : ZVMainMenuItems(model, parent)
{
    QAction* remove = addPanelItems();
    addSeparator();
    addTakeABreakItem();
    addSeparator();
    QAction* prefs = addAction(QString());
    // The item is created without text, so its data carries the value that tells it apart.
    prefs->setData(int(Preferences));
    connect(prefs, &QAction::triggered, this, &ZVGearMenu::preferencesRequested);
    addFloatOnTopItem();
    addSeparator();
    QAction* quit = addAction(QString());
    quit->setData(int(Quit));
    connect(quit, &QAction::triggered, this, &ZVGearMenu::quitRequested);
    followModel(remove);
}
