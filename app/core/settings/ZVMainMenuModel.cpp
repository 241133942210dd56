/*
 * Applies changes to the main window's state and loads the saved part of it. The setters hand
 * store a field, the new value, a signal and a key; state that is not a setting passes a null key.
 * Opening the add-city panel starts a chain: it disables delete-city mode, which in turn hides
 * that mode if it is showing.
 */
#include "app/core/settings/ZVMainMenuModel.h"

#include "app/core/support/ZVKey.h"

using zv::key;

void ZVMainMenuModel::loadPreferences()
{
    whileLoading([this] {
        setIsCalendarPanelVisible(integerForKey(key(isCalendarPanelVisibleKey)) != 0);
        setIsMeetingPlannerSliderVisible(integerForKey(key(isMeetingPlannerSliderVisibleKey)) != 0);
        // The stored integer is signed and the property is not: a stored -1 becomes
        // 18446744073709551615, as the cast checks no range.
        setGearPosition(static_cast<quint64>(integerForKey(key(gearPositionKey))));
        // Delete mode stays unavailable while the add-city panel is shown, also after a reload.
        setIsDeleteCityModeEnabled(!m_isAddCityPanelVisible);
        setIsFloatingOnTop(integerForKey(key(isFloatingOnTopKey)) != 0);
        setIsTakeABreakOn(integerForKey(key(isTakeABreakOnKey)) != 0);
    });
}

void ZVMainMenuModel::setIsCalendarPanelVisible(bool value)
{
    store(m_isCalendarPanelVisible, value, &ZVMainMenuModel::isCalendarPanelVisibleChanged,
        isCalendarPanelVisibleKey, Announce::WhenChanged);
}

void ZVMainMenuModel::setIsMeetingPlannerSliderVisible(bool value)
{
    store(m_isMeetingPlannerSliderVisible, value, &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged,
        isMeetingPlannerSliderVisibleKey, Announce::WhenChanged);
}

void ZVMainMenuModel::setIsFloatingOnTop(bool value)
{
    store(m_isFloatingOnTop, value, &ZVMainMenuModel::isFloatingOnTopChanged, isFloatingOnTopKey,
        Announce::WhenChanged);
}

void ZVMainMenuModel::setGearPosition(quint64 value)
{
    store(
        m_gearPosition, value, &ZVMainMenuModel::gearPositionChanged, gearPositionKey, Announce::WhenChanged);
}

void ZVMainMenuModel::setIsTakeABreakOn(bool value)
{
    store(m_isTakeABreakOn, value, &ZVMainMenuModel::isTakeABreakOnChanged, isTakeABreakOnKey,
        Announce::WhenChanged);
}

void ZVMainMenuModel::setIsAddCityPanelVisible(bool value)
{
    store(m_isAddCityPanelVisible, value, &ZVMainMenuModel::isAddCityPanelVisibleChanged, nullptr,
        Announce::WhenChanged);
    // Runs on each call, even if the panel state stays the same. Closing the panel makes
    // delete-city mode available again but does not bring it back on screen.
    setIsDeleteCityModeEnabled(!value);
}

void ZVMainMenuModel::setIsDeleteCityModeEnabled(bool value)
{
    store(m_isDeleteCityModeEnabled, value, &ZVMainMenuModel::isDeleteCityModeEnabledChanged, nullptr,
        Announce::WhenChanged);
    // Disabling hides a mode that is showing; enabling leaves visibility alone. The enabled flag
    // is stored first, so a slot that reacts to the hiding by asking for the mode again is still
    // refused.
    if (!value && m_isDeleteCityModeVisible)
        setIsDeleteCityModeVisible(false);
}

void ZVMainMenuModel::setIsDeleteCityModeVisible(bool value)
{
    // Delete-city mode never shows while it is disabled (the add-city panel is open).
    store(m_isDeleteCityModeVisible, value && m_isDeleteCityModeEnabled,
        &ZVMainMenuModel::isDeleteCityModeVisibleChanged, nullptr, Announce::WhenChanged);
}

void ZVMainMenuModel::setIsGoToDateVisible(bool value)
{
    store(m_isGoToDateVisible, value, &ZVMainMenuModel::isGoToDateVisibleChanged, nullptr,
        Announce::WhenChanged);
}

void ZVMainMenuModel::setIsLiveWindowResizing(bool value)
{
    store(m_isLiveWindowResizing, value, &ZVMainMenuModel::isLiveWindowResizingChanged, nullptr,
        Announce::WhenChanged);
}

void ZVMainMenuModel::setAppCLMode(quint64 value)
{
    store(m_appCLMode, value, &ZVMainMenuModel::appCLModeChanged, nullptr, Announce::WhenChanged);
}

void ZVMainMenuModel::setIsWidgetHosted(bool value)
{
    store(m_isWidgetHosted, value, &ZVMainMenuModel::isWidgetHostedChanged, nullptr, Announce::WhenChanged);
}
