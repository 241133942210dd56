/*
 * Loads the calendar settings and keeps dependent values and enabled flags in step as they change.
 * The setters carry the rules: turning events off clears both complications, and the ISO and
 * standard week styles flip each other. Loading goes through the same setters, so the order in
 * which values are read matters. From the end of the first load the model follows the event
 * access, and any authorisation other than full access runs back through the setters to switch
 * events off.
 */
#include "app/core/settings/RBPrefCalendarModel.h"

#include "app/core/calendaraccess/QXEventAccess.h"
#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"

#include "platform/core/NotificationCenter.h"

using zv::key;

// Takes the access but connects nothing yet. Having the pointer early lets setShowCalendarEvents()
// reach the access during the first load.
RBPrefCalendarModel::RBPrefCalendarModel(QObject* parent)
    : RBPrefModelGeneric(parent)
    , m_eventAccess(QXEventAccess::sharedInstance())
{
}

void RBPrefCalendarModel::beforeLoadPreferences()
{
    whileLoading([this] {
        m_alternateCalendarList = {
            QStringLiteral("None"),
            QStringLiteral("Chinese"),
            QStringLiteral("Gregorian"),
            QStringLiteral("Hebrew"),
            QStringLiteral("Islamic"),
        };
        emit alternateCalendarListChanged();
        // On a reload with ISO on, this flips the pair back through the mirror call. On a new
        // model the standard style is already 1 and the setter returns at once.
        setCalendarWeekStyleStandard(1);
        setCalendarWeekMinimumDays(defaultMinimumDays);
    });
}

void RBPrefCalendarModel::loadPreferences()
{
    whileLoading([this] {
        // Both complications are read before showCalendarEvents, whose setter clears them when it
        // gets 0. With a stored 1 here and events 0, the field goes to 1 and back to 0; in the
        // other order it would be left at 1.
        setWhatNextOnScheduleComplication(integerForKey(key(whatsNextOnScheduleComplicationKey)));
        setWhatCurrentOnScheduleComplication(integerForKey(key(whatsCurrentOnScheduleComplicationKey)));
        setShowCalendarEvents(integerForKey(key(showCalendarEventsKey)));
        setAlternateCalendar(integerForKey(key(alternateCalendarKey)));
        const qint64 minimumDays = integerForKey(key(minimumDaysFirstWeekKey));
        // 0 counts as not stored and becomes 4, while a stored 1 stays 1.
        setCalendarWeekMinimumDays(minimumDays == 0 ? defaultMinimumDays : minimumDays);
        // Must come before the week display, because this setter enables the minimum days without
        // asking whether weeks are shown. With style 1 and display 0 the flag turns true here, and
        // setShowCalendarWeek(0) then makes it false.
        setCalendarWeekStyleISO(integerForKey(key(calendarStyleKey)));
        setShowCalendarWeek(integerForKey(key(showCalendarWeekKey)));
        setCalendarStartWeekOn(integerForKey(key(calendarStartWeekOnKey)));
        setCalendarYearlyQuarterStart(integerForKey(key(calendarYearlyQuarterStartKey)));
        setCalendarCompactCollapsingState(integerForKey(key(calendarCollapsingStateKey)));
    });
    // The authorisation is followed once the stored settings are in, so its rules act on them.
    if (!m_isBoundToEventAccess)
        bindToEventAccess();
}

void RBPrefCalendarModel::bindToEventAccess()
{
    if (!m_isBoundToEventAccess) {
        m_isBoundToEventAccess = true;
        // Whichever access is in use, also one installed after start-up, is the one followed.
        connect(&QXEventAccess::sharedInstanceNotifier(), &QXEventAccessNotifier::sharedInstanceChanged, this,
            &RBPrefCalendarModel::bindToEventAccess);
    }
    QXEventAccess* access = QXEventAccess::sharedInstance();
    // Comparing the pointers is not enough: the constructor already set m_eventAccess, so on the
    // first run it can match although no watch exists.
    if (m_eventAccessWatch && m_eventAccess == access)
        return;
    // Stops changes of the former access from reaching this model; on the first run the handle is
    // empty and nothing happens.
    disconnect(m_eventAccessWatch);
    m_eventAccess = access;
    if (!m_eventAccess)
        return;
    m_eventAccessWatch = connect(m_eventAccess, &QXEventAccess::isAuthorizedCalendarsChanged, this,
        [this] { setIsCalendarAuthorized(m_eventAccess->isAuthorizedCalendars()); });
    // The signal reports only later changes, so the present state is read once here. This also
    // picks up an answer given during the first load, before the watch existed.
    setIsCalendarAuthorized(m_eventAccess->isAuthorizedCalendars());
}

