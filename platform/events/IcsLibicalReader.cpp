#include "platform/events/IcsDigest.h"

#include <mutex>

// The libical path: the file's zones, the calendar's own name and colour, and every event the
// quick reader leaves, read through libical's parse tree.

namespace platform::ics {

// A VTIMEZONE as libical reads it. A folder synced from a calendar server repeats the same few
// zones in every one of its files, and libical works out a zone's changes from 1970 the first
// time an offset is asked of it: every file that writes a zone in the same words shares one.
std::shared_ptr<const SharedZone> SharedZone::of(QByteArrayView text)
{
    static std::mutex mutex;
    static QHash<QByteArray, std::weak_ptr<const SharedZone>> known;
    const QByteArray key = text.toByteArray();
    {
        const std::lock_guard lock(mutex);
        if (std::shared_ptr<const SharedZone> existing = known.value(key).lock())
            return existing;
    }
    icalcomponent* component = icalparser_parse_string(key.constData());
    if (!component)
        return nullptr;
    icalproperty* tzid = icalcomponent_isa(component) == ICAL_VTIMEZONE_COMPONENT
        ? icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY)
        : nullptr;
    const QByteArray name = tzid ? QByteArray(icalproperty_get_tzid(tzid)) : QByteArray();
    icaltimezone* zone = name.isEmpty() ? nullptr : icaltimezone_new();
    if (!zone || !icaltimezone_set_component(zone, component)) {
        if (zone)
            icaltimezone_free(zone, 1);
        icalcomponent_free(component);
        return nullptr;
    }
    auto made = std::make_shared<SharedZone>();
    made->name = name;
    made->zone = zone;
    const std::lock_guard lock(mutex);
    // Another file may have made the same zone meanwhile: one of them is kept.
    if (std::shared_ptr<const SharedZone> existing = known.value(key).lock())
        return existing;
    if (known.size() > 1000)
        known.removeIf([](const auto& entry) { return entry.value().expired(); });
    known.insert(key, made);
    return made;
}

SharedZone::~SharedZone()
{
    icaltimezone_free(zone, 1);
}

namespace {

std::optional<QString> optionalText(const char* value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// A DATE or DATE-TIME value as written. Read from the value itself: some of libical's property
// getters look the TZID up in the system's zone database, which is only asked for zone names.
icaltimetype writtenTime(icalproperty* property)
{
    const icalvalue* value = icalproperty_get_value(property);
    return value ? icalvalue_get_datetime(value) : icaltime_null_time();
}

// A DATE or DATE-TIME property value with the zone its TZID, or its "Z", gives it.
Time timeOf(icalproperty* property, icaltimetype value, const QHash<QByteArray, icaltimezone*>& zones)
{
    Time time;
    const bool utc = icaltime_is_utc(value);
    time.wall = value;
    time.wall.zone = nullptr;
    time.wall.is_daylight = 0;
    if (value.is_date)
        return time; // a date is a day of the reader's calendar
    if (utc) {
        time.kind = ZoneKind::Utc;
        return time;
    }
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        if (icaltimezone* zone = zoneNamed(zones, icalparameter_get_tzid(tzid))) {
            time.kind = ZoneKind::Zoned;
            time.zone = zone;
        }
    }
    return time;
}

} // namespace

void initialiseLibrary()
{
    static const bool done = [] {
        // A parse error must come back as a result, never end the process.
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)done;
}

// Reads every property in one pass: any other libical getter on the component would move its one
// property iterator and cut a list of RDATEs, EXDATEs or RRULEs short.
ics::Event digestOf(icalcomponent* component, const QHash<QByteArray, icaltimezone*>& zones)
{
    ics::Event event;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_SUMMARY_PROPERTY:
            if (!event.texts.title)
                event.texts.title = optionalText(icalproperty_get_summary(p));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            if (!event.texts.notes)
                event.texts.notes = optionalText(icalproperty_get_description(p));
            break;
        case ICAL_LOCATION_PROPERTY:
            if (!event.texts.location)
                event.texts.location = optionalText(icalproperty_get_location(p));
            break;
        case ICAL_URL_PROPERTY:
            if (!event.texts.url)
                event.texts.url = optionalText(icalproperty_get_url(p));
            break;
        case ICAL_UID_PROPERTY:
            if (event.uid.isEmpty())
                event.uid = QByteArray(icalproperty_get_uid(p));
            break;
        case ICAL_STATUS_PROPERTY:
            event.cancelled = icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
            break;
        case ICAL_DTSTART_PROPERTY:
            if (event.start.isNull())
                event.start = timeOf(p, writtenTime(p), zones);
            break;
        case ICAL_DTEND_PROPERTY:
            if (event.end.isNull())
                event.end = timeOf(p, writtenTime(p), zones);
            break;
        case ICAL_DURATION_PROPERTY:
            if (!event.duration) {
                const icaldurationtype duration = icalproperty_get_duration(p);
                if (!icaldurationtype_is_bad_duration(duration))
                    event.duration = duration;
            }
            break;
        case ICAL_RECURRENCEID_PROPERTY:
            event.recurrenceId = timeOf(p, writtenTime(p), zones);
            break;
        case ICAL_RRULE_PROPERTY: {
            icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_NO_RECURRENCE)
                if (const char* text = icalrecurrencetype_as_string(&rule))
                    event.rules.emplace_back(text);
            break;
        }
        case ICAL_RDATE_PROPERTY: {
            const icalvalue* written = icalproperty_get_value(p);
            if (!written)
                break;
            const icaldatetimeperiodtype value = icalvalue_get_datetimeperiod(written);
            ics::RecurrenceDate date;
            if (!icaltime_is_null_time(value.period.start)) {
                date.start = timeOf(p, value.period.start, zones);
                if (!icaltime_is_null_time(value.period.end))
                    date.end = timeOf(p, value.period.end, zones);
                else if (!icaldurationtype_is_bad_duration(value.period.duration))
                    date.duration = value.period.duration;
            } else {
                date.start = timeOf(p, value.time, zones);
            }
            if (usable(date.start.wall))
                event.dates.push_back(date);
            break;
        }
        case ICAL_EXDATE_PROPERTY: {
            const Time time = timeOf(p, writtenTime(p), zones);
            if (usable(time.wall))
                event.exceptions.push_back(time);
            break;
        }
        default:
            break;
        }
    }
    return event;
}

icalcomponent* parse(const QByteArray& bytes, std::pair<qsizetype, qsizetype> range)
{
    const QByteArray text = bytes.mid(range.first, range.second - range.first);
    return icalparser_parse_string(text.constData());
}

QString propertyText(icalcomponent* calendar, icalproperty_kind kind, const char* xName)
{
    for (icalproperty* p = icalcomponent_get_first_property(calendar, kind); p;
         p = icalcomponent_get_next_property(calendar, kind)) {
        if (xName && qstricmp(icalproperty_get_x_name(p), xName) != 0)
            continue;
        const char* value = kind == ICAL_X_PROPERTY ? icalproperty_get_x(p)
            : kind == ICAL_NAME_PROPERTY            ? icalproperty_get_name(p)
                                                    : icalproperty_get_color(p);
        const QString text = QString::fromUtf8(value).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace platform::ics
