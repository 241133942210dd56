#include "app/core/settings/ZVMainMenuModel.h"

namespace {
QString key(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

void ZVMainMenuModel::loadPreferences()
{
    whileLoading([this] {
        setIsCalendarPanelVisible(integerForKey(key(isCalendarPanelVisibleKey)) != 0);
        setIsMeetingPlannerSliderVisible(integerForKey(key(isMeetingPlannerSliderVisibleKey)) != 0);
        setGearPosition(static_cast<quint64>(integerForKey(key(gearPositionKey))));
        setIsDeleteCityModeEnabled(true);
        setIsFloatingOnTop(integerForKey(key(isFloatingOnTopKey)) != 0);
        setIsTakeABreakOn(integerForKey(key(isTakeABreakOnKey)) != 0);
    });
}

void ZVMainMenuModel::setIsCalendarPanelVisible(bool value)
{
    store(m_isCalendarPanelVisible, value, &ZVMainMenuModel::isCalendarPanelVisibleChanged);
    updateIntegerForkey(value ? 1 : 0, key(isCalendarPanelVisibleKey));
}

void ZVMainMenuModel::setIsMeetingPlannerSliderVisible(bool value)
{
    store(m_isMeetingPlannerSliderVisible, value, &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged);
    updateIntegerForkey(value ? 1 : 0, key(isMeetingPlannerSliderVisibleKey));
}

void ZVMainMenuModel::setIsFloatingOnTop(bool value)
{
    store(m_isFloatingOnTop, value, &ZVMainMenuModel::isFloatingOnTopChanged);
    updateIntegerForkey(value ? 1 : 0, key(isFloatingOnTopKey));
}

void ZVMainMenuModel::setGearPosition(quint64 value)
{
    store(m_gearPosition, value, &ZVMainMenuModel::gearPositionChanged);
    updateIntegerForkey(static_cast<qint64>(value), key(gearPositionKey));
}

void ZVMainMenuModel::setIsTakeABreakOn(bool value)
{
    store(m_isTakeABreakOn, value, &ZVMainMenuModel::isTakeABreakOnChanged);
    updateIntegerForkey(value ? 1 : 0, key(isTakeABreakOnKey));
}

void ZVMainMenuModel::setIsAddCityPanelVisible(bool value)
{
    store(m_isAddCityPanelVisible, value, &ZVMainMenuModel::isAddCityPanelVisibleChanged);
    setIsDeleteCityModeEnabled(!value);
}

void ZVMainMenuModel::setIsDeleteCityModeEnabled(bool value)
{
    store(m_isDeleteCityModeEnabled, value, &ZVMainMenuModel::isDeleteCityModeEnabledChanged);
    if (!value && m_isDeleteCityModeVisible)
        setIsDeleteCityModeVisible(false);
}

void ZVMainMenuModel::setIsDeleteCityModeVisible(bool value)
{
    // Delete-city mode never shows while it is disabled (the add-city panel is open).
    store(m_isDeleteCityModeVisible, value && m_isDeleteCityModeEnabled,
        &ZVMainMenuModel::isDeleteCityModeVisibleChanged);
}

void ZVMainMenuModel::setIsGoToDateVisible(bool value)
{
    store(m_isGoToDateVisible, value, &ZVMainMenuModel::isGoToDateVisibleChanged);
}

void ZVMainMenuModel::setIsLiveWindowResizing(bool value)
{
    store(m_isLiveWindowResizing, value, &ZVMainMenuModel::isLiveWindowResizingChanged);
}

void ZVMainMenuModel::setAppCLMode(quint64 value)
{
    store(m_appCLMode, value, &ZVMainMenuModel::appCLModeChanged);
}

void ZVMainMenuModel::setIsWidgetHosted(bool value)
{
    store(m_isWidgetHosted, value, &ZVMainMenuModel::isWidgetHostedChanged);
}
