#include "platform/events/IcsDocument.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <libical/ical.h>

namespace platform {

namespace {

constexpr qint64 kDay = 86400;

void initialiseLibrary()
{
    static const bool done = [] {
        // A parse error must come back as a result, never end the process.
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)done;
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

std::optional<QString> optionalText(const char* value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// How the times of one VCALENDAR become instants.
class TimeReader {
public:
    explicit TimeReader(icalcomponent* calendar)
        : m_calendar(calendar)
    {
    }

    icaltimezone* zoneNamed(const char* tzid) const
    {
        if (!tzid || !*tzid)
            return nullptr;
        if (icaltimezone* own = icalcomponent_get_timezone(m_calendar, tzid))
            return own;
        if (icaltimezone* system = icaltimezone_get_builtin_timezone(tzid))
            return system;
        return icaltimezone_get_builtin_timezone_from_tzid(tzid);
    }

    // The zone a property's time is written in: its TZID parameter (nullptr: floating or UTC).
    icaltimezone* zoneOf(icalproperty* property) const
    {
        icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        return tzid ? zoneNamed(icalparameter_get_tzid(tzid)) : nullptr;
    }

    // A wall-clock time in `zone` (nullptr: floating unless the time says UTC) as an instant.
    std::optional<qint64> instant(icaltimetype time, const icaltimezone* zone) const
    {
        if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
            return std::nullopt;
        if (time.is_date)
            return localMidnight(time);
        if (icaltime_is_utc(time))
            return qint64(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
        if (zone)
            return qint64(icaltime_as_timet_with_zone(time, zone));
        const QDate date(time.year, time.month, time.day);
        const QTime clock(time.hour, time.minute, time.second);
        if (!date.isValid() || !clock.isValid())
            return std::nullopt;
        return QDateTime(date, clock, Qt::LocalTime).toSecsSinceEpoch();
    }

    static std::optional<qint64> localMidnight(icaltimetype time)
    {
        const QDate date(time.year, time.month, time.day);
        if (!date.isValid())
            return std::nullopt;
        return date.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
    }

private:
    icalcomponent* m_calendar;
};

// Seconds between two wall-clock readings, as if both were in one zone without transitions.
qint64 wallSeconds(icaltimetype time)
{
    icaltimetype copy = time;
    copy.is_date = 0;
    copy.zone = nullptr;
    return qint64(icaltime_as_timet(copy));
}

struct Override {
    icalcomponent* event;
};

struct EventTimes {
    icaltimetype start;
    const icaltimezone* startZone = nullptr;
    icaltimetype end;
    const icaltimezone* endZone = nullptr;
    bool allDay = false;
    bool endGiven = false;
};

EventOccurrence textsOf(icalcomponent* event)
{
    EventOccurrence occurrence;
    occurrence.title = optionalText(icalcomponent_get_summary(event));
    occurrence.notes = optionalText(icalcomponent_get_description(event));
    occurrence.location = optionalText(icalcomponent_get_location(event));
    if (icalproperty* url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
        occurrence.url = optionalText(icalproperty_get_url(url));
    return occurrence;
}

bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    if (end <= start)
        return start >= from && start < to;
    return start < to && end > from;
}

class Expander {
public:
    Expander(icalcomponent* calendar, qint64 from, qint64 to, std::vector<EventOccurrence>& out)
        : m_reader(calendar)
        , m_from(from)
        , m_to(to)
        , m_out(out)
    {
    }

    std::optional<EventTimes> timesOf(icalcomponent* event) const
    {
        icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!startProperty)
            return std::nullopt;
        EventTimes times;
        times.start = icalproperty_get_dtstart(startProperty);
        if (icaltime_is_null_time(times.start) || !icaltime_is_valid_time(times.start))
            return std::nullopt;
        times.startZone = m_reader.zoneOf(startProperty);
        times.allDay = times.start.is_date;
        if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            times.end = icalproperty_get_dtend(endProperty);
            times.endZone = m_reader.zoneOf(endProperty);
            times.endGiven = !icaltime_is_null_time(times.end) && icaltime_is_valid_time(times.end);
        } else if (icalproperty* durationProperty
            = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
            const icaldurationtype duration = icalproperty_get_duration(durationProperty);
            if (!icaldurationtype_is_bad_duration(duration)) {
                times.end = icaltime_add(times.start, duration);
                times.endZone = times.startZone;
                times.endGiven = true;
            }
        }
        return times;
    }

    // Start and end of the occurrence that starts at the wall-clock time `start`.
    std::optional<std::pair<qint64, qint64>> span(const EventTimes& times, icaltimetype start) const
    {
        const std::optional<qint64> begin = m_reader.instant(start, times.startZone);
        if (!begin)
            return std::nullopt;
        if (times.allDay) {
            qint64 days = 1;
            if (times.endGiven && times.end.is_date)
                days = std::max<qint64>(1, (wallSeconds(times.end) - wallSeconds(times.start)) / kDay);
            const QDate first(start.year, start.month, start.day);
            const QDate after = first.addDays(days);
            return std::make_pair(*begin, after.startOfDay(Qt::LocalTime).toSecsSinceEpoch());
        }
        if (!times.endGiven)
            return std::make_pair(*begin, *begin);
        // In one zone an event keeps its wall-clock length across a transition (09:00-10:00 stays
        // 09:00-10:00); across zones the exact length is kept.
        if (times.endZone == times.startZone && icaltime_is_utc(times.end) == icaltime_is_utc(times.start)) {
            const qint64 length = std::max<qint64>(0, wallSeconds(times.end) - wallSeconds(times.start));
            icaltimetype wallEnd
                = icaltime_add(start, icaldurationtype_from_int(int(std::min<qint64>(length, INT_MAX))));
            const std::optional<qint64> end = m_reader.instant(wallEnd, times.startZone);
            return std::make_pair(*begin, end ? std::max(*end, *begin) : *begin);
        }
        const std::optional<qint64> masterStart = m_reader.instant(times.start, times.startZone);
        const std::optional<qint64> masterEnd = m_reader.instant(times.end, times.endZone);
        const qint64 length = masterStart && masterEnd ? std::max<qint64>(0, *masterEnd - *masterStart) : 0;
        return std::make_pair(*begin, *begin + length);
    }

    void output(icalcomponent* event, qint64 start, qint64 end, bool allDay)
    {
        if (!overlaps(start, end, m_from, m_to))
            return;
        EventOccurrence occurrence = textsOf(event);
        occurrence.start = Date(double(start));
        occurrence.end = Date(double(end));
        occurrence.allDay = allDay;
        m_out.push_back(std::move(occurrence));
    }

    void expandSingle(icalcomponent* event)
    {
        const std::optional<EventTimes> times = timesOf(event);
        if (!times)
            return;
        if (const auto s = span(*times, times->start))
            output(event, s->first, s->second, times->allDay);
    }

    // The instants of the EXDATEs, and the days of those given as dates.
    void readExceptions(icalcomponent* event, QSet<qint64>& instants, QSet<qint64>& days) const
    {
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype time = icalproperty_get_exdate(p);
            if (time.is_date) {
                if (icaltime_is_valid_time(time) && !icaltime_is_null_time(time))
                    days.insert(QDate(time.year, time.month, time.day).toJulianDay());
            } else if (const auto instant = m_reader.instant(time, m_reader.zoneOf(p))) {
                instants.insert(*instant);
            }
        }
    }

    void expandRecurring(icalcomponent* master, const QHash<qint64, icalcomponent*>& overrides)
    {
        const std::optional<EventTimes> times = timesOf(master);
        if (!times)
            return;
        QSet<qint64> exceptionInstants;
        QSet<qint64> exceptionDays;
        readExceptions(master, exceptionInstants, exceptionDays);
        QSet<qint64> seen;

        const auto consider = [&](icaltimetype wallStart, std::optional<std::pair<qint64, qint64>> s) {
            if (!s || seen.contains(s->first))
                return;
            seen.insert(s->first);
            if (exceptionInstants.contains(s->first))
                return;
            if (!exceptionDays.isEmpty()
                && exceptionDays.contains(
                    QDate(wallStart.year, wallStart.month, wallStart.day).toJulianDay()))
                return;
            if (overrides.contains(s->first))
                return; // the override stands in for this instance
            output(master, s->first, s->second, times->allDay);
        };

        // The first instance is DTSTART itself, whether or not the rule would produce it.
        consider(times->start, span(*times, times->start));

        const auto masterSpan = span(*times, times->start);
        const qint64 length = masterSpan ? masterSpan->second - masterSpan->first : 0;

        for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq == ICAL_NO_RECURRENCE || rule.freq == ICAL_SECONDLY_RECURRENCE
                || rule.freq == ICAL_MINUTELY_RECURRENCE)
                continue; // sub-hourly rules make no sense in a day view and only cost time
            icaltimetype ruleStart = times->start;
            ruleStart.zone = times->startZone;
            icalrecur_iterator* iterator = icalrecur_iterator_new(rule, ruleStart);
            if (!iterator)
                continue;
            // A series that began long ago is moved on to just before the window, or the instance
            // cap would end it before it got there. A counted series must be walked from its start.
            if (rule.count == 0 && masterSpan && masterSpan->first < m_from - 2 * kDay) {
                icaltimetype skipTo = icaltime_from_timet_with_zone(
                    time_t(m_from - std::max<qint64>(length, 0) - 2 * kDay), times->allDay, times->startZone);
                skipTo.zone = times->startZone;
                icalrecur_iterator_set_start(iterator, skipTo);
            }
            int looked = 0;
            for (icaltimetype next = icalrecur_iterator_next(iterator);
                 !icaltime_is_null_time(next) && looked < IcsDocument::kMaximumInstancesPerRule;
                 next = icalrecur_iterator_next(iterator), ++looked) {
                const auto s = span(*times, next);
                if (!s)
                    break;
                if (s->first >= m_to)
                    break;
                if (s->first + std::max<qint64>(length, 0) < m_from - kDay)
                    continue;
                consider(next, s);
            }
            icalrecur_iterator_free(iterator);
        }

