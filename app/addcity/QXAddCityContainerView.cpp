/*
 * Keeps a container in step with the menu's add-city flag. initCustomControl applies the current
 * state without animation, and later calls of updateVisibilityState animate. Each change makes the
 * controller if opening, resets the timer's offset and then hands over to the subclass's
 * animateVisibility, which moves containerHeight and does the clean-up at the end.
 */
#include "app/addcity/QXAddCityContainerView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"

#include <algorithm>

QXAddCityContainerView::QXAddCityContainerView(QWidget* parent)
    : QXViewLight(parent)
{
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Add City")));
}

void QXAddCityContainerView::awakeFromNib()
{
    setContainerHeight(0);
}

bool QXAddCityContainerView::isShown() const
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    return menus && menus->isAddCityPanelVisible();
}

void QXAddCityContainerView::setContainerHeight(double height)
{
    height = std::max(0.0, height);
    // Negative input counts as 0, so passing -5 to a closed container emits nothing.
    if (height == m_height)
        return;
    m_height = height;
    emit containerHeightChanged(height);
}

void QXAddCityContainerView::initCustomControl()
{
    m_isValueUpdatedOnce = false;
    updateVisibilityState();
}

void QXAddCityContainerView::updateVisibilityState()
{
    changeVisibilityIsAnimated(m_isValueUpdatedOnce);
    m_isValueUpdatedOnce = true;
}

void QXAddCityContainerView::changeVisibilityIsAnimated(bool animated)
{
    const bool shown = isShown();
    if (shown)
        addAddCityController();
    // The planner's time of day returns to now; a planned day stays.
    QXTimer::sharedTimer().setDoubleTimeValue(0);
    animateVisibility(shown, animated);
}

void QXAddCityContainerView::removeAddCityController()
{
    if (!m_controller)
        return;
    QXAddCityViewmacOSController* controller = m_controller;
    // Cleared before the teardown, so anything called during it already finds no controller.
    m_controller = nullptr;
    controller->removeCustomControl();
    controller->removeFromSuperview();
    controller->deleteLater();
}

void QXAddCityContainerView::removeCustomControl()
{
    removeAddCityController();
    unblockWindowClose();
}

void QXAddCityContainerView::blockWindowClose()
{
    // A repeated call keeps the block already held, so a single unblockWindowClose releases it.
    if (!m_closeBlock)
        m_closeBlock = std::make_unique<QXWindowCloseBlock>(window());
}
