/*
 * Answers event queries from the calendar store, in two forms that have to agree. The query
 * methods check authorization, open a store, narrow the calendars to those it knows and fetch the
 * events. arrayOfEventsConvertToArrayOfDicos() then builds a list of maps, while replyOfEvents()
 * writes the same records directly as an encoded reply. Both take key names and per-calendar
 * values from the shared helpers, so a change to a record's fields touches both.
 */
#include "services/eventkit/qxeventkitxpc.h"

#include "platform/events/CalendarColor.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/ipc/BinaryPlist.h"

#include <QCoreApplication>
#include <QHash>
#include <cstdlib>

namespace {

// Absent fields get a marker text, so a record has all nine keys whatever the event lacks.
QString textOrAbsent(const std::optional<QString>& value)
{
    return value ? *value : QString::fromLatin1(qxeventkitxpc::kAbsentText);
}

bool isAuthorized()
{
    return platform::CalendarStoreSettings::authorization()
        == platform::CalendarStoreSettings::Authorization::Authorized;
}

// The keys of an event record, in the order a dictionary keeps them.
const QString& recordKey(int index)
{
    // The keys are in ascending order, as QVariantMap sorts them. Both record builders rely on the
    // position: index 2 is endDate and index 6 startDate, so inserting a key shifts their values
    // too.
    static const QString kKeys[]
        = { QStringLiteral("allDay"), QStringLiteral("color"), QStringLiteral("endDate"),
              QStringLiteral("location"), QStringLiteral("notes"), QStringLiteral("sourceDescription"),
              QStringLiteral("startDate"), QStringLiteral("title"), QStringLiteral("url") };
    return kKeys[index];
}
// Has to equal the length of kKeys, since it bounds the loops and arrays that index it.
constexpr int kRecordKeys = 9;

// What every event of one calendar shares, made once per calendar.
struct CalendarValues {
    QVariantList color;
    QString sourceDescription;
};

QHash<QString, CalendarValues> calendarValues(const platform::CalendarStore& store)
{
    QHash<QString, CalendarValues> calendars;
    // insert() replaces an earlier entry, so if two calendars shared an identifier the later one
    // would count.
    for (const platform::CalendarInfo& info : store.calendars())
        calendars.insert(info.identifier,
            CalendarValues { qxeventkitxpc::qxArrayColorFromColor(info.color), info.sourceDescription });
    return calendars;
}

// Returns a reference, either into the hash or to the static fallback, so the hash must stay alive
// and unchanged while the result is used. An event whose calendar is not in the hash still gets a
// record, with the colour made from an invalid QColor and the marker text as its source.
const CalendarValues& valuesOf(const QHash<QString, CalendarValues>& calendars, const QString& identifier)
{
    static const CalendarValues unknown { qxeventkitxpc::qxArrayColorFromColor(QColor()),
        QString::fromLatin1(qxeventkitxpc::kAbsentText) };
    const auto it = calendars.constFind(identifier);
    return it == calendars.cend() ? unknown : *it;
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
    // With an application, exit() ends its event loop and returns here, so callers go on running
    // for a moment. Without one there is no loop to end and std::exit() does not return.
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
    else
        std::exit(0);
}

QByteArray qxeventkitxpc::replyFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars)
{
    // The delegated sources add nothing here (see eventsDelegateFromDateToDateForCalendars).
    if (!isAuthorized()) {
        // Without authorization the answer is a well-formed reply with an empty array, not an
        // error. This store is made from an empty list because replyOfEvents() needs one to look
        // up calendars.
        const platform::CalendarStore none(QStringList {});
        return replyOfEvents({}, none);
    }
    // One store serves the selection, the query and the calendar values, so all three work from
    // the same object.
    const platform::CalendarStore store;
    return replyOfEvents(
        store.events(platform::Date(from), platform::Date(to), selectedIdentifiers(calendars, store)), store);
}

QStringList qxeventkitxpc::selectedIdentifiers(
    const QStringList& calendars, const platform::CalendarStore& store)
{
    QStringList identifiers;
    // Identifiers the store does not know drop out here, and the rest come in the store's order
    // rather than the caller's.
    for (const platform::CalendarInfo* info : calendarsForSelectedCollectionInStore(calendars, store))
        identifiers.append(info->identifier);
    return identifiers;
}

QVariantList qxeventkitxpc::eventsFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars)
{
    // A missing result, as without authorization, turns into an empty list, so the caller of this
    // method cannot tell it from a period without events.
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
    if (!isAuthorized())
        return std::nullopt;
    const platform::CalendarStore store;
    return arrayOfEventsConvertToArrayOfDicos(
        store.events(platform::Date(from), platform::Date(to), selectedIdentifiers(calendars, store)), store);
}

