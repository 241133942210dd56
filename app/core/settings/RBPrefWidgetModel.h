/*
 * Declares the bindable side of the widget options. Getters return the fields directly and writes
 * go through the setters, so property users and C++ callers take the same path. An option consists
 * of a key, a field, a setter and a change signal that have to match. The defaults and the load
 * step each list the options by hand, so a new one has to be added to both.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

// The widget options of the settings window. Every change made outside loading is announced to
// the other processes of the application group as "QXWidgetSettingsDidChange".
class RBPrefWidgetModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 showCalendar READ showCalendar WRITE setShowCalendar NOTIFY showCalendarChanged)
    Q_PROPERTY(qint64 calendarWeekView READ calendarWeekView WRITE setCalendarWeekView NOTIFY
            calendarWeekViewChanged)
    Q_PROPERTY(qint64 calendarMonthView READ calendarMonthView WRITE setCalendarMonthView NOTIFY
            calendarMonthViewChanged)
    Q_PROPERTY(qint64 whatNextOnScheduleComplication READ whatNextOnScheduleComplication WRITE
            setWhatNextOnScheduleComplication NOTIFY whatNextOnScheduleComplicationChanged)
    Q_PROPERTY(qint64 whatCurrentOnScheduleComplication READ whatCurrentOnScheduleComplication WRITE
            setWhatCurrentOnScheduleComplication NOTIFY whatCurrentOnScheduleComplicationChanged)
    Q_PROPERTY(qint64 worldClocksMaxDisplayMode READ worldClocksMaxDisplayMode WRITE
            setWorldClocksMaxDisplayMode NOTIFY worldClocksMaxDisplayModeChanged)
    Q_PROPERTY(qint64 showMeetingSlider READ showMeetingSlider WRITE setShowMeetingSlider NOTIFY
            showMeetingSliderChanged)
    Q_PROPERTY(qint64 miniWorldClockMode READ miniWorldClockMode WRITE setMiniWorldClockMode NOTIFY
            miniWorldClockModeChanged)

public:
    // These are raw character pointers: the code wraps them in zv::key for direct store access and
    // hands them unwrapped to store.
    static constexpr const char* showCalendarKey = ZVSettingsKeys::widgetShowCalendar;
    static constexpr const char* calendarWeekViewKey = ZVSettingsKeys::widgetCalendarWeekView;
    static constexpr const char* calendarMonthViewKey = ZVSettingsKeys::widgetCalendarMonthView;
    static constexpr const char* whatNextOnScheduleComplicationKey
        = ZVSettingsKeys::widgetWhatNextOnScheduleComplication;
    static constexpr const char* whatCurrentOnScheduleComplicationKey
        = ZVSettingsKeys::widgetWhatCurrentOnScheduleComplication;
    // The shared constant orders its words differently from the option, so a search for one name
    // does not find the other.
    static constexpr const char* worldClocksMaxDisplayModeKey = ZVSettingsKeys::widgetMaxWorldClocksDisplay;
    static constexpr const char* showMeetingSliderKey = ZVSettingsKeys::widgetShowMeetingSlider;
    static constexpr const char* miniWorldClockModeKey = ZVSettingsKeys::widgetMiniWorldClockMode;

    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Gives loadPreferences a known starting point, including a calendar pair of week 1 and month
    // 0.
    void beforeLoadPreferences() override;
    // Goes through the public setters, so the calendar pair is mirrored during a load as well.
    void loadPreferences() override;
    // Initial values before the first load, without writing.
    void enableAllByDefault();
    // Tells the other processes of the group, unless the model is loading.
    void notifyChangesExternally();

    qint64 showCalendar() const { return m_showCalendar; }
    void setShowCalendar(qint64 value);
    // Week and month view mirror each other.
    qint64 calendarWeekView() const { return m_calendarWeekView; }
    // Any nonzero value sets the month view to 0, and 0 sets it to 1. The value itself is kept as
    // given, so 2 stays 2.
    void setCalendarWeekView(qint64 value);
    qint64 calendarMonthView() const { return m_calendarMonthView; }
    void setCalendarMonthView(qint64 value);
    qint64 whatNextOnScheduleComplication() const { return m_whatNextOnScheduleComplication; }
    void setWhatNextOnScheduleComplication(qint64 value);
    qint64 whatCurrentOnScheduleComplication() const { return m_whatCurrentOnScheduleComplication; }
    void setWhatCurrentOnScheduleComplication(qint64 value);
    qint64 worldClocksMaxDisplayMode() const { return m_worldClocksMaxDisplayMode; }
    void setWorldClocksMaxDisplayMode(qint64 value);
    qint64 showMeetingSlider() const { return m_showMeetingSlider; }
    void setShowMeetingSlider(qint64 value);
    qint64 miniWorldClockMode() const { return m_miniWorldClockMode; }
    void setMiniWorldClockMode(qint64 value);

signals:
    void showCalendarChanged();
    // When the week setter starts the change, this is emitted before the month view is mirrored.
    // Going from week 1 and month 0 to week 0, a directly connected slot sees 0 and 0.
    void calendarWeekViewChanged();
    void calendarMonthViewChanged();
    void whatNextOnScheduleComplicationChanged();
    void whatCurrentOnScheduleComplicationChanged();
    void worldClocksMaxDisplayModeChanged();
    void showMeetingSliderChanged();
    void miniWorldClockModeChanged();

private:
    // Sets the other calendar view without going through its setter, so the pair never loops.
    void setCalendarMirror(qint64& field, qint64 value, void (RBPrefWidgetModel::*changed)());

    // The fields start at 0, which differs from the defaults of the calendar, the week view and
    // the meeting slider until beforeLoadPreferences has run.
    qint64 m_showCalendar = 0;
    qint64 m_calendarWeekView = 0;
    // Once a setter has returned, this and the week view are not both nonzero. Both are 0 only
    // until one of them first changes.
    qint64 m_calendarMonthView = 0;
    qint64 m_whatNextOnScheduleComplication = 0;
    qint64 m_whatCurrentOnScheduleComplication = 0;
    qint64 m_worldClocksMaxDisplayMode = 0;
    qint64 m_showMeetingSlider = 0;
    qint64 m_miniWorldClockMode = 0;
};
