#pragma once

#include <QMenu>
#include <QPointer>

class ZVMainMenuModel;

// What the gear menu and the application menu share: one list of their items, items bound both
// ways to the main-menu model, the panel and take-a-break items they both carry, and titles looked
// up by item index.
class ZVMainMenuItems : public QMenu {
    Q_OBJECT
public:
    // Every item of the two menus, by the index that picks its title (the same index gives the
    // same title in both menus); it is also the action's data. The gear menu carries the items up
    // to FloatOnTop and Quit; the application menu carries them all.
    enum Item {
        AddCity = 0,
        DeleteCity = 1,
        Calendar = 2,
        MeetingPlanner = 3,
        TakeABreak = 4,
        Preferences = 5,
        FloatOnTop = 6,
        ResetMeetingPlanner = 7,
        ResetTakeABreak = 8,
        GoToToday = 9,
        GoToDate = 10,
        Quit = 11,
        ToggleCalendar = 12,
        // Items from here on set their own titles.
        OwnTitleBase = 100,
        OpenWindow = OwnTitleBase,
        About,
        CopyFormat,
        KeyboardShortcuts,
        WhatsNew,
        Credits,
    };

    QAction* actionFor(Item item) const;

protected:
    ZVMainMenuItems(ZVMainMenuModel* model, QWidget* parent);

    QAction* addBound(Item item, bool (ZVMainMenuModel::*get)() const, void (ZVMainMenuModel::*set)(bool),
        void (ZVMainMenuModel::*changed)());
    // The calendar, add-city, delete-mode and planner items; answers the delete-mode item.
    QAction* addPanelItems();
    void addTakeABreakItem();
    void addFloatOnTopItem();
    // Keeps the delete-mode item's enabled state and the take-a-break title following the model.
    void followModel(QAction* deleteModeItem);
    void refreshTitles();

    QPointer<ZVMainMenuModel> m_model;
};