void RBPrefCalendarModel::postLocaleDidUpdateUnlessFirstLoad()
{
    if (!isSilentLoad())
        platform::NotificationCenter::defaultCenter().post(key(ZVNotices::localeDidUpdate), this);
}

// The field is set before the access is asked, since setIsCalendarAuthorized() reads it and may
// run within that call. If 1 is refused at once, the nested call sets and stores 0, and the outer
// call then stores 0 as well.
void RBPrefCalendarModel::setShowCalendarEvents(qint64 value)
{
    m_showCalendarEvents = value;
    emit showCalendarEventsChanged();
    setWhatNextOnScheduleComplicationisEnabled(value != 0);
    setWhatCurrentOnScheduleComplicationisEnabled(value != 0);
    if (value != 0) {
        // The answer comes back through the authorisation, whose rules may switch events off again.
        if (m_eventAccess)
            m_eventAccess->checkIfStoreAuthorized();
    } else {
        setWhatNextOnScheduleComplication(0);
        setWhatCurrentOnScheduleComplication(0);
        if (m_eventAccess)
            m_eventAccess->turnOffAccess();
    }
    // The current value, not the requested one: a refused authorisation may have switched it off.
    updateIntegerForkey(m_showCalendarEvents, key(showCalendarEventsKey));
}

void RBPrefCalendarModel::setWhatNextOnScheduleComplication(qint64 value)
{
    store(m_whatNextOnScheduleComplication, value,
        &RBPrefCalendarModel::whatNextOnScheduleComplicationChanged, whatsNextOnScheduleComplicationKey);
}

void RBPrefCalendarModel::setWhatCurrentOnScheduleComplication(qint64 value)
{
    store(m_whatCurrentOnScheduleComplication, value,
        &RBPrefCalendarModel::whatCurrentOnScheduleComplicationChanged,
        whatsCurrentOnScheduleComplicationKey);
}

// The style switches depend on the display alone, the minimum days on the ISO style too: with
// weeks shown in the standard style, both styles are enabled and the minimum days are not.
void RBPrefCalendarModel::setShowCalendarWeek(qint64 value)
{
    m_showCalendarWeek = value;
    emit showCalendarWeekChanged();
    setCalendarWeekStyleISOisEnabled(value != 0);
    setCalendarWeekStyleStandardisEnabled(value != 0);
    setCalendarWeekMinimumDaysisEnabled(value != 0 && m_calendarWeekStyleISO != 0);
    updateIntegerForkey(value, key(showCalendarWeekKey));
}

// The two style setters call each other, and the equality check ends the round. Going from 0 to 1,
// this calls the standard setter with 0, which calls back with 1; that equals the field and
// returns.
void RBPrefCalendarModel::setCalendarWeekStyleISO(qint64 value)
{
    if (value == m_calendarWeekStyleISO)
        return;
    m_calendarWeekStyleISO = value;
    emit calendarWeekStyleISOChanged();
    setCalendarWeekStyleStandard(value == 0 ? 1 : 0);
    setCalendarWeekMinimumDaysisEnabled(value != 0);
    updateIntegerForkey(value, key(calendarStyleKey));
}

void RBPrefCalendarModel::setCalendarWeekStyleStandard(qint64 value)
{
    if (value == m_calendarWeekStyleStandard)
        return;
    m_calendarWeekStyleStandard = value;
    emit calendarWeekStyleStandardChanged();
    setCalendarWeekStyleISO(value == 0 ? 1 : 0);
}

// Stored first and announced second, so a receiver that reads this model gets the new value.
void RBPrefCalendarModel::setCalendarWeekMinimumDays(qint64 value)
{
    store(m_calendarWeekMinimumDays, value, &RBPrefCalendarModel::calendarWeekMinimumDaysChanged,
        minimumDaysFirstWeekKey);
    postLocaleDidUpdateUnlessFirstLoad();
}