        for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(master, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
            const icaltimezone* zone = m_reader.zoneOf(p);
            if (!icaltime_is_null_time(value.period.start)) {
                const auto begin = m_reader.instant(value.period.start, zone);
                if (!begin)
                    continue;
                std::optional<qint64> end;
                if (!icaltime_is_null_time(value.period.end))
                    end = m_reader.instant(value.period.end, zone);
                else if (!icaldurationtype_is_bad_duration(value.period.duration))
                    end = *begin + icaldurationtype_as_int(value.period.duration);
                consider(value.period.start, std::make_pair(*begin, std::max(end.value_or(*begin), *begin)));
                continue;
            }
            EventTimes rdateTimes = *times;
            rdateTimes.startZone = zone ? zone : times->startZone;
            rdateTimes.allDay = value.time.is_date;
            if (value.time.is_date != times->start.is_date)
                rdateTimes.endGiven = false; // the master's length does not carry over
            consider(value.time, span(rdateTimes, value.time));
        }
    }

    std::optional<qint64> recurrenceIdOf(icalcomponent* event) const
    {
        icalproperty* p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (!p)
            return std::nullopt;
        return m_reader.instant(icalproperty_get_recurrenceid(p), m_reader.zoneOf(p));
    }

private:
    TimeReader m_reader;
    qint64 m_from;
    qint64 m_to;
    std::vector<EventOccurrence>& m_out;
};

