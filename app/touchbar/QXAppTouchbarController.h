#pragma once

#include "app/interfacekit/shellservices/QXTouchbarController.h"
#include "platform/core/Date.h"
#include "platform/ui/touchstrip/TouchBar.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform {
class TouchBarItem;
class TouchStripWindow;
} // namespace platform
class QXCitiesScrubber;
class QXDeleteCityScrubber;
class QXMeetingPlannerSliderTouchBarContainer;
class QXTimer;
class WXCalendarScrubber;
class ZVMainMenuModel;
class ZVWorldClocksModel;

// The program's Touch Bar controller, installed as the interface kit's QXTouchbarController: owns
// the program's four touch bars (main, meeting planner, calendar, delete city), hands the
// strip the one the state asks for, makes their items, keeps their buttons in step with the
// window's state, the planner offsets and the events, and turns presses into state changes or
// notices. Without the touch strip (the platform option off) it builds nothing and every request
// for a bar yields null. Main thread only.
class QXAppTouchbarController : public QXTouchbarController, public platform::TouchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(bool isAddCityPanelVisible READ isAddCityPanelVisible WRITE setIsAddCityPanelVisible)
    Q_PROPERTY(bool isDeleteCityModeVisible READ isDeleteCityModeVisible WRITE setIsDeleteCityModeVisible)
    Q_PROPERTY(bool isCalendarPanelVisible READ isCalendarPanelVisible WRITE setIsCalendarPanelVisible)
    Q_PROPERTY(bool isMeetingPlannerSliderVisible READ isMeetingPlannerSliderVisible WRITE
            setIsMeetingPlannerSliderVisible)
    Q_PROPERTY(bool isTakeABreakOn READ isTakeABreakOn WRITE setIsTakeABreakOn)
    Q_PROPERTY(quint64 appCLMode READ appCLMode WRITE setAppCLMode)
    Q_PROPERTY(double doubleRealTimeValue READ doubleRealTimeValue WRITE setDoubleRealTimeValue)
    Q_PROPERTY(bool lastTodayDateDidChange READ lastTodayDateDidChange WRITE setLastTodayDateDidChange)
    Q_PROPERTY(double date READ date WRITE setDate)

public:
    // Item identifiers of the whole program.
    static constexpr const char* showSliderPlusIdentifier
        = "com.qx.zonavia.apptouchbar.showsliderplus.button";
    static constexpr const char* calEventsIdentifier = "com.qx.zonavia.apptouchbar.calevents.button";
    static constexpr const char* calendarIdentifier = "com.qx.zonavia.apptouchbar.calendar.button";
    static constexpr const char* meetingPlannerIdentifier
        = "com.qx.zonavia.apptouchbar.meetingplanner.button";
    static constexpr const char* takeABreakIdentifier = "com.qx.zonavia.apptouchbar.takeabreak.button";
    static constexpr const char* deleteIdentifier = "com.qx.zonavia.apptouchbar.delete.button";
    static constexpr const char* addIdentifier = "com.qx.zonavia.apptouchbar.add.button";
    static constexpr const char* customIdentifier = "com.qx.zonavia.apptouchbar.custom.button";
    static constexpr const char* cityScrubberIdentifier = "com.qx.zonavia.meetingplantouchbar.city.scrubber";
    static constexpr const char* sliderIdentifier = "com.qx.zonavia.meetingplantouchbar.slider.custom";
    static constexpr const char* shareIdentifier = "com.qx.zonavia.meetingplantouchbar.share.button";
    static constexpr const char* todayIdentifier = "com.qx.zonavia.calendartouchbar.today.button";
    static constexpr const char* calendarScrubberIdentifier
        = "com.qx.zonavia.calendartouchbar.calendar.scrubber";
    static constexpr const char* informationIdentifier = "com.qx.zonavia.calendartouchbar.information.button";
    static constexpr const char* deleteCityScrubberIdentifier
        = "com.qx.zonavia.deletecitytouchbar.city.scrubber";
    static constexpr const char* backIdentifier = "com.qx.zonavia.secondarybar.back.button";

    static constexpr double buttonWidth = 72;
    static constexpr double backButtonWidth = 64;

    // The models the controller follows; null members mean the program's shared ones.
    struct Sources {
        QXTimer* timer = nullptr;
        ZVMainMenuModel* menus = nullptr;
        ZVWorldClocksModel* clocks = nullptr;
    };

    // Makes the program's controller and installs it as the interface kit's shared one, where it
    // stays until the process ends.
    static QXAppTouchbarController& install();

    explicit QXAppTouchbarController(Sources sources);
    ~QXAppTouchbarController() override;

    // Whether there are events on a day (given its start). Unset: none anywhere.
    void setEventsAtDayProvider(std::function<bool(platform::Date)> provider);

    // -1 until first asked, then 1 with the touch strip and 0 without.
    int isTouchBarAvailable();

    // The bar to show now; null without the strip or before the bars exist.
    platform::TouchBar* currentTouchBar();
    // The same, as the interface kit's views ask for it.
    QObject* appTouchBar() const override;
    platform::TouchBar* appMeetingTouchBar() const { return m_appMeetingTouchBar; }
    platform::TouchBar* appCalendarTouchBar() const { return m_appCalendarTouchBar; }
    platform::TouchBar* appDeleteTouchBar() const { return m_appDeleteTouchBar; }
    platform::TouchBar* mainTouchBar() const { return m_appTouchBar; }
    // The strip that shows the bars (the stand-in for the focused view); null when there is none.
    platform::TouchStripWindow* theFirstResponder() const;

    platform::TouchBarItem* touchBarMakeItemForIdentifier(
        platform::TouchBar& bar, const QString& identifier) override;
    platform::TouchBarItem* appTouchBarMakeItemForIdentifier(const QString& identifier);

    void cityScrubberDidUpadteBundleIdentifier();

    // Mirrors of the window state and the timer, set by the bindings.
    bool isAddCityPanelVisible() const { return m_isAddCityPanelVisible; }
    void setIsAddCityPanelVisible(bool value);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    void setIsDeleteCityModeVisible(bool value);
    bool isCalendarPanelVisible() const { return m_isCalendarPanelVisible; }
    void setIsCalendarPanelVisible(bool value);
    bool isMeetingPlannerSliderVisible() const { return m_isMeetingPlannerSliderVisible; }
    void setIsMeetingPlannerSliderVisible(bool value);
    bool isTakeABreakOn() const { return m_isTakeABreakOn; }
    void setIsTakeABreakOn(bool value) { m_isTakeABreakOn = value; }
    quint64 appCLMode() const { return m_appCLMode; }
    void setAppCLMode(quint64 mode);
    double doubleRealTimeValue() const { return m_doubleRealTimeValue; }
    void setDoubleRealTimeValue(double value);
    bool lastTodayDateDidChange() const { return m_lastTodayDateDidChange; }
    void setLastTodayDateDidChange(bool value);
    double date() const { return m_date; }
    void setDate(double value);

    // Own state.
    bool isMeetingPlannerTouchbarVisible() const { return m_isMeetingPlannerTouchbarVisible; }
    void setIsMeetingPlannerTouchbarVisible(bool value) { m_isMeetingPlannerTouchbarVisible = value; }
    bool isCalendarTouchbarVisible() const { return m_isCalendarTouchbarVisible; }
    void setIsCalendarTouchbarVisible(bool value);
    bool isShareButtonActive() const { return m_isShareButtonActive; }
    void setIsShareButtonActive(bool value);
    bool isEventsAvailableAtDay() const { return m_isEventsAvailableAtDay; }
    void setIsEventsAvailableAtDay(bool value);
    bool isAtleastOneWorlClockDefined() const { return m_isAtleastOneWorlClockDefined; }
    void setIsAtleastOneWorlClockDefined(bool value);
    double genelastDateUpdate() const { return m_genelastDateUpdate; }
    std::optional<platform::Date> lastReloadedEventDate() const { return m_lastReloadedEventDate; }

    // Actions of the buttons.
    void actionCalendar();
    void actionMeetingPlanner();
    void actionShowDelete();
    void actionShowAdd();
    void actionTakeABreak();
    void actionShowMeetingPlannerTouchbar();
    void actionShowCalendarTouchBar();
    void actionBackToMainTouchbar();
    void actionShare();
    void actionGoToToday();
    void actionGetInfo();

    platform::Date roundedSelectedDate() const;
    void updatePopOverButtonsState();
    void updateShareButtonsState();
    void updateInfoButtonsState();
    void updateDateInScrubber();
    void reloadInfoButtonStatus();
    void worldClocksToBeReloaded();
    // The once-a-minute alignment of the day scrubber with the planned day.
    void resyncCalendarScrubber();

    QXCitiesScrubber* citiesScrubber() const;
    WXCalendarScrubber* calendarScrubber() const;
    QXDeleteCityScrubber* deleteCityScrubber() const;
    QXMeetingPlannerSliderTouchBarContainer* sliderContainer() const;

    static QImage imageForIdentifierWithButtonState(const QString& identifier, bool state);
    static QString labelForIdentifierWithButtonState(const QString& identifier, bool state);

