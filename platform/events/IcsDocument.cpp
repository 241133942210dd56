#include "platform/events/IcsDocument.h"

#include "platform/core/RegularFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fcntl.h>
#include <libical/ical.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace ics {

// How a wall-clock reading of the file becomes an instant.
enum class ZoneKind : quint8 { Floating, Utc, Zoned };

// A DATE or DATE-TIME value as written: its wall-clock fields and the zone they are read in.
struct Time {
    icaltimetype wall = icaltime_null_time(); // zone cleared: instants are made by instantOf
    ZoneKind kind = ZoneKind::Floating;
    icaltimezone* zone = nullptr;
    bool isNull() const { return icaltime_is_null_time(wall); }
};

// The wall-clock readings a recurrence rule gave when it was last walked from `key` (the reading
// the walk started at; 0: from DTSTART). A rule gives the same readings in every window that
// starts the walk at the same reading, so a query that asks again replays them instead of walking
// libical's iterator again, which is by far the dearest part of an answer.
struct RuleWalk {
    quint64 key = 0;
    bool valid = false;
    bool exhausted = false; // the rule gave no reading after the last one kept
    bool uncacheable = false; // too long to keep: always walked afresh
    std::vector<quint64> readings; // packed wall-clock fields, see packWall()
};

struct RecurrenceDate {
    Time start;
    Time end; // null unless a PERIOD with an end
    std::optional<icaldurationtype> duration; // a PERIOD with a duration
};

// What the expansion needs of one VEVENT, without libical's tree.
struct Event {
    EventOccurrence texts; // title, notes, url and location; the times are set per instance
    QByteArray uid;
    bool cancelled = false;
    Time start;
    Time end;
    std::optional<icaldurationtype> duration;
    Time recurrenceId;
    std::vector<QByteArray> rules; // RRULE texts, parsed again when a window is asked for
    std::vector<RecurrenceDate> dates;
    std::vector<Time> exceptions;
    mutable std::vector<RuleWalk> walks; // one per rule, filled by queries (under the document's lock)
    bool isRecurring() const { return !rules.empty() || !dates.empty(); }
};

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

} // namespace ics

namespace {

using ics::Time;
using ics::ZoneKind;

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

std::optional<QString> optionalText(const char* value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// Days since 1970-01-01 of a proleptic Gregorian date (after Howard Hinnant's days_from_civil).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

// A wall-clock reading as seconds, as if it were UTC.
qint64 wallSeconds(const icaltimetype& t)
{
    const qint64 days = daysFromCivil(t.year, unsigned(t.month), unsigned(t.day));
    if (t.is_date)
        return days * kDay;
    return days * kDay + t.hour * 3600 + t.minute * 60 + t.second;
}

icaltimetype wallFromSeconds(qint64 seconds, bool isDate)
{
    qint64 days = seconds / kDay;
    qint64 rest = seconds % kDay;
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    icaltimetype t = icaltime_null_time();
    t.year = int(qint64(yoe) + era * 400 + (m <= 2));
    t.month = int(m);
    t.day = int(d);
    t.is_date = isDate ? 1 : 0;
    if (!isDate) {
        t.hour = int(rest / 3600);
        t.minute = int(rest / 60 % 60);
        t.second = int(rest % 60);
    }
    return t;
}

bool usable(const icaltimetype& t)
{
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t) && t.year >= 1 && t.year <= 9999
        && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23
        && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

// Every field of a usable wall-clock reading, exactly, in one integer (never 0).
quint64 packWall(const icaltimetype& t)
{
    return quint64(t.year) << 28 | quint64(t.month) << 24 | quint64(t.day) << 18 | quint64(t.hour) << 13
        | quint64(t.minute) << 7 | quint64(t.second) << 1 | quint64(t.is_date ? 1 : 0);
}

icaltimetype unpackWall(quint64 packed)
{
    icaltimetype t = icaltime_null_time();
    t.year = int(packed >> 28);
    t.month = int(packed >> 24 & 0xf);
    t.day = int(packed >> 18 & 0x3f);
    t.hour = int(packed >> 13 & 0x1f);
    t.minute = int(packed >> 7 & 0x3f);
    t.second = int(packed >> 1 & 0x3f);
    t.is_date = int(packed & 1);
    return t;
}

// Replayed readings kept by all documents together, so that many files of long rules cannot make
// the kept walks grow without bound; a rule with more readings than its own cap is not kept.
constexpr qint64 kMaximumKeptReadings = 2000000;
constexpr size_t kMaximumKeptReadingsPerRule = 4096;
std::atomic<qint64> g_keptReadings { 0 };

// The UTC offset in seconds in force at an instant.
int offsetAt(ZoneKind kind, icaltimezone* zone, qint64 instant)
{
    switch (kind) {
    case ZoneKind::Utc:
        return 0;
    case ZoneKind::Zoned: {
        icaltimetype utc = wallFromSeconds(instant, false);
        utc.zone = icaltimezone_get_utc_timezone();
        int daylight = 0;
        return icaltimezone_get_utc_offset_of_utc_time(zone, &utc, &daylight);
    }
    case ZoneKind::Floating:
        break;
    }
    const time_t t = time_t(instant);
    struct tm local { };
    if (!::localtime_r(&t, &local))
        return 0;
    return int(local.tm_gmtoff);
}

// The instant of a wall-clock reading. A reading that happens twice (the hour repeated when
// clocks go back) is its first occurrence, and one that never happens (the hour skipped when they
// go forward) is read with the offset in force before the gap (RFC 5545, 3.3.5).
qint64 instantOf(const icaltimetype& wall, ZoneKind kind, icaltimezone* zone)
{
    const qint64 reading = wallSeconds(wall);
    if (kind == ZoneKind::Utc)
        return reading;
    const int before = offsetAt(kind, zone, reading - kDay);
    const int after = offsetAt(kind, zone, reading + kDay);
    if (before == after && offsetAt(kind, zone, reading - before) == before)
        return reading - before;
    const qint64 first = reading - before;
    const qint64 second = reading - after;
    const bool firstHolds = offsetAt(kind, zone, first) == before;
    const bool secondHolds = offsetAt(kind, zone, second) == after;
    if (firstHolds && secondHolds)
        return std::min(first, second);
    if (firstHolds)
        return first;
    if (secondHolds)
        return second;
    return first;
}

std::optional<qint64> instantOf(const Time& time)
{
    if (!usable(time.wall))
        return std::nullopt;
    return instantOf(time.wall, time.kind, time.zone);
}

// Whether a TZID reads as a zone name of the system's zone database ("Europe/Berlin", "Etc/GMT+5"):
// the database looks a zone up as a file named so, and a calendar must never name a file of its
// choosing (a device there blocks the reader for good).
bool isZoneName(QByteArrayView name)
{
    if (name.isEmpty() || name.size() > 80)
        return false;
    for (qsizetype from = 0; from <= name.size();) {
        qsizetype slash = name.indexOf('/', from);
        if (slash < 0)
            slash = name.size();
        const QByteArrayView part = name.sliced(from, slash - from);
        if (part.isEmpty() || part.front() == '.' || part.front() == '-')
            return false;
        for (const char c : part) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                    || c == '-' || c == '+'))
                return false;
        }
        from = slash + 1;
    }
    return true;
}

