#pragma once

#include "platform/events/CalendarStore.h"

#include <QColor>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

// The event query the program's event access sends to the event service: the occurrences of the
// chosen calendars in a window, as EventRecord dictionaries. It keeps no state; every query opens a
// fresh calendar store, so it always sees the files as they are.
class qxeventkitxpc {
public:
    static constexpr const char* kServiceName = "com.korvane.qxeventkitxpc";
    static constexpr const char* kExecutableName = "qxeventkitxpc";
    static constexpr const char* kEventsOperation = "eventsFromDate:toDate:forCalendars:withReply:";
    static constexpr const char* kCloseOperation = "closexpc";
    // The text an absent event value is written as.
    static constexpr const char* kAbsentText = "(null)";

    using Reply = std::function<void(const QVariantList& events)>;

    // Calls the reply once, before returning, with the events (an empty array when there are none).
    void eventsFromDateToDateForCalendarsWithReply(
        double from, double to, const QStringList& calendars, const Reply& reply);
    // Ends the service process with exit status 0.
    void closexpc();

    static QVariantList eventsFromDateToDateForCalendars(
        double from, double to, const QStringList& calendars);
    // The service's reply message {"reply": events} as a binary property list: the bytes encoding
    // it from eventsFromDateToDateForCalendars() gives, written straight from the occurrences.
    static QByteArray replyFromDateToDateForCalendars(double from, double to, const QStringList& calendars);
    static QByteArray replyOfEvents(
        const std::vector<platform::CalendarEvent>& events, const platform::CalendarStore& store);
    // Nothing when the query cannot be formed (no access to the user's calendars).
    static std::optional<QVariantList> eventsRegularFromDateToDateForCalendars(
        double from, double to, const QStringList& calendars);
    // Calendars of delegated accounts; this store has no delegated sources, so always nothing.
    static std::optional<QVariantList> eventsDelegateFromDateToDateForCalendars(
        double from, double to, const QStringList& calendars);
    static QVariantList arrayOfEventsConvertToArrayOfDicos(
        const std::vector<platform::CalendarEvent>& events, const platform::CalendarStore& store);
    static std::vector<const platform::CalendarInfo*> calendarsForSelectedCollectionInStore(
        const QStringList& calendars, const platform::CalendarStore& store);
    static QVariantList qxArrayColorFromColor(const QColor& color);

private:
    static QStringList selectedIdentifiers(
        const QStringList& calendars, const platform::CalendarStore& store);
};
