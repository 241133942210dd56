#include "services/eventkit/qxeventkitxpc.h"

#include "platform/events/CalendarColor.h"
#include "platform/events/CalendarStoreSettings.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

QString textOrAbsent(const std::optional<QString>& value)
{
    return value ? *value : QString::fromLatin1(qxeventkitxpc::kAbsentText);
}

} // namespace

void qxeventkitxpc::eventsFromDateToDateForCalendarsWithReply(
    double from, double to, const QStringList& calendars, const Reply& reply)
{
    if (reply)
        reply(eventsFromDateToDateForCalendars(from, to, calendars));
}

void qxeventkitxpc::closexpc()
{
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
    else
        std::exit(0);
}

QVariantList qxeventkitxpc::eventsFromDateToDateForCalendars(double from, double to, const QStringList& calendars)
{
    QVariantList events = eventsRegularFromDateToDateForCalendars(from, to, calendars).value_or(QVariantList());
    if (const std::optional<QVariantList> delegated = eventsDelegateFromDateToDateForCalendars(from, to, calendars))
        events += *delegated;
    return events;
}

std::optional<QVariantList> qxeventkitxpc::eventsRegularFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars)
{
    if (platform::CalendarStoreSettings::authorization() != platform::CalendarStoreSettings::Authorization::Authorized)
        return std::nullopt;
    const platform::CalendarStore store;
    QStringList identifiers;
    for (const platform::CalendarInfo* info : calendarsForSelectedCollectionInStore(calendars, store))
        identifiers.append(info->identifier);
    return arrayOfEventsConvertToArrayOfDicos(
        store.events(platform::Date(from), platform::Date(to), identifiers), store);
}

std::optional<QVariantList> qxeventkitxpc::eventsDelegateFromDateToDateForCalendars(double, double, const QStringList&)
{
    return std::nullopt;
}

std::vector<const platform::CalendarInfo*> qxeventkitxpc::calendarsForSelectedCollectionInStore(
    const QStringList& calendars, const platform::CalendarStore& store)
{
    std::vector<const platform::CalendarInfo*> selected;
    for (const platform::CalendarInfo& info : store.calendars()) {
        if (calendars.contains(info.identifier))
            selected.push_back(&info);
    }
    return selected;
}

QVariantList qxeventkitxpc::arrayOfEventsConvertToArrayOfDicos(
    const std::vector<platform::CalendarEvent>& events, const platform::CalendarStore& store)
{
    QVariantList records;
    records.reserve(qsizetype(events.size()));
    for (const platform::CalendarEvent& event : events) {
        const platform::CalendarInfo* calendar = store.calendar(event.calendarIdentifier);
        QVariantMap record;
        record.insert(QStringLiteral("title"), textOrAbsent(event.title));
        record.insert(QStringLiteral("notes"), textOrAbsent(event.notes));
        record.insert(QStringLiteral("url"), textOrAbsent(event.url));
        record.insert(QStringLiteral("location"), textOrAbsent(event.location));
        record.insert(QStringLiteral("sourceDescription"),
            textOrAbsent(calendar ? std::optional<QString>(calendar->sourceDescription) : std::nullopt));
        record.insert(QStringLiteral("startDate"), event.start.secondsSince1970);
        record.insert(QStringLiteral("endDate"), event.end.secondsSince1970);
        record.insert(QStringLiteral("allDay"), event.allDay);
        record.insert(QStringLiteral("color"), qxArrayColorFromColor(calendar ? calendar->color : QColor()));
        records.append(record);
    }
    return records;
}

QVariantList qxeventkitxpc::qxArrayColorFromColor(const QColor& color)
{
    return platform::CalendarColor::hsbArray(color);
}
