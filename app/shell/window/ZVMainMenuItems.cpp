/*
 * Builds menu actions tied to a main-menu model. Each action made here starts with an empty title
 * and carries its item index as data, which both the title refresh and the lookup by item read
 * back. Clicks write to the model, and the model's change signals update check marks, the enabled
 * state and titles. Items must therefore be added before followModel, whose last step fills in the
 * titles.
 */
#include "app/shell/window/ZVMainMenuItems.h"

#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"

ZVMainMenuItems::ZVMainMenuItems(ZVMainMenuModel* model, QWidget* parent)
    : QMenu(parent)
    , m_model(model)
{
}

QAction* ZVMainMenuItems::addBound(Item item, bool (ZVMainMenuModel::*get)() const,
    void (ZVMainMenuModel::*set)(bool), void (ZVMainMenuModel::*changed)())
{
    QAction* action = addAction(QString());
    action->setData(int(item));
    action->setCheckable(true);
    if (!m_model)
        return action;
    action->setChecked((m_model->*get)());
    connect(m_model, changed, action, [this, action, get] { action->setChecked((m_model->*get)()); });
    // Flips the model's value, not the action's own check mark. Setting the check mark from the
    // model does not emit triggered, so the two connections cannot loop.
    connect(action, &QAction::triggered, this, [this, get, set] { (m_model->*set)(!(m_model->*get)()); });
    return action;
}

QAction* ZVMainMenuItems::addPanelItems()
{
    addBound(Calendar, &ZVMainMenuModel::isCalendarPanelVisible, &ZVMainMenuModel::setIsCalendarPanelVisible,
        &ZVMainMenuModel::isCalendarPanelVisibleChanged);
    addBound(AddCity, &ZVMainMenuModel::isAddCityPanelVisible, &ZVMainMenuModel::setIsAddCityPanelVisible,
        &ZVMainMenuModel::isAddCityPanelVisibleChanged);
    QAction* remove = addBound(DeleteCity, &ZVMainMenuModel::isDeleteCityModeVisible,
        &ZVMainMenuModel::setIsDeleteCityModeVisible, &ZVMainMenuModel::isDeleteCityModeVisibleChanged);
    addBound(MeetingPlanner, &ZVMainMenuModel::isMeetingPlannerSliderVisible,
        &ZVMainMenuModel::setIsMeetingPlannerSliderVisible,
        &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged);
    return remove;
}

void ZVMainMenuItems::addTakeABreakItem()
{
    QAction* breakItem = addAction(QString());
    breakItem->setData(int(TakeABreak));
    connect(breakItem, &QAction::triggered, this, [this] {
        if (m_model)
            m_model->setIsTakeABreakOn(!m_model->isTakeABreakOn());
    });
}

void ZVMainMenuItems::addFloatOnTopItem()
{
    addBound(FloatOnTop, &ZVMainMenuModel::isFloatingOnTop, &ZVMainMenuModel::setIsFloatingOnTop,
        &ZVMainMenuModel::isFloatingOnTopChanged);
}

void ZVMainMenuItems::followModel(QAction* deleteModeItem)
{
    if (m_model) {
        auto enable = [this, deleteModeItem] {
            deleteModeItem->setEnabled(m_model && m_model->isDeleteCityModeEnabled());
        };
        connect(m_model, &ZVMainMenuModel::isDeleteCityModeEnabledChanged, this, enable);
        // The signal reports only later changes, so the starting state is set here.
        enable();
        connect(m_model, &ZVMainMenuModel::isTakeABreakOnChanged, this, &ZVMainMenuItems::refreshTitles);
    }
    // Runs without a model too: titles are then set as if no break were on.
    refreshTitles();
}

QAction* ZVMainMenuItems::actionFor(Item item) const
{
    // A separator without data reads as 0, the index of AddCity, so separators must be skipped.
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toInt() == item)
            return action;
    return nullptr;
}

void ZVMainMenuItems::refreshTitles()
{
    const bool breakOn = m_model && m_model->isTakeABreakOn();
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        const int index = action->data().toInt();
        // Quit (11) gets its title below; About (101) keeps its own.
        if (index >= OwnTitleBase)
            continue;
        action->setText(QXMessagesObject::gearMenumacOSIsOn(index, index == TakeABreak && breakOn));
    }
}
