#pragma once

#include <QMenu>
#include <QPointer>

class ZVMainMenuModel;

// The application menu: the gear menu's panel, delete-mode, take-a-break, settings and floating
// items again (same titles, same two-way check marks), plus the commands that have no gear twin.
class ZVApplicationMenu : public QMenu {
    Q_OBJECT
public:
    // Title indexes, shared with the gear menu for the mirrored items.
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
        ToggleCalendar = 12,
    };

    explicit ZVApplicationMenu(ZVMainMenuModel* model, QWidget* parent = nullptr);

    QAction* actionFor(Item item) const;

signals:
    void preferencesRequested();
    void resetMeetingPlannerRequested();
    void resetTakeABreakRequested();
    void goToTodayRequested();
    void goToDateRequested();
    void toggleCalendarRequested();

private:
    QAction* addBound(Item item, bool (ZVMainMenuModel::*get)() const, void (ZVMainMenuModel::*set)(bool),
        void (ZVMainMenuModel::*changed)());
    QAction* addCommand(Item item, void (ZVApplicationMenu::*signal)());
    void refreshTitles();
    QPointer<ZVMainMenuModel> m_model;
};
