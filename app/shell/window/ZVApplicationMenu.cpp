#include "app/shell/window/ZVApplicationMenu.h"

#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"

ZVApplicationMenu::ZVApplicationMenu(ZVMainMenuModel* model, QWidget* parent)
    : ZVMainMenuItems(model, parent)
{
    setTitle(QStringLiteral("Zonavia"));
    QAction* remove = addPanelItems();
    addCommand(ToggleCalendar, &ZVApplicationMenu::toggleCalendarRequested);
    addSeparator();
    addCommand(GoToToday, &ZVApplicationMenu::goToTodayRequested);
    addCommand(GoToDate, &ZVApplicationMenu::goToDateRequested);
    addCommand(ResetMeetingPlanner, &ZVApplicationMenu::resetMeetingPlannerRequested);
    addSeparator();
    addTakeABreakItem();
    addCommand(ResetTakeABreak, &ZVApplicationMenu::resetTakeABreakRequested);
    addSeparator();
    addCommand(Preferences, &ZVApplicationMenu::preferencesRequested);
    addFloatOnTopItem();

    followModel(remove);
}

QAction* ZVApplicationMenu::addCommand(Item item, void (ZVApplicationMenu::*signal)())
{
    QAction* action = addAction(QString());
    action->setData(int(item));
    connect(action, &QAction::triggered, this, signal);
    return action;
}