bool isRecurring(icalcomponent* event)
{
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

// The VCALENDARs of a parse: the root itself, or its children when libical wrapped several.
std::vector<icalcomponent*> calendarsOf(icalcomponent* root)
{
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        return { root };
    std::vector<icalcomponent*> calendars;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    return calendars;
}

} // namespace

std::unique_ptr<IcsDocument> IcsDocument::fromBytes(const QByteArray& bytes)
{
    initialiseLibrary();
    if (bytes.isEmpty() || bytes.contains('\0'))
        return nullptr;
    icalcomponent* root = icalparser_parse_string(bytes.constData());
    if (!root)
        return nullptr;
    if (calendarsOf(root).empty()) {
        icalcomponent_free(root);
        return nullptr;
    }
    return std::unique_ptr<IcsDocument>(new IcsDocument(root));
}

std::unique_ptr<IcsDocument> IcsDocument::fromFile(const QString& path)
{
    QFile file(path);
    // Calendar files are small; a huge one is not worth a parser's time.
    constexpr qint64 kMaximumFileSize = 64 * 1024 * 1024;
    if (file.size() > kMaximumFileSize || !file.open(QIODevice::ReadOnly))
        return nullptr;
    return fromBytes(file.readAll());
}

IcsDocument::~IcsDocument()
{
    icalcomponent_free(m_root);
}

