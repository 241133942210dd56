#include "app/shell/window/ZVApplicationMenu.h"

#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"

ZVApplicationMenu::ZVApplicationMenu(ZVMainMenuModel* model, QWidget* parent)
    : QMenu(parent)
    , m_model(model)
{
    setTitle(QStringLiteral("Zonavia"));
    addBound(Calendar, &ZVMainMenuModel::isCalendarPanelVisible, &ZVMainMenuModel::setIsCalendarPanelVisible,
        &ZVMainMenuModel::isCalendarPanelVisibleChanged);
    addBound(AddCity, &ZVMainMenuModel::isAddCityPanelVisible, &ZVMainMenuModel::setIsAddCityPanelVisible,
        &ZVMainMenuModel::isAddCityPanelVisibleChanged);
    QAction* remove = addBound(DeleteCity, &ZVMainMenuModel::isDeleteCityModeVisible,
        &ZVMainMenuModel::setIsDeleteCityModeVisible, &ZVMainMenuModel::isDeleteCityModeVisibleChanged);
    addBound(MeetingPlanner, &ZVMainMenuModel::isMeetingPlannerSliderVisible,
        &ZVMainMenuModel::setIsMeetingPlannerSliderVisible,
        &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged);
    addCommand(ToggleCalendar, &ZVApplicationMenu::toggleCalendarRequested);
    addSeparator();
    addCommand(GoToToday, &ZVApplicationMenu::goToTodayRequested);
    addCommand(GoToDate, &ZVApplicationMenu::goToDateRequested);
    addCommand(ResetMeetingPlanner, &ZVApplicationMenu::resetMeetingPlannerRequested);
    addSeparator();
    QAction* breakItem = addAction(QString());
    breakItem->setData(int(TakeABreak));
    connect(breakItem, &QAction::triggered, this, [this] {
        if (m_model)
            m_model->setIsTakeABreakOn(!m_model->isTakeABreakOn());
    });
    addCommand(ResetTakeABreak, &ZVApplicationMenu::resetTakeABreakRequested);
    addSeparator();
    addCommand(Preferences, &ZVApplicationMenu::preferencesRequested);
    addBound(FloatOnTop, &ZVMainMenuModel::isFloatingOnTop, &ZVMainMenuModel::setIsFloatingOnTop,
        &ZVMainMenuModel::isFloatingOnTopChanged);

    if (m_model) {
        auto enable = [this, remove] { remove->setEnabled(m_model && m_model->isDeleteCityModeEnabled()); };
        connect(m_model, &ZVMainMenuModel::isDeleteCityModeEnabledChanged, this, enable);
        enable();
        connect(m_model, &ZVMainMenuModel::isTakeABreakOnChanged, this, &ZVApplicationMenu::refreshTitles);
    }
    refreshTitles();
}

QAction* ZVApplicationMenu::addBound(Item item, bool (ZVMainMenuModel::*get)() const,
    void (ZVMainMenuModel::*set)(bool), void (ZVMainMenuModel::*changed)())
{
    QAction* action = addAction(QString());
    action->setData(int(item));
    action->setCheckable(true);
    if (!m_model)
        return action;
    action->setChecked((m_model->*get)());
    connect(m_model, changed, action, [this, action, get] { action->setChecked((m_model->*get)()); });
    connect(action, &QAction::triggered, this, [this, get, set] { (m_model->*set)(!(m_model->*get)()); });
    return action;
}

QAction* ZVApplicationMenu::addCommand(Item item, void (ZVApplicationMenu::*signal)())
{
    QAction* action = addAction(QString());
    action->setData(int(item));
    connect(action, &QAction::triggered, this, signal);
    return action;
}

QAction* ZVApplicationMenu::actionFor(Item item) const
{
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toInt() == item)
            return action;
    return nullptr;
}

void ZVApplicationMenu::refreshTitles()
{
    const bool breakOn = m_model && m_model->isTakeABreakOn();
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        const int index = action->data().toInt();
        action->setText(QXMessagesObject::gearMenumacOSIsOn(index, index == TakeABreak && breakOn));
    }
}
