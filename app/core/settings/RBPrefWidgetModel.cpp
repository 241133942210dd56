/*
 * Holds the eight widget options and carries changes on to bound views, the settings store and
 * other processes. The same setters serve three uses: filling in defaults, loading stored integers
 * and taking changes from the user. The first two run inside whileLoading, so
 * notifyChangesExternally stays silent for them. Six options are independent of each other; the
 * two calendar views form a pair, and changing one also rewrites the other.
 */
#include "app/core/settings/RBPrefWidgetModel.h"

#include "app/core/groupnotices/QXGroupNotificationCenter.h"
#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVNotices.h"

using zv::key;

void RBPrefWidgetModel::beforeLoadPreferences()
{
    enableAllByDefault();
}

// Despite the name, only three options become 1: the calendar, its week view and the meeting
// slider. The other five are set to 0, which also undoes values from an earlier load.
void RBPrefWidgetModel::enableAllByDefault()
{
    whileLoading([this] {
        setShowCalendar(1);
        setCalendarWeekView(1);
        setCalendarMonthView(0);
        setWhatNextOnScheduleComplication(0);
        setWhatCurrentOnScheduleComplication(0);
        setWorldClocksMaxDisplayMode(0);
        setShowMeetingSlider(1);
        setMiniWorldClockMode(0);
    });
}

void RBPrefWidgetModel::loadPreferences()
{
    whileLoading([this] {
        setShowCalendar(integerForKey(key(showCalendarKey)));
        setCalendarWeekView(integerForKey(key(calendarWeekViewKey)));
        // Loaded after the week view, so the stored month value decides when the two disagree.
        // Starting from week 1 and month 0, a stored 1 and 1 ends as week 0 and month 1. A stored
        // 0 and 0 first turns the month view to 1, then this line puts it back to 0 and the week
        // view to 1.
        setCalendarMonthView(integerForKey(key(calendarMonthViewKey)));
        setWhatNextOnScheduleComplication(integerForKey(key(whatNextOnScheduleComplicationKey)));
        setWhatCurrentOnScheduleComplication(integerForKey(key(whatCurrentOnScheduleComplicationKey)));
        setWorldClocksMaxDisplayMode(integerForKey(key(worldClocksMaxDisplayModeKey)));
        setShowMeetingSlider(integerForKey(key(showMeetingSliderKey)));
        setMiniWorldClockMode(integerForKey(key(miniWorldClockModeKey)));
    });
}

void RBPrefWidgetModel::notifyChangesExternally()
{
    // A merge of restored settings reloads the model while loading is set: that is not a change
    // of the user's to announce.
    if (isLoadingPreferences())
        return;
    QXGroupNotificationCenter::defaultCenter().postNotificationName(key(ZVNotices::widgetSettingsDidChange));
}

// Outside loading the notice is posted on each call, even for an equal value; the calendar setters
// instead return before it.
void RBPrefWidgetModel::setShowCalendar(qint64 value)
{
    store(m_showCalendar, value, &RBPrefWidgetModel::showCalendarChanged, showCalendarKey);
    notifyChangesExternally();
}

void RBPrefWidgetModel::setCalendarWeekView(qint64 value)
{
    if (value == m_calendarWeekView)
        return;
    m_calendarWeekView = value;
    emit calendarWeekViewChanged();
    // The other view becomes 1 only when this one is 0: going from 1 to 0 turns the month view
    // from 0 to 1, while going from 1 to 2 leaves it at 0.
    setCalendarMirror(m_calendarMonthView, value == 0 ? 1 : 0, &RBPrefWidgetModel::calendarMonthViewChanged);
    // Both keys are updated even if the mirror did not move, and before the notice, so a process
    // reacting to it can read a matching pair.
    updateIntegerForkey(m_calendarWeekView, key(calendarWeekViewKey));
    updateIntegerForkey(m_calendarMonthView, key(calendarMonthViewKey));
    notifyChangesExternally();
}

void RBPrefWidgetModel::setCalendarMonthView(qint64 value)
{
    if (value == m_calendarMonthView)
        return;
    m_calendarMonthView = value;
    emit calendarMonthViewChanged();
    setCalendarMirror(m_calendarWeekView, value == 0 ? 1 : 0, &RBPrefWidgetModel::calendarWeekViewChanged);
    updateIntegerForkey(m_calendarWeekView, key(calendarWeekViewKey));
    updateIntegerForkey(m_calendarMonthView, key(calendarMonthViewKey));
    notifyChangesExternally();
}

void RBPrefWidgetModel::setCalendarMirror(qint64& field, qint64 value, void (RBPrefWidgetModel::*changed)())
{
    if (field == value)
        return;
    // Assigned before the signal, so a slot that reads the property gets the new value.
    field = value;
    emit(this->*changed)();
}

void RBPrefWidgetModel::setWhatNextOnScheduleComplication(qint64 value)
{
    store(m_whatNextOnScheduleComplication, value, &RBPrefWidgetModel::whatNextOnScheduleComplicationChanged,
        whatNextOnScheduleComplicationKey);
    notifyChangesExternally();
}

void RBPrefWidgetModel::setWhatCurrentOnScheduleComplication(qint64 value)
{
    store(m_whatCurrentOnScheduleComplication, value,
        &RBPrefWidgetModel::whatCurrentOnScheduleComplicationChanged, whatCurrentOnScheduleComplicationKey);
    notifyChangesExternally();
}

void RBPrefWidgetModel::setWorldClocksMaxDisplayMode(qint64 value)
{
    store(m_worldClocksMaxDisplayMode, value, &RBPrefWidgetModel::worldClocksMaxDisplayModeChanged,
        worldClocksMaxDisplayModeKey);
    notifyChangesExternally();
}

void RBPrefWidgetModel::setShowMeetingSlider(qint64 value)
{
    store(m_showMeetingSlider, value, &RBPrefWidgetModel::showMeetingSliderChanged, showMeetingSliderKey);
    notifyChangesExternally();
}

void RBPrefWidgetModel::setMiniWorldClockMode(qint64 value)
{
    store(m_miniWorldClockMode, value, &RBPrefWidgetModel::miniWorldClockModeChanged, miniWorldClockModeKey);
    notifyChangesExternally();
}
