#pragma once

#include <QMenu>
#include <QPointer>

class ZVMainMenuModel;

// The gear menu of the main window: panels, delete mode, take a break, settings, floating and
// quit, with check marks bound both ways to the main-menu model.
class ZVGearMenu : public QMenu {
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

    QAction* actionFor(Item item) const;

signals:
    void preferencesRequested();
    void quitRequested();

private:
    QAction* addBound(Item item, bool (ZVMainMenuModel::*get)() const, void (ZVMainMenuModel::*set)(bool),
        void (ZVMainMenuModel::*changed)());
    void refreshTitles();
    QPointer<ZVMainMenuModel> m_model;
};
