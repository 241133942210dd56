#pragma once

#include "app/core/shell/QXHandOff.h"
#include "app/core/timesource/MeetingPlannerOffset.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Timer;
class TimerSource;
} // namespace platform

// The one clock of the application. It ticks on the whole second while something shown has
// seconds, else on the whole minute, and publishes the live time and the planned time of the
// meeting planner; every clock view redraws from these properties. It also holds the planned-time
// offset and its Handoff payload.
//
// Views that show seconds (a seconds hand, a time with seconds, the break's countdown) say so
// with setShowsSeconds() while they do; with none, nothing shown changes within a minute, and the
// program wakes once a minute. The tick announces the live properties (date, menu-bar date, break
// date) on each tick; the window's date and the planner's date are announced only when they
// change, so a hidden window costs nothing per tick. Views bound to the window's, the menu
// bar's or the break's date that show no seconds are told of it when its minute changes, not on
// every tick.
// Main thread only.
class QXTimer : public QObject, public QXHandOff::Source {
    Q_OBJECT
    Q_PROPERTY(double date READ date NOTIFY dateChanged)
    Q_PROPERTY(double windowDate READ windowDate NOTIFY windowDateChanged)
    Q_PROPERTY(double menubarDate READ menubarDate NOTIFY menubarDateChanged)
    Q_PROPERTY(double takeabreakDate READ takeabreakDate NOTIFY takeabreakDateChanged)
    Q_PROPERTY(bool lastTodayDateDidChange READ lastTodayDateDidChange NOTIFY lastTodayDateDidChangeChanged)
    Q_PROPERTY(bool hasBeenResetted READ hasBeenResetted NOTIFY hasBeenResettedChanged)
    Q_PROPERTY(
        double doubleTimeValue READ doubleTimeValue WRITE setDoubleTimeValue NOTIFY doubleTimeValueChanged)
    Q_PROPERTY(double doubleDateValue READ doubleDateValue NOTIFY doubleDateValueChanged)
    Q_PROPERTY(double doubleRealTimeValue READ doubleRealTimeValue NOTIFY doubleRealTimeValueChanged)
    Q_PROPERTY(double doubleRealTimeScrubRightValue READ doubleRealTimeScrubRightValue WRITE
            setDoubleRealTimeScrubRightValue NOTIFY doubleRealTimeScrubRightValueChanged)
    Q_PROPERTY(double dateIncludingTimeScrubRightValue READ dateIncludingTimeScrubRightValue NOTIFY
            dateIncludingTimeScrubRightValueChanged)
    Q_PROPERTY(bool isWindowDateActive READ isWindowDateActive WRITE setIsWindowDateActive NOTIFY
            isWindowDateActiveChanged)
    Q_PROPERTY(bool isScreenSaverDateActive READ isScreenSaverDateActive WRITE setIsScreenSaverDateActive
            NOTIFY isScreenSaverDateActiveChanged)
    Q_PROPERTY(bool isDeleteCityModeVisible READ isDeleteCityModeVisible WRITE setIsDeleteCityModeVisible
            NOTIFY isDeleteCityModeVisibleChanged)
    Q_PROPERTY(bool isiOSKeyboardShiftPressed READ isiOSKeyboardShiftPressed WRITE
            setIsiOSKeyboardShiftPressed NOTIFY isiOSKeyboardShiftPressedChanged)

public:
    static constexpr const char* handOffRangeKey = "doubleRealTimeScrubRightValue";
    static constexpr const char* handOffDateKey = "doubleDateValue";
    static constexpr const char* handOffTimeKey = "doubleTimeValue";

    // The instance of the application, created (and started) on first use.
    static QXTimer& sharedTimer();

    // Starts ticking at once with the current timer source (platform::TimerSource::current()),
    // which tests replace with a fake together with the clock.
    explicit QXTimer(QObject* parent = nullptr);
    ~QXTimer() override;

    double date() const { return m_date; }
    double windowDate() const { return m_windowDate; }
    double menubarDate() const { return m_menubarDate; }
    double takeabreakDate() const { return m_takeabreakDate; }
    bool lastTodayDateDidChange() const { return m_lastTodayDateDidChange; }
    bool hasBeenResetted() const { return m_hasBeenResetted; }
    double doubleTimeValue() const { return m_offset.doubleTimeValue; }
    double doubleDateValue() const { return m_offset.doubleDateValue; }
    double doubleRealTimeValue() const { return m_offset.doubleRealTimeValue; }
    double doubleRealTimeScrubRightValue() const { return m_offset.doubleRealTimeScrubRightValue; }
    double dateIncludingTimeScrubRightValue() const { return m_offset.dateIncludingTimeScrubRightValue; }
    const MeetingPlannerOffset& offset() const { return m_offset; }
    bool isWindowDateActive() const { return m_isWindowDateActive; }
    bool isScreenSaverDateActive() const { return m_isScreenSaverDateActive; }
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    bool isiOSKeyboardShiftPressed() const { return m_isiOSKeyboardShiftPressed; }

    // One tick now.
    void forceUpdateTimers();