private:
    QXTimer& timer() const;
    ZVMainMenuModel* menus() const;
    ZVWorldClocksModel& clocks() const;
    void attachModelToObject();
    // Destroys the strip, the bars and the items (when the application quits: the controller
    // itself lives on until the process ends).
    void releaseBars();
    void buildAppTouchBar();
    void dropTouchBar();
    void updateButtonImageForIdentifierWithButtonState(const char* identifier, bool state);
    void setMainItemEnabled(const char* identifier, bool enabled);
    platform::TouchBarItem* customTouchBarButtonItem(const QString& identifier, const QImage& image,
        const QString& title, std::function<void()> action, const QString& customName);

    Sources m_sources;
    std::function<bool(platform::Date)> m_eventsAtDay;
    int m_isTouchBarAvailable = -1;
    std::unique_ptr<platform::TouchStripWindow> m_strip;

    QPointer<platform::TouchBar> m_appTouchBar;
    QPointer<platform::TouchBar> m_appMeetingTouchBar;
    QPointer<platform::TouchBar> m_appCalendarTouchBar;
    QPointer<platform::TouchBar> m_appDeleteTouchBar;

    QPointer<platform::TouchBarItem> m_theScrubberItem;
    QPointer<platform::TouchBarItem> m_theDeleteScrubberItem;
    QPointer<platform::TouchBarItem> m_sliderContainerItem;
    QPointer<platform::TouchBarItem> m_calendarContainerItem;
    QPointer<platform::TouchBarItem> m_eventsButtonItem;

    bool m_isAddCityPanelVisible = false;
    bool m_isDeleteCityModeVisible = false;
    bool m_isCalendarPanelVisible = false;
    bool m_isMeetingPlannerSliderVisible = false;
    bool m_isTakeABreakOn = false;
    quint64 m_appCLMode = 0;
    double m_doubleRealTimeValue = 0;
    bool m_lastTodayDateDidChange = false;
    double m_date = 0;
    bool m_isMeetingPlannerTouchbarVisible = false;
    bool m_isCalendarTouchbarVisible = false;
    bool m_isShareButtonActive = false;
    bool m_isEventsAvailableAtDay = false;
    bool m_isAtleastOneWorlClockDefined = false;
    double m_genelastDateUpdate = 0;
    std::optional<platform::Date> m_lastReloadedEventDate;
};
