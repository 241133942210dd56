#include "platform/events/IcsDigest.h"

#include <QTimeZone>
#include <algorithm>
#include <mutex>
#include <time.h>

// Wall-clock readings as instants, and the zones a TZID names.

namespace platform::ics {

namespace {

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

} // namespace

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

} // namespace platform::ics