    // Where a view that shows seconds is seen: in the window (which counts only while the window
    // or the screen saver shows the window's date), or wherever it is (the menu bar, the break).
    enum class SecondsShown { InWindow, Always };
    // Whether `viewer` shows seconds now; it counts until it says otherwise or is destroyed. A
    // first view with seconds makes the clock tick at once, and then on every second.
    void setShowsSeconds(QObject* viewer, bool shows, SecondsShown where = SecondsShown::InWindow);
    // Whether the clock ticks on every second (else on every minute).
    bool ticksEverySecond() const { return m_ticksEverySecond; }

    void setIsWindowDateActive(bool active);
    void setIsScreenSaverDateActive(bool active);
    void setIsDeleteCityModeVisible(bool visible);
    void setIsiOSKeyboardShiftPressed(bool pressed);

    // Slider position, -100 to 100; beyond that one day rolls into the day shift.
    void setDoubleTimeValue(double value);
    // Whole days; stored as seconds.
    void setDoubleDateValue(double days);
    // Takes a slider position (not minutes) and derives the minutes.
    void setDoubleRealTimeValue(double sliderPosition);
    // Range length in minutes, rounded down to the step.
    void setDoubleRealTimeScrubRightValue(double minutes);

    double incrementedRealTimeValue(double sliderPosition) const;
    // 15 minutes, 30 while Shift is held.
    double currentIncrementStep() const;
    static double roundWithnearest(double value, double step)
    {
        return MeetingPlannerOffset::roundWithnearest(value, step);
    }

    void resetDoubleTimeValue();
    void resetDoubleDateValue();

    // Applies a Handoff record ("doubleRealTimeScrubRightValue", "doubleDateValue",
    // "doubleTimeValue"). A record with a value that is not a finite number, a day shift that is
    // not a whole number of days within a hundred years, a slider position outside -100 to 100 or
    // a negative range is ignored (and logged): it came from outside. A missing key reads 0.
    // Answers whether the record was applied.
    bool updateTimerFromHandOff(const QVariantMap& record) override;
    // The record of the current offsets.
    QVariantMap handOffRecord() const override;

    // Sleep, wake and system changes (connected to the platform's system events).
    void workspaceDidWakeUp();
    void workspaceWillSleep();
    void updateTimersFromNotification();

    // Where the state of the Shift key comes from (tests); null restores the keyboard.
    static void setShiftKeyStateForTesting(std::function<bool()> isShiftPressed);

    // How many timers of each kind are pending (at most one each): the repeating one of every
    // second, and the one waiting for the next whole second or minute.
    bool hasMasterTimer() const { return m_masterTimer != nullptr; }
    bool isAligning() const { return m_alignTimer != nullptr; }

signals:
    void dateChanged();
    void windowDateChanged();
    void menubarDateChanged();
    void takeabreakDateChanged();
    void lastTodayDateDidChangeChanged();
    void hasBeenResettedChanged();
    void doubleTimeValueChanged();
    void doubleDateValueChanged();
    void doubleRealTimeValueChanged();
    void doubleRealTimeScrubRightValueChanged();
    void dateIncludingTimeScrubRightValueChanged();
    void isWindowDateActiveChanged();
    void isScreenSaverDateActiveChanged();
    void isDeleteCityModeVisibleChanged();
    void isiOSKeyboardShiftPressedChanged();

private:
    void updateTimers();
    void startTimer();
    void startAlwaysRunningTimer();
    void endTimer();
    void connectSystemEvents();
    bool secondsAreShown() const;
    // Changes to ticking on every second or minute when what is shown asks for it; `tickNow`
    // brings the views up to the current second when the seconds come back.
    void reconsiderTickRate(bool tickNow);
    // The bindings that take every tick are the ones whose receivers show seconds.
    void secondsViewersChanged();

    void setDate(double liveTime);
    void setWindowDate(double value);
    void setMenubarDate(double value);
    void setTakeabreakDate(double value);
    void setDateIncludingTimeScrubRightValue(double value);
    void setHasBeenResetted(bool value);
    void checkDayChange();
    void publishHandOff();
    void playHaptic();

    MeetingPlannerOffset m_offset;
    double m_date = 0;
    double m_windowDate = 0;
    double m_menubarDate = 0;
    double m_takeabreakDate = 0;
    double m_lastTodayDate = 0;
    bool m_lastTodayDateDidChange = false;
    bool m_hasBeenResetted = false;
    bool m_isWindowDateActive = false;
    bool m_isScreenSaverDateActive = false;
    bool m_isDeleteCityModeVisible = false;
    bool m_isiOSKeyboardShiftPressed = false;

    std::unique_ptr<platform::Timer> m_masterTimer;
    std::unique_ptr<platform::Timer> m_alignTimer;
    bool m_ticksEverySecond = false;
    struct SecondsViewer {
        SecondsShown where;
        QMetaObject::Connection destroyed;
    };
    QHash<QObject*, SecondsViewer> m_secondsViewers;
    // Whether the change being announced reaches every bound view, and the last one that did.
    static bool toldAllOf(double value, double& lastToldAll);
    bool m_windowDateToAll = true;
    bool m_menubarDateToAll = true;
    bool m_takeabreakDateToAll = true;
    double m_windowDateToldAll = 0;
    double m_menubarDateToldAll = 0;
    double m_takeabreakDateToldAll = 0;
};