QString IcsDocument::calendarName() const
{
    for (icalcomponent* calendar : calendarsOf(m_root)) {
        for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
            if (qstricmp(icalproperty_get_x_name(p), "X-WR-CALNAME") == 0) {
                const QString name = text(icalproperty_get_x(p)).trimmed();
                if (!name.isEmpty())
                    return name;
            }
        }
        if (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_NAME_PROPERTY)) {
            const QString name = text(icalproperty_get_name(p)).trimmed();
            if (!name.isEmpty())
                return name;
        }
    }
    return QString();
}

QString IcsDocument::colorText() const
{
    for (icalcomponent* calendar : calendarsOf(m_root)) {
        if (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_COLOR_PROPERTY)) {
            const QString color = text(icalproperty_get_color(p)).trimmed();
            if (!color.isEmpty())
                return color;
        }
        for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
            if (qstricmp(icalproperty_get_x_name(p), "X-APPLE-CALENDAR-COLOR") == 0) {
                const QString color = text(icalproperty_get_x(p)).trimmed();
                if (!color.isEmpty())
                    return color;
            }
        }
    }
    return QString();
}

int IcsDocument::eventCount() const
{
    int count = 0;
    for (icalcomponent* calendar : calendarsOf(m_root))
        count += icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
    return count;
}

void IcsDocument::appendOccurrences(Date from, Date to, std::vector<EventOccurrence>& out) const
{
    const qint64 windowStart = qint64(std::floor(from.secondsSince1970));
    const qint64 windowEnd = qint64(std::ceil(to.secondsSince1970));
    if (!(windowEnd > windowStart))
        return;
    for (icalcomponent* calendar : calendarsOf(m_root)) {
        Expander expander(calendar, windowStart, windowEnd, out);
        // Overrides are matched to their series by UID and the instant of their RECURRENCE-ID.
        QHash<QByteArray, QHash<qint64, icalcomponent*>> overridesByUid;
        std::vector<icalcomponent*> masters;
        for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (const std::optional<qint64> recurrenceId = expander.recurrenceIdOf(event)) {
                overridesByUid[QByteArray(icalcomponent_get_uid(event))].insert(*recurrenceId, event);
                expander.expandSingle(event);
            } else {
                masters.push_back(event);
            }
        }
        for (icalcomponent* event : masters) {
            if (isRecurring(event))
                expander.expandRecurring(
                    event, overridesByUid.value(QByteArray(icalcomponent_get_uid(event))));
            else
                expander.expandSingle(event);
        }
    }
}

} // namespace platform