void RBPrefCalendarModel::setCalendarStartWeekOn(qint64 value)
{
    store(m_calendarStartWeekOn, value, &RBPrefCalendarModel::calendarStartWeekOnChanged,
        calendarStartWeekOnKey);
    postLocaleDidUpdateUnlessFirstLoad();
}

void RBPrefCalendarModel::setCalendarYearlyQuarterStart(qint64 value)
{
    store(m_calendarYearlyQuarterStart, value, &RBPrefCalendarModel::calendarYearlyQuarterStartChanged,
        calendarYearlyQuarterStartKey);
    postLocaleDidUpdateUnlessFirstLoad();
}

void RBPrefCalendarModel::setAlternateCalendar(qint64 value)
{
    store(m_alternateCalendar, value, &RBPrefCalendarModel::alternateCalendarChanged, alternateCalendarKey);
}

void RBPrefCalendarModel::setCalendarCompactCollapsingState(qint64 value)
{
    store(m_calendarCompactCollapsingState, value,
        &RBPrefCalendarModel::calendarCompactCollapsingStateChanged, calendarCollapsingStateKey);
}

// Full access never turns events on, it only enables the complications if events are shown. After
// a refusal events are 0, so a later grant leaves both disabled until events are switched on
// again.
void RBPrefCalendarModel::setIsCalendarAuthorized(int value)
{
    m_isCalendarAuthorized = value;
    emit isCalendarAuthorizedChanged();
    if (value != QXEventAccess::fullAccess) {
        setWhatNextOnScheduleComplicationisEnabled(false);
        setWhatCurrentOnScheduleComplicationisEnabled(false);
        setShowCalendarEvents(0);
        setWhatNextOnScheduleComplication(0);
        setWhatCurrentOnScheduleComplication(0);
    } else {
        setWhatNextOnScheduleComplicationisEnabled(m_showCalendarEvents != 0);
        setWhatCurrentOnScheduleComplicationisEnabled(m_showCalendarEvents != 0);
    }
}

// This flag and the four below are not stored, and no value setter checks them. The signal goes
// out even when the flag stays the same.
void RBPrefCalendarModel::setCalendarWeekStyleStandardisEnabled(bool enabled)
{
    m_calendarWeekStyleStandardisEnabled = enabled;
    emit calendarWeekStyleStandardisEnabledChanged();
}

void RBPrefCalendarModel::setCalendarWeekStyleISOisEnabled(bool enabled)
{
    m_calendarWeekStyleISOisEnabled = enabled;
    emit calendarWeekStyleISOisEnabledChanged();
}

void RBPrefCalendarModel::setCalendarWeekMinimumDaysisEnabled(bool enabled)
{
    m_calendarWeekMinimumDaysisEnabled = enabled;
    emit calendarWeekMinimumDaysisEnabledChanged();
}

void RBPrefCalendarModel::setWhatNextOnScheduleComplicationisEnabled(bool enabled)
{
    m_whatNextOnScheduleComplicationisEnabled = enabled;
    emit whatNextOnScheduleComplicationisEnabledChanged();
}

void RBPrefCalendarModel::setWhatCurrentOnScheduleComplicationisEnabled(bool enabled)
{
    m_whatCurrentOnScheduleComplicationisEnabled = enabled;
    emit whatCurrentOnScheduleComplicationisEnabledChanged();
}

QStringList RBPrefCalendarModel::startWeekOnList() const
{
    QStringList list { QXMessagesObject::QXLocalizeString(QStringLiteral("As Regional Settings")) };
    const QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
    // Counting from 1 after the regional entry puts each name at the index equal to its stored
    // value: 2 picks Monday.
    for (qint64 weekday = 1; weekday <= 7; ++weekday)
        list << formatter.stringFullWeekDayFromInteger(weekday);
    return list;
}

QStringList RBPrefCalendarModel::startQuarterOnList() const
{
    const QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
    QStringList list;
    // Months count from 0, unlike the weekdays, so the index again equals the stored value: 3
    // picks April.
    for (qint64 month = 0; month < 12; ++month)
        list << formatter.stringMonthFromInteger(month);
    return list;
}