std::optional<QVariantList> qxeventkitxpc::eventsDelegateFromDateToDateForCalendars(
    double, double, const QStringList&)
{
    // No value means there is no delegated source to add, and the caller then leaves its list as
    // it is.
    return std::nullopt;
}

std::vector<const platform::CalendarInfo*> qxeventkitxpc::calendarsForSelectedCollectionInStore(
    const QStringList& calendars, const platform::CalendarStore& store)
{
    // The pointers refer to the store's own entries, so they may be used only while the store
    // lives. An identifier listed twice in the request does not select its calendar twice, as the
    // loop runs over the store.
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
    const QHash<QString, CalendarValues> calendars = calendarValues(store);
    QVariantList records;
    records.reserve(qsizetype(events.size()));
    for (const platform::CalendarEvent& event : events) {
        const CalendarValues& shared = valuesOf(calendars, event.calendarIdentifier);
        // Inserted in key order, each at the end: the cheapest way to fill the map.
        QVariantMap record;
        // The order has to follow recordKey(), because the loop pairs values[i] with key i. A
        // value out of place would be filed under the wrong name without any error.
        const QVariant values[] = { event.allDay, shared.color, event.end.secondsSince1970,
            textOrAbsent(event.location), textOrAbsent(event.notes), shared.sourceDescription,
            event.start.secondsSince1970, textOrAbsent(event.title), textOrAbsent(event.url) };
        for (int i = 0; i < kRecordKeys; ++i)
            record.insert(record.cend(), recordKey(i), values[i]);
        records.append(record);
    }
    return records;
}

QByteArray qxeventkitxpc::replyOfEvents(
    const std::vector<platform::CalendarEvent>& events, const platform::CalendarStore& store)
{
    const QHash<QString, CalendarValues> calendars = calendarValues(store);
    // The colour length is taken from one sample and used for all records, which expects colour
    // arrays of equal length.
    const qsizetype colorSize = valuesOf(calendars, QString()).color.size();
    // As many objects as encoding the dictionaries would count: the message, its key and the
    // array, and per record the dictionary, its keys, its eight plain values and the colour.
    const quint64 bound = 3 + quint64(events.size()) * (1 + kRecordKeys + 8 + 1 + quint64(colorSize));
    platform::BinaryPlist::Writer writer(bound);
    const QString absent = QString::fromLatin1(kAbsentText);
    const auto text
        = [&](const std::optional<QString>& value) { return writer.string(value ? *value : absent); };
    // The writer hands back a number for each object, and arrays and dictionaries are built from
    // those numbers. Parts are therefore written before what contains them: fields, record, array,
    // and the outer dictionary last.
    const quint64 key = writer.string(QStringLiteral("reply"));
    std::vector<quint64> records;
    records.reserve(events.size());
    for (const platform::CalendarEvent& event : events) {
        const CalendarValues& shared = valuesOf(calendars, event.calendarIdentifier);
        // Key, then value, key by key: the order the general encoder writes a dictionary in.
        quint64 keys[kRecordKeys];
        quint64 values[kRecordKeys];
        keys[0] = writer.string(recordKey(0));
        values[0] = writer.boolean(event.allDay);
        keys[1] = writer.string(recordKey(1));
        quint64 color[4];
        for (qsizetype i = 0; i < shared.color.size() && i < 4; ++i)
            color[i] = writer.number(shared.color.at(i).toDouble());
        // The loop above and this length are both capped at 4, so the unfilled part of color is
        // never passed on. A colour of three numbers fills three places and is written with length
        // 3.
        values[1] = writer.array(color, size_t(std::min<qsizetype>(shared.color.size(), 4)));
        keys[2] = writer.string(recordKey(2));
        values[2] = writer.number(event.end.secondsSince1970);
        keys[3] = writer.string(recordKey(3));
        values[3] = text(event.location);
        keys[4] = writer.string(recordKey(4));
        values[4] = text(event.notes);
        keys[5] = writer.string(recordKey(5));
        values[5] = writer.string(shared.sourceDescription);
        keys[6] = writer.string(recordKey(6));
        values[6] = writer.number(event.start.secondsSince1970);
        keys[7] = writer.string(recordKey(7));
        values[7] = text(event.title);
        keys[8] = writer.string(recordKey(8));
        values[8] = text(event.url);
        // Each record is reduced to one number here, so keys and values can be reused space on the
        // next turn.
        records.push_back(writer.dictionary(keys, values, kRecordKeys));
    }
    const quint64 value = writer.array(records.data(), records.size());
    // The message is a dictionary with the single key "reply" holding the array, which is empty
    // when there are no events.
    return writer.finish(writer.dictionary(&key, &value, 1));
}

QVariantList qxeventkitxpc::qxArrayColorFromColor(const QColor& color)
{
    // Both record forms get their colours through this conversion, so they carry the same numbers
    // for a calendar.
    return platform::CalendarColor::hsbArray(color);
}
