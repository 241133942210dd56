#pragma once

#include <QMenu>
#include <QPointer>

class ZVMainMenuModel;

// What the gear menu and the application menu share: items bound both ways to the main-menu
// model, the panel and take-a-break items they both carry, and titles looked up by item index
// (the same index gives the same title in both menus).
class ZVMainMenuItems : public QMenu {
    Q_OBJECT
public:
    // Title indexes of the items both menus carry.
    enum SharedItem {
        AddCityItem = 0,
        DeleteCityItem = 1,
        CalendarItem = 2,
        MeetingPlannerItem = 3,
        TakeABreakItem = 4,
        PreferencesItem = 5,
        FloatOnTopItem = 6,
        // Indexes from here on are items that set their own titles.
        OwnTitleBase = 100,
    };

    QAction* actionForIndex(int index) const;

protected:
    ZVMainMenuItems(ZVMainMenuModel* model, QWidget* parent);

    QAction* addBound(int index, bool (ZVMainMenuModel::*get)() const, void (ZVMainMenuModel::*set)(bool),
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
