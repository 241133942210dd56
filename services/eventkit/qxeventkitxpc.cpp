#include "services/eventkit/qxeventkitxpc.h"

#include "platform/events/CalendarColor.h"
#include "platform/events/CalendarStoreSettings.h"

#include <QCoreApplication>
#include <QHash>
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

QVariantList qxeventkitxpc::eventsFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars)
{
    QVariantList events
        = eventsRegularFromDateToDateForCalendars(from, to, calendars).value_or(QVariantList());
    if (const std::optional<QVariantList> delegated
        = eventsDelegateFromDateToDateForCalendars(from, to, calendars))
        events += *delegated;
    return events;
}

std::optional<QVariantList> qxeventkitxpc::eventsRegularFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars)
{
    if (platform::CalendarStoreSettings::authorization()
        != platform::CalendarStoreSettings::Authorization::Authorized)
        return std::nullopt;
    const platform::CalendarStore store;
    QStringList identifiers;
    for (const platform::CalendarInfo* info : calendarsForSelectedCollectionInStore(calendars, store))
        identifiers.append(info->identifier);
    return arrayOfEventsConvertToArrayOfDicos(
        store.events(platform::Date(from), platform::Date(to), identifiers), store);
}

std::optional<QVariantList> qxeventkitxpc::eventsDelegateFromDateToDateForCalendars(
    double, double, const QStringList&)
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
    static const QString kKeys[]
        = { QStringLiteral("allDay"), QStringLiteral("color"), QStringLiteral("endDate"),
              QStringLiteral("location"), QStringLiteral("notes"), QStringLiteral("sourceDescription"),
              QStringLiteral("startDate"), QStringLiteral("title"), QStringLiteral("url") };
    // What every event of one calendar shares, made once per calendar.
    struct CalendarValues {
        QVariant color;
        QVariant sourceDescription;
    };
    QHash<QString, CalendarValues> calendars;
    for (const platform::CalendarInfo& info : store.calendars())
        calendars.insert(
            info.identifier, CalendarValues { qxArrayColorFromColor(info.color), info.sourceDescription });
    const CalendarValues unknown { qxArrayColorFromColor(QColor()), QString::fromLatin1(kAbsentText) };

    QVariantList records;
    records.reserve(qsizetype(events.size()));
    for (const platform::CalendarEvent& event : events) {
        const CalendarValues& shared = calendars.contains(event.calendarIdentifier)
            ? *calendars.constFind(event.calendarIdentifier)
            : unknown;
        // Inserted in key order, each at the end: the cheapest way to fill the map.
        QVariantMap record;
        const QVariant values[] = { event.allDay, shared.color, event.end.secondsSince1970,
            textOrAbsent(event.location), textOrAbsent(event.notes), shared.sourceDescription,
            event.start.secondsSince1970, textOrAbsent(event.title), textOrAbsent(event.url) };
        for (size_t i = 0; i < std::size(kKeys); ++i)
            record.insert(record.cend(), kKeys[i], values[i]);
        records.append(record);
    }
    return records;
}

QVariantList qxeventkitxpc::qxArrayColorFromColor(const QColor& color)
{
    return platform::CalendarColor::hsbArray(color);
}