icaltimezone* zoneNamed(const QHash<QByteArray, icaltimezone*>& own, const char* tzid)
{
    if (!tzid || !*tzid)
        return nullptr;
    const QByteArray name(tzid);
    if (icaltimezone* zone = own.value(name))
        return zone;
    // libical writes the zones it exports with a prefix of its own before the zone's name.
    QByteArrayView location(name);
    const QByteArrayView prefix("/freeassociation.sourceforge.net/");
    if (location.startsWith(prefix)) {
        location = location.sliced(prefix.size());
        if (location.startsWith("Tzfile/"))
            location = location.sliced(7);
    }
    QByteArray system = location.toByteArray();
    if (!isZoneName(system)) {
        // Exports from Windows programs name zones their own way ("W. Europe Standard Time").
        system = QTimeZone::windowsIdToDefaultIanaId(name);
        if (!isZoneName(system))
            return nullptr;
    }
    // libical loads the system's zones into one shared table without a lock of its own, and
    // files are parsed on several threads at once.
    static std::mutex builtinMutex;
    const std::lock_guard lock(builtinMutex);
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(system.constData()))
        return zone;
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(name);
    return iana.isEmpty() || iana == system || !isZoneName(iana)
        ? nullptr
        : icaltimezone_get_builtin_timezone(iana.constData());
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

