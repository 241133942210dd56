/*
 * Presents the main window's state as properties that views can bind to. Getters read the fields
 * directly, and the rules between values are kept in the setters, so the fields should not be
 * assigned elsewhere. The add-city panel decides whether delete-city mode is enabled, and that
 * flag limits whether the mode can be visible. A load refreshes the saved values and the enabled
 * flag, and leaves the remaining state as it is.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

// State of the main window and its gear menu: which panels are shown, delete-city mode, floating,
// the take-a-break switch and the layout in use. Five properties are settings; the others live
// only while the program runs.
class ZVMainMenuModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(bool isCalendarPanelVisible READ isCalendarPanelVisible WRITE setIsCalendarPanelVisible NOTIFY
            isCalendarPanelVisibleChanged)
    Q_PROPERTY(bool isMeetingPlannerSliderVisible READ isMeetingPlannerSliderVisible WRITE
            setIsMeetingPlannerSliderVisible NOTIFY isMeetingPlannerSliderVisibleChanged)
    Q_PROPERTY(
        bool isFloatingOnTop READ isFloatingOnTop WRITE setIsFloatingOnTop NOTIFY isFloatingOnTopChanged)
    Q_PROPERTY(quint64 gearPosition READ gearPosition WRITE setGearPosition NOTIFY gearPositionChanged)
    Q_PROPERTY(bool isTakeABreakOn READ isTakeABreakOn WRITE setIsTakeABreakOn NOTIFY isTakeABreakOnChanged)
    Q_PROPERTY(bool isAddCityPanelVisible READ isAddCityPanelVisible WRITE setIsAddCityPanelVisible NOTIFY
            isAddCityPanelVisibleChanged)
    Q_PROPERTY(bool isDeleteCityModeEnabled READ isDeleteCityModeEnabled WRITE setIsDeleteCityModeEnabled
            NOTIFY isDeleteCityModeEnabledChanged)
    Q_PROPERTY(bool isDeleteCityModeVisible READ isDeleteCityModeVisible WRITE setIsDeleteCityModeVisible
            NOTIFY isDeleteCityModeVisibleChanged)
    Q_PROPERTY(bool isGoToDateVisible READ isGoToDateVisible WRITE setIsGoToDateVisible NOTIFY
            isGoToDateVisibleChanged)
    Q_PROPERTY(bool isLiveWindowResizing READ isLiveWindowResizing WRITE setIsLiveWindowResizing NOTIFY
            isLiveWindowResizingChanged)
    Q_PROPERTY(quint64 appCLMode READ appCLMode WRITE setAppCLMode NOTIFY appCLModeChanged)
    Q_PROPERTY(bool isWidgetHosted READ isWidgetHosted WRITE setIsWidgetHosted NOTIFY isWidgetHostedChanged)

public:
    // A key here is what separates a saved property from run-time state. A new saved property
    // needs a key, its use in the setter and a line in loadPreferences; with the key missing from
    // either place, the value would not be both written and read back.
    static constexpr const char* isCalendarPanelVisibleKey = ZVSettingsKeys::calendarVisible;
    static constexpr const char* isMeetingPlannerSliderVisibleKey = ZVSettingsKeys::sliderVisible;
    static constexpr const char* isFloatingOnTopKey = ZVSettingsKeys::isFloating;
    static constexpr const char* gearPositionKey = ZVSettingsKeys::gearPosition;
    static constexpr const char* isTakeABreakOnKey = ZVSettingsKeys::takeaBreakActive;

    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Also recomputes isDeleteCityModeEnabled from the panel state, so the first load with the
    // panel closed turns it from its initial false to true.
    void loadPreferences() override;

    bool isCalendarPanelVisible() const { return m_isCalendarPanelVisible; }
    void setIsCalendarPanelVisible(bool value);
    bool isMeetingPlannerSliderVisible() const { return m_isMeetingPlannerSliderVisible; }
    void setIsMeetingPlannerSliderVisible(bool value);
    bool isFloatingOnTop() const { return m_isFloatingOnTop; }
    void setIsFloatingOnTop(bool value);
    quint64 gearPosition() const { return m_gearPosition; }
    void setGearPosition(quint64 value);
    bool isTakeABreakOn() const { return m_isTakeABreakOn; }
    void setIsTakeABreakOn(bool value);
    bool isAddCityPanelVisible() const { return m_isAddCityPanelVisible; }
    void setIsAddCityPanelVisible(bool value);
    bool isDeleteCityModeEnabled() const { return m_isDeleteCityModeEnabled; }
    // Does not look at the add-city panel. A direct call holds until the next
    // setIsAddCityPanelVisible or loadPreferences, which set the flag to the opposite of the
    // panel's visibility.
    void setIsDeleteCityModeEnabled(bool value);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    // Asking for true while the mode is disabled stores false, so a caller should read the
    // property back instead of assuming that its request was taken.
    void setIsDeleteCityModeVisible(bool value);
    bool isGoToDateVisible() const { return m_isGoToDateVisible; }
    void setIsGoToDateVisible(bool value);
    bool isLiveWindowResizing() const { return m_isLiveWindowResizing; }
    void setIsLiveWindowResizing(bool value);
    quint64 appCLMode() const { return m_appCLMode; }
    void setAppCLMode(quint64 value);
    bool isWidgetHosted() const { return m_isWidgetHosted; }
    void setIsWidgetHosted(bool value);

signals:
    void isCalendarPanelVisibleChanged();
    void isMeetingPlannerSliderVisibleChanged();
    void isFloatingOnTopChanged();
    void gearPositionChanged();
    void isTakeABreakOnChanged();
    void isAddCityPanelVisibleChanged();
    void isDeleteCityModeEnabledChanged();
    void isDeleteCityModeVisibleChanged();
    void isGoToDateVisibleChanged();
    void isLiveWindowResizingChanged();
    void appCLModeChanged();
    void isWidgetHostedChanged();

private:
    bool m_isCalendarPanelVisible = false;
    bool m_isMeetingPlannerSliderVisible = false;
    bool m_isFloatingOnTop = false;
    quint64 m_gearPosition = 0;
    bool m_isTakeABreakOn = false;
    bool m_isAddCityPanelVisible = false;
    // Until a load, a panel change or a direct call sets this to true, requests to show
    // delete-city mode are refused.
    bool m_isDeleteCityModeEnabled = false;
    // True only while m_isDeleteCityModeEnabled is true, once the setters have returned.
    bool m_isDeleteCityModeVisible = false;
    // This field and the three below are not touched by loadPreferences, so they keep their values
    // when settings are reloaded in a running program.
    bool m_isGoToDateVisible = false;
    bool m_isLiveWindowResizing = false;
    quint64 m_appCLMode = 0;
    bool m_isWidgetHosted = false;
};
