/*
 * Offers the calendar settings as Qt properties that a view can bind to. Each stored setting pairs
 * a key with a field, a getter and a setter, and the fields hold starting values until loading.
 * beforeLoadPreferences() belongs before loadPreferences(), as it puts defaults in place that the
 * second then overwrites with stored values. Several setters change other properties too, so one
 * assignment can raise several signals, and a value read back may differ from the one assigned.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

#include <QPointer>
#include <QStringList>

// A forward declaration is enough, since this header only holds a QPointer to the class and calls
// none of its methods.
class QXEventAccess;

// The calendar settings: whether events are shown and the two event complications, week numbers
// and their style, the first day of the week, the first month of the yearly quarters, an
// alternate calendar and the collapsed state of the compact calendar. It follows the calendar
// authorisation of the event access and switches event display off whenever full access is
// missing.
class RBPrefCalendarModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 showCalendarEvents READ showCalendarEvents WRITE setShowCalendarEvents NOTIFY
            showCalendarEventsChanged)
    Q_PROPERTY(qint64 whatNextOnScheduleComplication READ whatNextOnScheduleComplication WRITE
            setWhatNextOnScheduleComplication NOTIFY whatNextOnScheduleComplicationChanged)
    Q_PROPERTY(qint64 whatCurrentOnScheduleComplication READ whatCurrentOnScheduleComplication WRITE
            setWhatCurrentOnScheduleComplication NOTIFY whatCurrentOnScheduleComplicationChanged)
    Q_PROPERTY(qint64 showCalendarWeek READ showCalendarWeek WRITE setShowCalendarWeek NOTIFY
            showCalendarWeekChanged)
    Q_PROPERTY(qint64 calendarWeekStyleISO READ calendarWeekStyleISO WRITE setCalendarWeekStyleISO NOTIFY
            calendarWeekStyleISOChanged)
    Q_PROPERTY(qint64 calendarWeekStyleStandard READ calendarWeekStyleStandard WRITE
            setCalendarWeekStyleStandard NOTIFY calendarWeekStyleStandardChanged)
    Q_PROPERTY(qint64 calendarWeekMinimumDays READ calendarWeekMinimumDays WRITE setCalendarWeekMinimumDays
            NOTIFY calendarWeekMinimumDaysChanged)
    Q_PROPERTY(qint64 calendarStartWeekOn READ calendarStartWeekOn WRITE setCalendarStartWeekOn NOTIFY
            calendarStartWeekOnChanged)
    Q_PROPERTY(qint64 calendarYearlyQuarterStart READ calendarYearlyQuarterStart WRITE
            setCalendarYearlyQuarterStart NOTIFY calendarYearlyQuarterStartChanged)
    Q_PROPERTY(qint64 alternateCalendar READ alternateCalendar WRITE setAlternateCalendar NOTIFY
            alternateCalendarChanged)
    Q_PROPERTY(qint64 calendarCompactCollapsingState READ calendarCompactCollapsingState WRITE
            setCalendarCompactCollapsingState NOTIFY calendarCompactCollapsingStateChanged)
    Q_PROPERTY(int isCalendarAuthorized READ isCalendarAuthorized WRITE setIsCalendarAuthorized NOTIFY
            isCalendarAuthorizedChanged)
    Q_PROPERTY(bool calendarWeekStyleStandardisEnabled READ calendarWeekStyleStandardisEnabled WRITE
            setCalendarWeekStyleStandardisEnabled NOTIFY calendarWeekStyleStandardisEnabledChanged)
    Q_PROPERTY(bool calendarWeekStyleISOisEnabled READ calendarWeekStyleISOisEnabled WRITE
            setCalendarWeekStyleISOisEnabled NOTIFY calendarWeekStyleISOisEnabledChanged)
    Q_PROPERTY(bool calendarWeekMinimumDaysisEnabled READ calendarWeekMinimumDaysisEnabled WRITE
            setCalendarWeekMinimumDaysisEnabled NOTIFY calendarWeekMinimumDaysisEnabledChanged)
    Q_PROPERTY(bool whatNextOnScheduleComplicationisEnabled READ whatNextOnScheduleComplicationisEnabled WRITE
            setWhatNextOnScheduleComplicationisEnabled NOTIFY whatNextOnScheduleComplicationisEnabledChanged)
    Q_PROPERTY(bool whatCurrentOnScheduleComplicationisEnabled READ whatCurrentOnScheduleComplicationisEnabled
            WRITE setWhatCurrentOnScheduleComplicationisEnabled NOTIFY
                whatCurrentOnScheduleComplicationisEnabledChanged)
    Q_PROPERTY(
        QStringList alternateCalendarList READ alternateCalendarList NOTIFY alternateCalendarListChanged)
    Q_PROPERTY(QStringList startWeekOnList READ startWeekOnList CONSTANT)
    Q_PROPERTY(QStringList startQuarterOnList READ startQuarterOnList CONSTANT)

public:
    // Settings keys.
    static constexpr const char* showCalendarEventsKey = ZVSettingsKeys::showCalendarEvents;
    static constexpr const char* whatsNextOnScheduleComplicationKey
        = ZVSettingsKeys::whatsNextOnScheduleComplication;
    static constexpr const char* whatsCurrentOnScheduleComplicationKey
        = ZVSettingsKeys::whatsCurrentOnScheduleComplication;
    static constexpr const char* showCalendarWeekKey = ZVSettingsKeys::showCalendarWeek;
    // Holds the ISO flag; the standard style has no key because it follows from this one.
    static constexpr const char* calendarStyleKey = ZVSettingsKeys::calendarStyle;
    static constexpr const char* minimumDaysFirstWeekKey = ZVSettingsKeys::minimumDaysFirstWeekISO8601;
    static constexpr const char* calendarStartWeekOnKey = ZVSettingsKeys::calendarStartWeekOn;
    static constexpr const char* calendarYearlyQuarterStartKey
        = ZVSettingsKeys::qxPrefzvCalendarYearlyQuarterStart;
    static constexpr const char* alternateCalendarKey = ZVSettingsKeys::alternateCalendar;
    static constexpr const char* calendarCollapsingStateKey = ZVSettingsKeys::calendarCollapsingState;
    // The minimum days of the first ISO-8601 week when none is stored.
    static constexpr qint64 defaultMinimumDays = 4;

    // Follows the event access installed at the time of creation.
    explicit RBPrefCalendarModel(QObject* parent = nullptr);

    // Would undo loaded week settings if it ran after loadPreferences(), since it returns the
    // style to standard and the minimum days to 4.
    void beforeLoadPreferences() override;
    // Can run again: the settings are read anew, while the event access is bound only the first
    // time.
    void loadPreferences() override;

    qint64 showCalendarEvents() const { return m_showCalendarEvents; }
    // Any non-zero value asks the event access for authorisation, and 0 turns that access off.
    // After a refusal the property reads 0 although 1 was assigned.
    void setShowCalendarEvents(qint64 value);
    qint64 whatNextOnScheduleComplication() const { return m_whatNextOnScheduleComplication; }
    // Takes the value even while the matching enabled flag is false; keeping the user from
    // changing it then is up to the view.
    void setWhatNextOnScheduleComplication(qint64 value);
    qint64 whatCurrentOnScheduleComplication() const { return m_whatCurrentOnScheduleComplication; }
    void setWhatCurrentOnScheduleComplication(qint64 value);
    qint64 showCalendarWeek() const { return m_showCalendarWeek; }
    // Changes only what can be edited: the chosen style and minimum days keep their values while
    // weeks are hidden.
    void setShowCalendarWeek(qint64 value);
    // 1: ISO-8601 week numbers; the standard style is its mirror and is not stored.
    qint64 calendarWeekStyleISO() const { return m_calendarWeekStyleISO; }
    // Pass 0 or 1, the only values the mirrored pair can express.
    void setCalendarWeekStyleISO(qint64 value);
    qint64 calendarWeekStyleStandard() const { return m_calendarWeekStyleStandard; }
    // Setting 1 here stores 0 under calendarStyleKey, by way of the ISO setter.
    void setCalendarWeekStyleStandard(qint64 value);
    qint64 calendarWeekMinimumDays() const { return m_calendarWeekMinimumDays; }
    // Takes the number as given: the change of 0 into 4 happens in loadPreferences(), not here.
    // Outside a silent load it also posts localeDidUpdate, as do the setters for the week start
    // and the quarter start.
    void setCalendarWeekMinimumDays(qint64 value);
    // 0 as the regional settings, 1 Sunday ... 7 Saturday.
    qint64 calendarStartWeekOn() const { return m_calendarStartWeekOn; }
    void setCalendarStartWeekOn(qint64 value);
    // 0 January ... 11 December.
    qint64 calendarYearlyQuarterStart() const { return m_calendarYearlyQuarterStart; }
    // Expects the index of an entry in startQuarterOnList() and does not check the range.
    void setCalendarYearlyQuarterStart(qint64 value);
    qint64 alternateCalendar() const { return m_alternateCalendar; }
    void setAlternateCalendar(qint64 value);
    qint64 calendarCompactCollapsingState() const { return m_calendarCompactCollapsingState; }
    void setCalendarCompactCollapsingState(qint64 value);

    // The event access's authorisation (1 full access); anything else switches events off.
    int isCalendarAuthorized() const { return m_isCalendarAuthorized; }
    // Normally called from the watch on the event access. Calling it with anything but full access
    // has lasting effects, because events and both complications are set to 0 through their
    // storing setters.
    void setIsCalendarAuthorized(int value);

    bool calendarWeekStyleStandardisEnabled() const { return m_calendarWeekStyleStandardisEnabled; }
    // The five enabled flags are recalculated by the value setters, so a flag set from outside
    // lasts only until the next related change.
    void setCalendarWeekStyleStandardisEnabled(bool enabled);
    bool calendarWeekStyleISOisEnabled() const { return m_calendarWeekStyleISOisEnabled; }
    void setCalendarWeekStyleISOisEnabled(bool enabled);
    bool calendarWeekMinimumDaysisEnabled() const { return m_calendarWeekMinimumDaysisEnabled; }
    void setCalendarWeekMinimumDaysisEnabled(bool enabled);
    bool whatNextOnScheduleComplicationisEnabled() const { return m_whatNextOnScheduleComplicationisEnabled; }
    void setWhatNextOnScheduleComplicationisEnabled(bool enabled);
    bool whatCurrentOnScheduleComplicationisEnabled() const
    {
        return m_whatCurrentOnScheduleComplicationisEnabled;
    }
    void setWhatCurrentOnScheduleComplicationisEnabled(bool enabled);

    // Empty until beforeLoadPreferences() has run, which is why it has a change signal while the
    // two lists below do not.
    QStringList alternateCalendarList() const { return m_alternateCalendarList; }
    // "As Regional Settings" and the seven full weekday names, Sunday first (built on each call).
    QStringList startWeekOnList() const;
    // The twelve month names, January first (built on each call).
    QStringList startQuarterOnList() const;

signals:
    // Sent before the complications and their enabled flags are adjusted, so a slot still sees
    // their former state. A refused request sends it twice, first with the new value and then with
    // 0.
    void showCalendarEventsChanged();
    void whatNextOnScheduleComplicationChanged();
    void whatCurrentOnScheduleComplicationChanged();
    void showCalendarWeekChanged();
    // Sent before the mirror is updated: going from 0 to 1, a slot finds both styles at 1 for a
    // moment. The standard signal follows and settles the pair.
    void calendarWeekStyleISOChanged();
    void calendarWeekStyleStandardChanged();
    void calendarWeekMinimumDaysChanged();
    void calendarStartWeekOnChanged();
    void calendarYearlyQuarterStartChanged();
    void alternateCalendarChanged();
    void calendarCompactCollapsingStateChanged();
    void isCalendarAuthorizedChanged();
    void calendarWeekStyleStandardisEnabledChanged();
    void calendarWeekStyleISOisEnabledChanged();
    void calendarWeekMinimumDaysisEnabledChanged();
    void whatNextOnScheduleComplicationisEnabledChanged();
    void whatCurrentOnScheduleComplicationisEnabledChanged();
    void alternateCalendarListChanged();

private:
    // Also serves as the slot for a change of the shared event access, so it has to stand repeated
    // calls.
    void bindToEventAccess();
    void postLocaleDidUpdateUnlessFirstLoad();

    // Becomes null by itself when the access is destroyed, hence the null checks before its use.
    QPointer<QXEventAccess> m_eventAccess;
    // Kept so that exactly this connection can be cut when another access takes over.
    QMetaObject::Connection m_eventAccessWatch;
    // Keeps the connection to the notifier from being made twice; a second one would run the
    // binding twice for each change.
    bool m_isBoundToEventAccess = false;

    qint64 m_showCalendarEvents = 0;
    qint64 m_whatNextOnScheduleComplication = 0;
    qint64 m_whatCurrentOnScheduleComplication = 0;
    qint64 m_showCalendarWeek = 0;
    // This and the next field must start as opposites. If both began at 0, loading a stored 0
    // would return at the equality check and leave neither style chosen.
    qint64 m_calendarWeekStyleISO = 0;
    qint64 m_calendarWeekStyleStandard = 1;
    qint64 m_calendarWeekMinimumDays = defaultMinimumDays;
    qint64 m_calendarStartWeekOn = 0;
    qint64 m_calendarYearlyQuarterStart = 0;
    qint64 m_alternateCalendar = 0;
    qint64 m_calendarCompactCollapsingState = 0;
    // Starts as not authorised, and the real state arrives when the access is bound.
    int m_isCalendarAuthorized = 0;
    // The enabled flags start false, so nothing that depends on another setting can be edited
    // before loading has worked them out.
    bool m_calendarWeekStyleStandardisEnabled = false;
    bool m_calendarWeekStyleISOisEnabled = false;
    bool m_calendarWeekMinimumDaysisEnabled = false;
    bool m_whatNextOnScheduleComplicationisEnabled = false;
    bool m_whatCurrentOnScheduleComplicationisEnabled = false;
    QStringList m_alternateCalendarList;
};