// The quick reader: the usual shapes of a VEVENT read straight from its lines, with libical's own
// small value parsers but without its parse tree, which costs far more than everything else a
// first query does. It gives the digest libical's parse gives, or nothing: whatever it is not sure
// to read the same way (quotes or escapes before a value, parameters it does not know, periods,
// empty or padded values, invalid UTF-8, bare CRs, odd BEGIN/END lines) sends the component to
// libical instead.
namespace quick {

enum class Kind {
    Other,
    Summary,
    Description,
    Location,
    Url,
    Uid,
    Status,
    Start,
    End,
    Duration,
    RecurrenceId,
    Rule,
    Date,
    Exception
};

Kind kindOf(QByteArrayView name)
{
    static const std::pair<const char*, Kind> kKinds[] = { { "SUMMARY", Kind::Summary },
        { "DESCRIPTION", Kind::Description }, { "LOCATION", Kind::Location }, { "URL", Kind::Url },
        { "UID", Kind::Uid }, { "STATUS", Kind::Status }, { "DTSTART", Kind::Start }, { "DTEND", Kind::End },
        { "DURATION", Kind::Duration }, { "RECURRENCE-ID", Kind::RecurrenceId }, { "RRULE", Kind::Rule },
        { "RDATE", Kind::Date }, { "EXDATE", Kind::Exception } };
    if (name.size() < 3 || name.size() > 13)
        return Kind::Other;
    const char first = char(name.front() & ~0x20); // upper case for letters
    for (const auto& [text, kind] : kKinds) {
        if (text[0] == first && qsizetype(qstrlen(text)) == name.size()
            && name.compare(QByteArrayView(text), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return Kind::Other;
}

bool isTime(Kind kind)
{
    return kind == Kind::Start || kind == Kind::End || kind == Kind::RecurrenceId || kind == Kind::Date
        || kind == Kind::Exception;
}

bool isText(Kind kind)
{
    return kind == Kind::Summary || kind == Kind::Description || kind == Kind::Location || kind == Kind::Uid
        || kind == Kind::Url;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isDigits(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 20240101, 20240101T100000 or 20240101T100000Z.
bool isTimeText(QByteArrayView text)
{
    if (text.size() == 8)
        return isDigits(text);
    return (text.size() == 15 || (text.size() == 16 && text.back() == 'Z')) && isDigits(text.first(8))
        && text[8] == 'T' && isDigits(text.sliced(9, 6));
}

int number(QByteArrayView digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The wall-clock fields of a checked time text, as icaltime_from_string() reads them (the zone
// of a "Z" time is told by the caller).
icaltimetype timeFromDigits(QByteArrayView text)
{
    icaltimetype t = icaltime_null_time();
    t.year = number(text.first(4));
    t.month = number(text.sliced(4, 2));
    t.day = number(text.sliced(6, 2));
    if (text.size() == 8) {
        t.is_date = 1;
    } else {
        t.hour = number(text.sliced(9, 2));
        t.minute = number(text.sliced(11, 2));
        t.second = number(text.sliced(13, 2));
    }
    return t;
}

// TEXT values with RFC 5545's escapes, as libical reads them.
std::optional<QByteArray> unescaped(QByteArrayView value)
{
    if (!value.contains('\\'))
        return value.toByteArray();
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\') {
            out.append(c);
            continue;
        }
        if (++i == value.size())
            break;
        switch (value[i]) {
        case 'n':
        case 'N':
            out.append('\n');
            break;
        case 't':
        case 'T':
            out.append('\t');
            break;
        case ',':
        case ';':
        case '"':
        case '\\':
            out.append(value[i]);
            break;
        case 'r':
        case 'R':
        case 'b':
        case 'B':
        case 'f':
        case 'F':
            return std::nullopt; // control characters no calendar text needs
        default:
            out.append(' ');
            break;
        }
    }
    return out;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.front())))
        text = text.sliced(1);
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.chop(1);
    return text;
}

struct Parameters {
    QByteArrayView tzid;
    QByteArrayView valueType;
    bool others = false; // any parameter but TZID and VALUE
};

// The parameters between a property's name and its value, when each is a plain NAME=value.
std::optional<Parameters> parametersOf(QByteArrayView text)
{
    Parameters parameters;
    bool first = true;
    while (!text.isEmpty()) {
        // text starts with ';'
        qsizetype end = text.indexOf(';', 1);
        if (end < 0)
            end = text.size();
        const QByteArrayView parameter = text.sliced(1, end - 1);
        text = text.sliced(end);
        const qsizetype equals = parameter.indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        const QByteArrayView name = parameter.first(equals);
        const QByteArrayView value = parameter.sliced(equals + 1);
        if (value.isEmpty() || name.size() >= 70 || value.size() >= 70
            || !std::all_of(name.begin(), name.end(), isNameChar) || value.front() == ' '
            || value.back() == ' ')
            return std::nullopt;
        for (const char c : value) {
            if (c < ' ' || uchar(c) >= 0x7f || c == '"' || c == ':' || c == ',' || c == '\\' || c == '^'
                || c == '=')
                return std::nullopt;
        }
        if (name.compare(QByteArrayView("TZID"), Qt::CaseInsensitive) == 0) {
            // libical reads a TZID that is not the first parameter its own way.
            if (!first || !parameters.tzid.isEmpty())
                return std::nullopt;
            parameters.tzid = value;
        } else if (name.compare(QByteArrayView("VALUE"), Qt::CaseInsensitive) == 0) {
            if (!parameters.valueType.isEmpty())
                return std::nullopt;
            parameters.valueType = value;
        } else {
            parameters.others = true;
        }
        first = false;
    }
    return parameters;
}

class Reader {
public:
    Reader(const QHash<QByteArray, icaltimezone*>& zones, QHash<QByteArray, icaltimezone*>& resolved)
        : m_zones(zones)
        , m_resolved(resolved)
    {
    }

    // One property of the VEVENT itself; false when it is not read exactly as libical would.
    bool read(Kind kind, QByteArrayView parametersText, QByteArrayView rawValue)
    {
        const std::optional<Parameters> parameters = parametersOf(parametersText);
        if (!parameters)
            return false;
        const QByteArrayView value = trimmed(rawValue);
        if (value.isEmpty())
            return false;
        if (isTime(kind))
            return readTimes(kind, *parameters, value);
        if (isText(kind)) {
            if (!parameters->tzid.isEmpty() || !parameters->valueType.isEmpty())
                return false;
            return readText(kind, value);
        }
        if (!parameters->tzid.isEmpty() || !parameters->valueType.isEmpty() || parameters->others)
            return false;
        switch (kind) {
        case Kind::Status:
            return readStatus(value);
        case Kind::Duration: {
            const QByteArray text = value.toByteArray();
            const icaldurationtype duration = icaldurationtype_from_string(text.constData());
            if (icaldurationtype_is_bad_duration(duration))
                return false;
            if (!m_event.duration)
                m_event.duration = duration;
            return true;
        }
        case Kind::Rule: {
            if (value.indexOf("FREQ") != value.lastIndexOf("FREQ"))
                return false;
            const QByteArray text = value.toByteArray();
            icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
            if (rule.freq == ICAL_NO_RECURRENCE)
                return false;
            const char* normal = icalrecurrencetype_as_string(&rule);
            if (!normal)
                return false;
            m_event.rules.emplace_back(normal);
            return true;
        }
        default:
            return false;
        }
    }

    ics::Event take() { return std::move(m_event); }

private:
    bool readText(Kind kind, QByteArrayView value)
    {
        if (kind == Kind::Url) {
            if (!m_event.texts.url)
                m_event.texts.url = QString::fromUtf8(value);
            return true;
        }
        const std::optional<QByteArray> text = unescaped(value);
        if (!text)
            return false;
        std::optional<QString>* field = kind == Kind::Summary ? &m_event.texts.title
            : kind == Kind::Description                       ? &m_event.texts.notes
            : kind == Kind::Location                          ? &m_event.texts.location
                                                              : nullptr;
        if (field) {
            if (!*field)
                *field = QString::fromUtf8(*text);
        } else if (m_event.uid.isEmpty()) {
            m_event.uid = *text;
        }
        return true;
    }

    bool readStatus(QByteArrayView value)
    {
        static const char* const kKnown[] = { "TENTATIVE", "CONFIRMED", "CANCELLED", "NEEDS-ACTION",
            "COMPLETED", "IN-PROCESS", "DRAFT", "FINAL" };
        for (const char* known : kKnown) {
            if (value.compare(QByteArrayView(known), Qt::CaseInsensitive) == 0) {
                m_event.cancelled = qstricmp(known, "CANCELLED") == 0;
                return true;
            }
        }
        return false;
    }

    bool readTimes(Kind kind, const Parameters& parameters, QByteArrayView value)
    {
        if (parameters.others)
            return false;
        const bool list = kind == Kind::Date || kind == Kind::Exception;
        if (!list && value.contains(','))
            return false;
        const bool dateType = parameters.valueType.compare(QByteArrayView("DATE"), Qt::CaseInsensitive) == 0;
        if (!parameters.valueType.isEmpty() && !dateType
            && parameters.valueType.compare(QByteArrayView("DATE-TIME"), Qt::CaseInsensitive) != 0)
            return false;
        icaltimezone* zone = nullptr;
        if (!parameters.tzid.isEmpty()) {
            // Looking a zone up by name is dear, and one file names the same few over and over.
            const QByteArray tzid = parameters.tzid.toByteArray();
            auto it = m_resolved.constFind(tzid);
            if (it == m_resolved.cend())
                it = m_resolved.insert(tzid, zoneNamed(m_zones, tzid.constData()));
            zone = *it;
        }
        for (qsizetype from = 0; from <= value.size();) {
            qsizetype comma = value.indexOf(',', from);
            if (comma < 0)
                comma = value.size();
            const QByteArrayView item = value.sliced(from, comma - from);
            from = comma + 1;
            if (!isTimeText(item) || (!parameters.valueType.isEmpty() && dateType != (item.size() == 8)))
                return false;
            const icaltimetype parsed = timeFromDigits(item);
            if (icaltime_is_null_time(parsed))
                return false;
            Time time;
            time.wall = parsed;
            if (!parsed.is_date) {
                if (item.size() == 16)
                    time.kind = ZoneKind::Utc;
                else if (zone) {
                    time.kind = ZoneKind::Zoned;
                    time.zone = zone;
                }
            }
            switch (kind) {
            case Kind::Start:
                if (m_event.start.isNull())
                    m_event.start = time;
                break;
            case Kind::End:
                if (m_event.end.isNull())
                    m_event.end = time;
                break;
            case Kind::RecurrenceId:
                m_event.recurrenceId = time;
                break;
            case Kind::Date:
                if (usable(time.wall)) {
                    ics::RecurrenceDate date;
                    date.start = time;
                    m_event.dates.push_back(date);
                }
                break;
            default:
                if (usable(time.wall))
                    m_event.exceptions.push_back(time);
                break;
            }
        }
        return true;
    }

    const QHash<QByteArray, icaltimezone*>& m_zones;
    QHash<QByteArray, icaltimezone*>& m_resolved; // TZIDs looked up already, with their zones
    ics::Event m_event;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace quick

// The digest of a VEVENT's text (from its BEGIN line to its END line), or nothing when the quick
// reader leaves it to libical.
std::optional<ics::Event> quickDigestOf(QByteArrayView text, const QHash<QByteArray, icaltimezone*>& zones,
    QHash<QByteArray, icaltimezone*>& resolvedZones)
{
    bool ascii = true;
    for (const char c : text) {
        const uchar u = uchar(c);
        if (u >= 0x80)
            ascii = false;
        else if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f)
            return std::nullopt;
    }
    if (!ascii && !text.isValidUtf8())
        return std::nullopt;
    quick::Reader reader(zones, resolvedZones);
    int depth = 0;
    bool ended = false;
    QByteArray unfolded;
    const qsizetype size = text.size();
    // One physical line without its line ending; nothing when a CR stands anywhere else.
    const auto physicalLine = [&](qsizetype& pos) -> std::optional<QByteArrayView> {
        qsizetype eol = text.indexOf('\n', pos);
        if (eol < 0)
            eol = size;
        QByteArrayView line = text.sliced(pos, eol - pos);
        pos = eol + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return std::nullopt;
        return line;
    };
    for (qsizetype pos = 0; pos < size;) {
        std::optional<QByteArrayView> physical = physicalLine(pos);
        if (!physical || physical->isEmpty() || quick::isBlank(physical->front()) || ended)
            return std::nullopt;
        QByteArrayView line = *physical;
        bool folded = false;
        if (pos < size && quick::isBlank(text[pos])) {
            unfolded = line.toByteArray();
            while (pos < size && quick::isBlank(text[pos])) {
                const std::optional<QByteArrayView> continuation = physicalLine(pos);
                if (!continuation)
                    return std::nullopt;
                unfolded.append(continuation->sliced(1));
            }
            line = unfolded;
            folded = true;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        qsizetype nameEnd = 0;
        while (nameEnd < colon && line[nameEnd] != ';')
            ++nameEnd;
        const QByteArrayView name = line.first(nameEnd);
        if (name.isEmpty() || !std::all_of(name.begin(), name.end(), quick::isNameChar))
            return std::nullopt;
        const bool begin = name.compare(QByteArrayView("BEGIN"), Qt::CaseInsensitive) == 0;
        if (begin || name.compare(QByteArrayView("END"), Qt::CaseInsensitive) == 0) {
            // The outline found components by these lines as written; libical reads them unfolded.
            if (folded || nameEnd != colon || name != (begin ? "BEGIN" : "END"))
                return std::nullopt;
            if (begin) {
                if (depth == 0 && line != "BEGIN:VEVENT")
                    return std::nullopt;
                ++depth;
            } else if (--depth == 0) {
                ended = true;
            }
            continue;
        }
        if (depth != 1)
            continue; // a property of an alarm or another inner component
        const quick::Kind kind = quick::kindOf(name);
        if (kind == quick::Kind::Other)
            continue;
        if (!reader.read(kind, line.sliced(nameEnd, colon - nameEnd), line.sliced(colon + 1)))
            return std::nullopt;
    }
    if (!ended)
        return std::nullopt;
    return reader.take();
}

// How long each instance of an event lasts. A length given by DTEND is the same exact length for
// every instance; one given by DURATION adds its days and weeks on the wall clock and its hours,
// minutes and seconds exactly (RFC 5545, 3.3.6 and 3.8.5.3).
struct Length {
    enum class Mode { Instant, Days, Exact, Nominal } mode = Mode::Instant;
    qint64 days = 0;
    qint64 seconds = 0;

    static Length ofDuration(const icaldurationtype& duration)
    {
        Length length;
        if (duration.is_neg)
            return length;
        length.mode = Mode::Nominal;
        length.days = qint64(duration.weeks) * 7 + duration.days;
        length.seconds = qint64(duration.hours) * 3600 + qint64(duration.minutes) * 60 + duration.seconds;
        return length;
    }

    static Length ofEvent(const ics::Event& event)
    {
        Length length;
        if (event.start.wall.is_date) {
            length.mode = Mode::Days;
            length.days = 1;
            if (!event.end.isNull() && usable(event.end.wall))
                length.days = std::max<qint64>(
                    1, (wallSeconds(event.end.wall) - wallSeconds(event.start.wall)) / kDay);
            else if (event.duration)
                length.days = std::max<qint64>(1, qint64(event.duration->weeks) * 7 + event.duration->days);
            return length;
        }
        if (!event.end.isNull()) {
            const auto start = instantOf(event.start);
            const auto end = instantOf(event.end);
            length.mode = Mode::Exact;
            length.seconds = start && end ? std::max<qint64>(0, *end - *start) : 0;
            return length;
        }
        if (event.duration)
            return ofDuration(*event.duration);
        return length;
    }

    // The end of an instance starting at the wall-clock reading `start` of `time`'s zone.
    qint64 endOf(const Time& time, qint64 start) const
    {
        switch (mode) {
        case Mode::Instant:
            return start;
        case Mode::Exact:
            return start + seconds;
        case Mode::Days: {
            const icaltimetype last = wallFromSeconds(wallSeconds(time.wall) + days * kDay, true);
            return std::max(start, instantOf(last, ZoneKind::Floating, nullptr));
        }
        case Mode::Nominal:
            break;
        }
        qint64 end = start;
        if (days != 0)
            end = instantOf(wallFromSeconds(wallSeconds(time.wall) + days * kDay, time.wall.is_date),
                time.kind, time.zone);
        return std::max(start, end + seconds);
    }

    // An upper bound of the length in seconds, to start a long series just before a window.
    qint64 bound() const { return days * (kDay + 3600) + seconds; }
};

bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    if (end <= start)
        return start >= from && start < to;
    return start < to && end > from;
}

// A daily or weekly rule with no BY parts, walked from its start: every reading is the start moved
// on by whole days, which libical's iterator also gives, at a hundredth of its cost (it keeps a
// calendar of its own for every rule). Any other rule is left to the iterator.
class SimpleRule {
public:
    static std::optional<SimpleRule> of(const icalrecurrencetype& rule, const icaltimetype& start)
    {
        if ((rule.freq != ICAL_DAILY_RECURRENCE && rule.freq != ICAL_WEEKLY_RECURRENCE) || rule.interval < 1
            || (rule.rscale && *rule.rscale) || !usable(start))
            return std::nullopt;
        const short* lists[] = { rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
            rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos };
        for (const short* list : lists) {
            if (list[0] != ICAL_RECURRENCE_ARRAY_MAX)
                return std::nullopt;
        }
        SimpleRule simple;
        simple.m_first = wallSeconds(start);
        simple.m_step = qint64(rule.interval) * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1) * kDay;
        simple.m_remaining = rule.count > 0 ? rule.count : -1;
        simple.m_isDate = start.is_date;
        return simple;
    }

    // The next reading, or a null time after the last.
    icaltimetype next()
    {
        if (m_remaining == 0)
            return icaltime_null_time();
        if (m_remaining > 0)
            --m_remaining;
        const icaltimetype reading = wallFromSeconds(m_first + m_given++ * m_step, m_isDate);
        return reading.year <= 9999 ? reading : icaltime_null_time();
    }

private:
    qint64 m_first = 0;
    qint64 m_step = kDay;
    qint64 m_given = 0;
    int m_remaining = -1; // readings left under COUNT; -1: no count
    bool m_isDate = false;
};

// The parts of a rule finer than a day that only narrow down which instances of its frequency
// count (RFC 5545, 3.3.10: every BY part of an hourly rule but BYMINUTE and BYSECOND, and so on).
// libical's iterator searches for the next instance passing them without any bound, so that a
// rule they never let through keeps it busy for centuries of seconds. They are therefore taken
// out of the rule the iterator walks and applied here to each instance it gives, every instance
// counting against the rule's budget.
class Limits {
public:
    // Nothing when the rule cannot be walked that way: a BYSETPOS or BYWEEKNO (which would have
    // to see the instances the limits refuse) or a calendar scale other than the Gregorian.
    static std::optional<Limits> takeFrom(icalrecurrencetype& rule)
    {
        Limits limits;
        const bool hourly = rule.freq == ICAL_HOURLY_RECURRENCE;
        const bool minutely = rule.freq == ICAL_MINUTELY_RECURRENCE;
        if (!hourly && !minutely && rule.freq != ICAL_SECONDLY_RECURRENCE)
            return limits;
        short* taken[] = { rule.by_month, rule.by_month_day, rule.by_year_day, rule.by_day, rule.by_hour,
            hourly ? nullptr : rule.by_minute, hourly || minutely ? nullptr : rule.by_second };
        std::vector<short>* kept[] = { &limits.m_months, &limits.m_monthDays, &limits.m_yearDays,
            &limits.m_weekDays, &limits.m_hours, &limits.m_minutes, &limits.m_seconds };
        for (size_t i = 0; i < std::size(taken); ++i) {
            if (!taken[i])
                continue;
            for (short* value = taken[i]; *value != ICAL_RECURRENCE_ARRAY_MAX; ++value)
                kept[i]->push_back(*value);
            taken[i][0] = ICAL_RECURRENCE_ARRAY_MAX;
            limits.m_any = limits.m_any || !kept[i]->empty();
        }
        if (!limits.m_any)
            return limits;
        if (rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX
            || (rule.rscale && *rule.rscale))
            return std::nullopt;
        for (short& day : limits.m_weekDays) {
            if (icalrecurrencetype_day_position(day) != 0)
                return std::nullopt; // a numbered weekday only has a meaning in a month or a year
            day = short(icalrecurrencetype_day_day_of_week(day));
        }
        return limits;
    }

    bool passes(const icaltimetype& t) const
    {
        if (!m_any)
            return true;
        const auto within = [](const std::vector<short>& list, int value) {
            return list.empty() || std::find(list.begin(), list.end(), short(value)) != list.end();
        };
        // Negative days count back from the end of the month or year, -1 being the last.
        const auto withinCounted = [](const std::vector<short>& list, int value, int count) {
            if (list.empty())
                return true;
            return std::any_of(list.begin(), list.end(),
                [&](short day) { return day == value || (day < 0 && count + 1 + day == value); });
        };
        return within(m_months, t.month) && within(m_hours, t.hour) && within(m_minutes, t.minute)
            && within(m_seconds, t.second) && within(m_weekDays, icaltime_day_of_week(t))
            && withinCounted(m_monthDays, t.day, icaltime_days_in_month(t.month, t.year))
            && withinCounted(m_yearDays, icaltime_day_of_year(t), icaltime_days_in_year(t.year));
    }

private:
    bool m_any = false;
    std::vector<short> m_months, m_monthDays, m_yearDays, m_weekDays, m_hours, m_minutes, m_seconds;
};

// The occurrences of one file's events in one window, within the per-file budgets.
class Expander {
public:
    Expander(qint64 from, qint64 to, int maximumOccurrences, std::vector<EventOccurrence>& out,
        bool simpleRules = true)
        : m_from(from)
        , m_to(to)
        , m_maximumOccurrences(maximumOccurrences)
        , m_out(out)
        , m_simpleRules(simpleRules)
    {
        m_clock.start();
    }

    bool overBudget() const { return m_overBudget; }

    void expandSingle(const ics::Event& event)
    {
        const std::optional<qint64> start = instantOf(event.start);
        if (!start)
            return;
        output(event, *start, Length::ofEvent(event).endOf(event.start, *start), event.start.wall.is_date);
    }

    void expandSeries(const ics::Event& event, const QSet<qint64>& overridden)
    {
        const std::optional<qint64> first = instantOf(event.start);
        if (!first)
            return;
        const Length length = Length::ofEvent(event);
        QSet<qint64> excludedInstants;
        QSet<qint64> excludedDays;
        for (const Time& exception : event.exceptions) {
            if (exception.wall.is_date)
                excludedDays.insert(wallSeconds(exception.wall) / kDay);
            else if (const auto instant = instantOf(exception))
                excludedInstants.insert(*instant);
        }
        QSet<qint64> seen;
        const auto consider = [&](const Time& time, qint64 start, qint64 end) {
            if (seen.contains(start))
                return;
            seen.insert(start);
            if (excludedInstants.contains(start) || overridden.contains(start))
                return;
            if (!excludedDays.isEmpty() && excludedDays.contains(wallSeconds(time.wall) / kDay))
                return;
            output(event, start, end, time.wall.is_date);
        };

        // The first instance is DTSTART itself, whether or not the rule would produce it.
        consider(event.start, *first, length.endOf(event.start, *first));
        if (event.walks.size() != event.rules.size())
            event.walks.resize(event.rules.size());
        for (size_t index = 0; index < event.rules.size(); ++index) {
            if (m_overBudget)
                return;
            expandRule(event, index, *first, length, consider);
        }
        for (const ics::RecurrenceDate& date : event.dates) {
            const std::optional<qint64> start = instantOf(date.start);
            if (!start)
                continue;
            qint64 end = *start;
            if (!date.end.isNull()) {
                end = std::max(*start, instantOf(date.end).value_or(*start));
            } else if (date.duration) {
                end = Length::ofDuration(*date.duration).endOf(date.start, *start);
            } else if (bool(date.start.wall.is_date) != bool(event.start.wall.is_date)) {
                // The series' length does not carry over between dates and times of day.
                end = date.start.wall.is_date ? Length { Length::Mode::Days, 1, 0 }.endOf(date.start, *start)
                                              : *start;
            } else {
                end = length.endOf(date.start, *start);
            }
            consider(date.start, *start, end);
        }
    }

private:
    template <typename Consider>
    void expandRule(
        const ics::Event& event, size_t index, qint64 first, const Length& length, const Consider& consider)
    {
        icalrecurrencetype rule = icalrecurrencetype_from_string(event.rules[index].constData());
        if (rule.freq == ICAL_NO_RECURRENCE)
            return;
        const std::optional<Limits> limits = Limits::takeFrom(rule);
        if (!limits) {
            m_overBudget = true;
            return;
        }
        // UNTIL is compared as an instant here: libical would compare it with the wall clock.
        const icaltimetype until = rule.until;
        rule.until = icaltime_null_time();
        std::optional<qint64> untilInstant;
        if (usable(until) && !until.is_date) {
            Time untilTime;
            untilTime.wall = until;
            untilTime.wall.zone = nullptr;
            untilTime.kind = icaltime_is_utc(until) ? ZoneKind::Utc : event.start.kind;
            untilTime.zone = untilTime.kind == ZoneKind::Zoned ? event.start.zone : nullptr;
            untilInstant = instantOf(untilTime);
        }
        const qint64 untilDay = usable(until) && until.is_date ? wallSeconds(until) / kDay : -1;
        if (!usable(until) && rule.count == 0 && !icaltime_is_null_time(until))
            return; // an UNTIL that cannot be read would make an endless series

        // The rule is walked on the series' own wall clock and each reading made an instant.
        // A series that began long ago is moved on to just before the window, or the instance cap
        // would end it before it got there. A counted series must be walked from its start.
        const qint64 lead = length.bound() + 2 * kDay;
        icaltimetype walkStart = icaltime_null_time();
        quint64 key = 0;
        if (rule.count == 0 && first < m_from - lead) {
            const qint64 skipTo = m_from - lead;
            walkStart = wallFromSeconds(
                skipTo + offsetAt(event.start.kind, event.start.zone, skipTo), event.start.wall.is_date);
            key = packWall(walkStart);
        }
        ics::RuleWalk& walk = event.walks[index];
        if (walk.valid && walk.key != key)
            forget(walk);
        const bool keep = !walk.uncacheable;
        icalrecur_iterator* iterator = nullptr;
        std::optional<SimpleRule> stepper;
        size_t live = 0; // the readings the live iterator has given
        // The reading at `position` of the walk: replayed, or read from a live iterator (made the
        // first time one is needed, and brought to `position` by walking the kept readings again).
        const auto readingAt = [&](size_t position) -> std::optional<icaltimetype> {
            if (walk.valid && position < walk.readings.size())
                return unpackWall(walk.readings[position]);
            if (walk.valid && walk.exhausted)
                return std::nullopt;
            if (!iterator && !stepper) {
                if (m_simpleRules && key == 0)
                    stepper = SimpleRule::of(rule, event.start.wall);
                if (!stepper) {
                    iterator = icalrecur_iterator_new(rule, event.start.wall);
                    if (!iterator)
                        return std::nullopt;
                    if (key != 0)
                        icalrecur_iterator_set_start(iterator, walkStart);
                }
            }
            for (;;) {
                const icaltimetype next = stepper ? stepper->next() : icalrecur_iterator_next(iterator);
                if (icaltime_is_null_time(next) || !usable(next)) {
                    if (keep && walk.valid && live == walk.readings.size())
                        walk.exhausted = true;
                    return std::nullopt;
                }
                if (live++ < position)
                    continue;
                if (keep && walk.valid && position == walk.readings.size())
                    remember(walk, next);
                return next;
            }
        };
        if (keep && !walk.valid) {
            walk.valid = true;
            walk.key = key;
        }
        Time time = event.start;
        int refused = 0;
        for (size_t position = 0, instances = 0; instances < size_t(IcsDocument::kMaximumInstancesPerRule);
             ++position) {
            if (++m_looked > IcsDocument::kMaximumInstancesPerFile
                || m_clock.hasExpired(IcsDocument::kMaximumExpansionMilliseconds)) {
                m_overBudget = true;
                break;
            }
            const std::optional<icaltimetype> next = readingAt(position);
            if (!next)
                break;
            time.wall = *next;
            time.wall.zone = nullptr;
            if (untilDay >= 0 && wallSeconds(*next) / kDay > untilDay)
                break;
            const qint64 start = instantOf(time.wall, time.kind, time.zone);
            if (untilInstant && start > *untilInstant)
                break;
            if (start >= m_to)
                break;
            if (!limits->passes(*next)) {
                if (++refused > IcsDocument::kMaximumRefusedPerRule) {
                    m_overBudget = true;
                    break;
                }
                continue;
            }
            ++instances;
            const qint64 end = length.endOf(time, start);
            if (end < m_from)
                continue;
            consider(time, start, end);
            if (m_overBudget)
                break;
        }
        if (iterator)
            icalrecur_iterator_free(iterator);
    }

    static void forget(ics::RuleWalk& walk)
    {
        g_keptReadings -= qint64(walk.readings.size());
        walk.readings = {};
        walk.valid = false;
        walk.exhausted = false;
    }

    static void remember(ics::RuleWalk& walk, const icaltimetype& reading)
    {
        if (walk.readings.size() >= kMaximumKeptReadingsPerRule || g_keptReadings >= kMaximumKeptReadings) {
            walk.uncacheable = walk.readings.size() >= kMaximumKeptReadingsPerRule;
            forget(walk);
            return;
        }
        ++g_keptReadings;
        walk.readings.push_back(packWall(reading));
    }

    void output(const ics::Event& event, qint64 start, qint64 end, bool allDay)
    {
        if (!overlaps(start, end, m_from, m_to))
            return;
        if (int(m_out.size()) >= m_maximumOccurrences) {
            m_overBudget = true;
            return;
        }
        EventOccurrence occurrence = event.texts;
        occurrence.start = Date(double(start));
        occurrence.end = Date(double(end));
        occurrence.allDay = allDay;
        m_out.push_back(std::move(occurrence));
    }

    qint64 m_from;
    qint64 m_to;
    int m_maximumOccurrences;
    std::vector<EventOccurrence>& m_out;
    bool m_simpleRules; // false: every rule through libical's iterator
    QElapsedTimer m_clock;
    qint64 m_looked = 0;
    bool m_overBudget = false;
};

bool startsWithWord(const char* line, qsizetype length, const char* word)
{
    const qsizetype n = qsizetype(qstrlen(word));
    return length >= n && qstrnicmp(line, word, n) == 0;
}

// The top-level components of the VCALENDARs in a file, as byte ranges, and the calendar's own
// property lines. A component cut off by the end of the file is left out.
struct Outline {
    bool hasCalendar = false;
    QByteArray calendarProperties;
    std::vector<std::pair<qsizetype, qsizetype>> timezones;
    std::vector<std::pair<qsizetype, qsizetype>> events;
};

Outline outlineOf(const QByteArray& bytes, qsizetype from)
{
    Outline outline;
    int depth = 0; // 0 outside a VCALENDAR, 1 in it, more inside one of its components
    qsizetype componentStart = 0;
    enum class Kind { Other, Timezone, Event } kind = Kind::Other;
    bool inCalendarProperty = false;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype pos = from; pos < size;) {
        qsizetype eol = bytes.indexOf('\n', pos);
        if (eol < 0)
            eol = size;
        qsizetype length = eol - pos;
        if (length > 0 && data[pos + length - 1] == '\r')
            --length;
        const char* line = data + pos;
        const bool continuation = length > 0 && (line[0] == ' ' || line[0] == '\t');
        if (continuation) {
            if (inCalendarProperty)
                outline.calendarProperties.append(line, length).append("\r\n");
        } else if (startsWithWord(line, length, "BEGIN:")) {
            inCalendarProperty = false;
            const QByteArray name = QByteArray(line + 6, length - 6).trimmed().toUpper();
            if (depth == 0) {
                if (name == "VCALENDAR") {
                    depth = 1;
                    outline.hasCalendar = true;
                }
            } else {
                if (depth == 1) {
                    componentStart = pos;
                    kind = name == "VEVENT"   ? Kind::Event
                        : name == "VTIMEZONE" ? Kind::Timezone
                                              : Kind::Other;
                }
                ++depth;
            }
        } else if (startsWithWord(line, length, "END:")) {
            inCalendarProperty = false;
            if (depth == 1) {
                depth = 0;
            } else if (depth > 1 && --depth == 1) {
                const std::pair<qsizetype, qsizetype> range(componentStart, std::min(eol + 1, size));
                if (kind == Kind::Event)
                    outline.events.push_back(range);
                else if (kind == Kind::Timezone)
                    outline.timezones.push_back(range);
            }
        } else {
            inCalendarProperty = depth == 1;
            if (inCalendarProperty)
                outline.calendarProperties.append(line, length).append("\r\n");
        }
        pos = eol + 1;
    }
    return outline;
}

icalcomponent* parse(const QByteArray& bytes, std::pair<qsizetype, qsizetype> range)
{
    const QByteArray text = bytes.mid(range.first, range.second - range.first);
    return icalparser_parse_string(text.constData());
}

// Whether a property line (not a folded continuation) carries one of the names, in any case. Most
// files name neither their calendar nor its colour, and parsing their header would cost as much
// as parsing one of their events.
bool namesAnyOf(const QByteArray& lines, std::initializer_list<const char*> names)
{
    for (qsizetype pos = 0; pos < lines.size();) {
        qsizetype eol = lines.indexOf('\n', pos);
        if (eol < 0)
            eol = lines.size();
        const QByteArrayView line(lines.constData() + pos, eol - pos);
        pos = eol + 1;
        if (line.isEmpty() || line.front() == ' ' || line.front() == '\t')
            continue;
        qsizetype end = 0;
        while (end < line.size() && line[end] != ';' && line[end] != ':')
            ++end;
        for (const char* name : names) {
            if (line.first(end).compare(QByteArrayView(name), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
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

} // namespace

IcsDocument::IcsDocument() = default;

int IcsDocument::eventCount() const
{
    return int(m_events.size());
}

IcsDocument::~IcsDocument()
{
    for (const ics::Event& event : m_events) {
        for (const ics::RuleWalk& walk : event.walks)
            g_keptReadings -= qint64(walk.readings.size());
    }
}

std::unique_ptr<IcsDocument> IcsDocument::fromBytes(const QByteArray& bytes)
{
    return read(bytes, true);
}

std::unique_ptr<IcsDocument> IcsDocument::fromBytesThroughLibical(const QByteArray& bytes)
{
    std::unique_ptr<IcsDocument> document = read(bytes, false);
    if (document)
        document->m_libicalOnly = true;
    return document;
}

std::unique_ptr<IcsDocument> IcsDocument::read(const QByteArray& bytes, bool quickly)
{
    initialiseLibrary();
    if (bytes.isEmpty() || bytes.contains('\0'))
        return nullptr;
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const Outline outline = outlineOf(bytes, start);
    if (!outline.hasCalendar)
        return nullptr;
    std::unique_ptr<IcsDocument> document(new IcsDocument);

    if (namesAnyOf(
            outline.calendarProperties, { "X-WR-CALNAME", "NAME", "COLOR", "X-APPLE-CALENDAR-COLOR" })) {
        const QByteArray text = "BEGIN:VCALENDAR\r\n" + outline.calendarProperties + "END:VCALENDAR\r\n";
        if (icalcomponent* calendar = icalparser_parse_string(text.constData())) {
            document->m_calendarName = propertyText(calendar, ICAL_X_PROPERTY, "X-WR-CALNAME");
            if (document->m_calendarName.isEmpty())
                document->m_calendarName = propertyText(calendar, ICAL_NAME_PROPERTY, nullptr);
            document->m_colorText = propertyText(calendar, ICAL_COLOR_PROPERTY, nullptr);
            if (document->m_colorText.isEmpty())
                document->m_colorText = propertyText(calendar, ICAL_X_PROPERTY, "X-APPLE-CALENDAR-COLOR");
            icalcomponent_free(calendar);
        }
    }
    // Zones first: a VTIMEZONE may follow the events that use it.
    for (const auto& range : outline.timezones) {
        std::shared_ptr<const ics::SharedZone> zone
            = ics::SharedZone::of(QByteArrayView(bytes.constData() + range.first, range.second - range.first));
        if (!zone || document->m_zones.contains(zone->name))
            continue;
        document->m_zones.insert(zone->name, zone->zone);
        document->m_ownZones.push_back(std::move(zone));
    }
    document->m_events.reserve(outline.events.size());
    QHash<QByteArray, icaltimezone*> resolvedZones;
    for (const auto& range : outline.events) {
        if (quickly) {
            const QByteArrayView text(bytes.constData() + range.first, range.second - range.first);
            if (std::optional<ics::Event> event = quickDigestOf(text, document->m_zones, resolvedZones)) {
                if (usable(event->start.wall)) {
                    document->m_events.push_back(std::move(*event));
                    ++document->m_eventsReadQuickly;
                }
                continue;
            }
        }
        icalcomponent* component = parse(bytes, range);
        if (!component)
            continue;
        if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) {
            ics::Event event = digestOf(component, document->m_zones);
            if (usable(event.start.wall))
                document->m_events.push_back(std::move(event));
        }
        icalcomponent_free(component);
    }
    return document;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maximumSize)
{
    // A FIFO or a device in a calendar folder must not hang or flood the reader.
    RegularFile::Read read = RegularFile::read(path, maximumSize);
    return read.ok() ? std::optional<QByteArray>(std::move(read.bytes)) : std::nullopt;
}

std::unique_ptr<IcsDocument> IcsDocument::fromFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaximumFileSize);
    return bytes ? fromBytes(*bytes) : nullptr;
}

bool IcsDocument::appendOccurrences(
    Date from, Date to, std::vector<EventOccurrence>& out, int maximumOccurrences) const
{
    const qint64 windowStart = qint64(std::floor(from.secondsSince1970));
    const qint64 windowEnd = qint64(std::ceil(to.secondsSince1970));
    if (!(windowEnd > windowStart))
        return true;
    // The kept rule walks are shared by every query of this document.
    const std::lock_guard lock(m_walksMutex);
    std::vector<EventOccurrence> found;
    Expander expander(windowStart, windowEnd, maximumOccurrences, found, !m_libicalOnly);
    // Overrides stand in for the instance of their series (by UID) that their RECURRENCE-ID names;
    // a cancelled one removes it.
    QHash<QByteArray, QSet<qint64>> overridden;
    for (const ics::Event& event : m_events) {
        if (event.recurrenceId.isNull())
            continue;
        if (const std::optional<qint64> instant = instantOf(event.recurrenceId))
            overridden[event.uid].insert(*instant);
        if (!event.cancelled)
            expander.expandSingle(event);
    }
    const QSet<qint64> none;
    for (const ics::Event& event : m_events) {
        if (expander.overBudget())
            break;
        if (!event.recurrenceId.isNull() || event.cancelled)
            continue;
        if (event.isRecurring()) {
            const auto it = overridden.constFind(event.uid);
            expander.expandSeries(event, it == overridden.cend() ? none : *it);
        } else {
            expander.expandSingle(event);
        }
    }
    if (expander.overBudget())
        return false;
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

} // namespace platform
