#pragma once

#include "app/calendar/QXEventSource.h"
#include "app/core/calendaraccess/QXEventAccess.h"
#include "app/core/support/ZVSettingsKeys.h"
#include "platform/core/Date.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

// One event occurrence as the event service sends it: "title", "notes", "url", "location",
// "sourceDescription" (texts; an absent value is the text "(null)"), "startDate", "endDate"
// (seconds since 1970), "allDay" (bool) and "color" (an HSBColorArray).
using EventRecord = QVariantMap;
// [hue, saturation, brightness, alpha], each 0..1; [0, 0, 0, 0] for a missing colour.
using HSBColorArray = QVariantList;
// One calendar: "title", "color" (HSBColorArray), "isModifiable" (bool), "identifier", "type".
using CalendarItemRecord = QVariantMap;
// The events of the fetched window by day: the key is the start of a day (the calendar engine's
// calendar and reference zone); every event is listed under each day it touches, in reply order.
using EventsByDay = QMap<platform::Date, QList<EventRecord>>;
// 0 not determined, 1 full access, 2 denied, 3 restricted.
using CalendarAuthorization = qint32;

// The calendars of one source (a calendar folder or a configured path). Groups are told apart by
// `identifier`; two sources may carry one title.
struct CalendarGroup {
    QString identifier;
    QString title;
    QList<CalendarItemRecord> calendars; // sorted by title, numbers by value
    bool operator==(const CalendarGroup&) const = default;
};
// Source identifier -> its group.
using CalendarGroups = QMap<QString, CalendarGroup>;

// The program's one gate to the user's calendars: the consent, the calendar list, the calendars
// the user hides, and the events of a window of 270 days around the day the calendar centres,
// fetched from the event service and kept by day. Main thread, but for the fetch decision, which
// may be asked from any thread.
class QXEventKit : public QXEventAccess {
    Q_OBJECT
    Q_PROPERTY(int requestAccessResult READ requestAccessResult WRITE setRequestAccessResult NOTIFY
            requestAccessResultChanged)
    Q_PROPERTY(QStringList unselectedItems READ unselectedItems WRITE setUnselectedItems NOTIFY
            unselectedItemsChanged)

public:
    static constexpr const char* unselectedCalendarsKey = ZVSettingsKeys::unselectedCalendars;
    static constexpr float numberOfDaysForEventsReload = 270.0f;
    static constexpr float numberOfDaysForEventsBeforeReload = numberOfDaysForEventsReload / 3.0f;

    // The kit in use: created on first call over the real calendar store and event service,
    // installed as the program's event access, and kept until the process ends.
    static QXEventKit* sharedInstance();

    // A kit over the given source (tests make their own; the shared one uses the real source).
    explicit QXEventKit(std::unique_ptr<QXEventSource> source, QObject* parent = nullptr);
    ~QXEventKit() override;

    // Replaces where the kit reads from (tests of other parts install a QXFakeEventSource in the
    // shared kit), forgets what it fetched and reads the authorisation again.
    void setSource(std::unique_ptr<QXEventSource> source);
    QXEventSource& source() const { return *m_source; }

    // Access.
    void requestAccessToCalendar();
    // A refused access asked for again: the answer is forgotten and the user is asked anew.
    void requestAccessToCalendarAgain();
    int requestAccessResult() const { return m_requestAccessResult; }
    void setRequestAccessResult(int value);

    // Calendars.
    CalendarGroups availableCalendarsDictionary() const { return m_availableCalendars; }
    QStringList unselectedItems() const { return m_unselectedItems; }
    void setUnselectedItems(const QStringList& items);
    // One tick of the calendar outline: {"actionType": "Item"|"Group", "itemName": calendar or
    // group identifier, "groupType": "includedCalendars", "state": shown}.
    void updateUnSelectedItemsWithNewSelection(const QVariantMap& change);
    QStringList calendarsToQuery() const;

    // Events.
    // Fetches the window around `date` (the start of the selected day) when it moved 90 days or
    // more from the last fetch, or the calendars changed. Safe from any thread.
    void reloadEventsForCenteredDate(std::optional<platform::Date> date);
    // Nothing before the first fetch and after access is turned off.
    std::optional<EventsByDay> requestedCalendarAndReminderEvents() const;
    // The events of the day starting at `dayStart`; empty when none or nothing was fetched.
    QList<EventRecord> eventsForDay(platform::Date dayStart) const;
    bool isFetchInFlight() const;

    // Rebuilds the calendar list from the store and fetches again (the store changed on disk).
    void storeChanged();
    // Fetches the window again (calendars, locale or formats changed).
    void forceCalendarEventsReload();

    // Shows that day in the user's calendar application.
    static void openOSCalendarAtDate(platform::Date date);
    // A day of the calendar (the start of a day in the menu-bar clock's zone) as the calendar
    // application reads it: the start of the same date in the system zone.
    static platform::Date dayForCalendarApplication(platform::Date dayStart);

    // QXEventAccess.
    int authorizationStatus() const override;
    void requestAccess(std::function<void(bool granted)> completion) override;

    // The order of calendar and group titles: the locale's, with numbers compared by value.
    static bool titleLessThan(const QString& a, const QString& b);

    // Bucketing of a reply by day, as the fetch does it.
    static EventsByDay dictionaryForEventsArray(const QVariantList& events);

signals:
    void requestAccessResultChanged();
    void availableCalendarsDictionaryChanged();
    void unselectedItemsChanged();

protected:
    void forgetFetchedEvents() override;
    void authorizationDidChange(int previous) override;

private:
    void loadUnselectedItemsFromPreferences();
    void setAvailableCalendarsDictionary(const CalendarGroups& groups);
    void updateAvailableCalendarsDico();
    void updateSelectedCalendarForRequest();
    void decideFetch();
    void calendarEventsFromDateToDate(double from, double to, const QStringList& calendars);
    void fetchDidEnd(const std::optional<QVariantList>& events);
    void setRequestedCalendarAndReminderEvents(std::optional<EventsByDay> events);

    std::unique_ptr<QXEventSource> m_source;
    quint64 m_sourceGeneration = 0; // replies of a replaced source are ignored
    int m_requestAccessResult = 2;
    bool m_isLoadingPreferences = false;
    CalendarGroups m_availableCalendars;
    QStringList m_unselectedItems;
    std::optional<EventsByDay> m_events;

    // Fetch bookkeeping, shared with the threads that ask for fetches.
    mutable QMutex m_fetchLock;
    std::optional<platform::Date> m_lastRequestedDate;
    std::optional<platform::Date> m_lastDateForEventsReload;
    bool m_reloadOnGoing = false;
    bool m_replayWhenDone = false; // a request arrived while a fetch was in flight
    QStringList m_calendarsToQuery;
};
