/*
 * Turns compiled TZif files and POSIX rule strings into an ICU zone that computes its own offsets.
 * The parsers build a ZoneRules: a table of change instants and periods, with an optional POSIX
 * footer that takes over after the table. Copies of a zone share one ZoneRulesSlot, so replacing
 * its rules reaches them all, and the slot keeps earlier rules alive for readers still using them.
 * Queries convert ICU's milliseconds to whole seconds, search the table or footer, and convert
 * back. ICU rule objects are built once per ZoneRules, when first asked for.
 */
#include "platform/time/TzifZone.h"

#include <unicode/calendar.h>
#include <unicode/dtrule.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>
#include <unicode/ucal.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::tzif {

namespace {

constexpr int64_t kDay = 86400;
constexpr int kMaxTzifFileSize = 1 << 20;
// Instants up to this size leave plenty of room in 64 bits for the days and offsets added to them
// during searches.
constexpr int64_t kTimeLimit = int64_t(1) << 60;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t year, int month, int day)
{
    // January and February count as the end of the year before. That puts the leap day last, so
    // the month formula below needs no leap-year case.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1
    // and year 399 of that era.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // Days since March 1: March 1 gives 0, and January 1, as month index 10, gives 1532 / 5 = 306.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 1970-01-01 the era is 4 and the day in it
    // 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Inverts daysFromCivil but keeps only the year. Day -1 becomes 719467: era 4, year 369 of the
// era, month 12, hence 1969.
int64_t yearOfDays(int64_t days)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections take out the leap days passed so far, so that dividing by 365 does not run a
    // year ahead near the end of a cycle.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their year back here.
    return yoe + era * 400 + (month <= 2);
}

// Rounds down where C++ rounds toward zero. The second before 1970 lies on day -1, while -1 /
// 86400 alone would give day 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool isLeap(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Readers of the POSIX rule grammar; each consumes what it reads from the front of `text`.
bool readName(std::string_view& text, std::string& name)
{
    // The quoted form allows digits and signs: "<+0330>" gives the name "+0330", and reading goes
    // on after the bracket. Empty brackets are refused.
    if (!text.empty() && text.front() == '<') {
        const auto end = text.find('>');
        if (end == std::string_view::npos || end < 2)
            return false;
        name = std::string(text.substr(1, end - 1));
        text.remove_prefix(end + 1);
        return true;
    }
    size_t n = 0;
    while (n < text.size() && ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= 'a' && text[n] <= 'z')))
        ++n;
    // An unquoted name needs at least three letters; nothing has been consumed when a shorter one
    // fails.
    if (n < 3)
        return false;
    name = std::string(text.substr(0, n));
    text.remove_prefix(n);
    return true;
}

// Stops after maxDigits and leaves further digits in the text, which bounds the value and makes
// the caller's check for the next separator fail on a number that is too long. Fails when there is
// no digit at all.
bool readNumber(std::string_view& text, int& value, int maxDigits)
{
    int digits = 0;
    value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < maxDigits) {
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++digits;
    }
    return digits > 0;
}

// [+-]hh[:mm[:ss]] in seconds; hours up to 167 as version 3 allows.
bool readTime(std::string_view& text, int32_t& seconds)
{
    int sign = 1;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    int hours = 0;
    int minutes = 0;
    int secs = 0;
    if (!readNumber(text, hours, 3) || hours > 167)
        return false;
    if (!text.empty() && text.front() == ':') {
        text.remove_prefix(1);
        if (!readNumber(text, minutes, 2) || minutes > 59)
            return false;
        if (!text.empty() && text.front() == ':') {
            text.remove_prefix(1);
            if (!readNumber(text, secs, 2) || secs > 59)
                return false;
        }
    }
    // The sign covers the whole time, not just the hours: "-3:30" is -(10800 + 1800) = -12600.
    seconds = sign * (hours * 3600 + minutes * 60 + secs);
    return true;
}

// TZif numbers are big-endian. The final cast restores the sign, so four bytes of ff read as
// int32_t give -1. The caller must have checked that sizeof(T) bytes are there.
template <typename T> T readBig(const unsigned char* p)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = (value << 8) | p[i];
    return static_cast<T>(value);
}

} // namespace

// ---------------------------------------------------------------- POSIX rule

bool PosixRule::parseWhen(std::string_view& text, When& when)
{
    if (text.empty())
        return false;
    // Month, week and weekday: "M3.5.0/3" is the last Sunday of March at 10800 seconds. Week 5
    // means the last one, even in a month with four such weekdays.
    if (text.front() == 'M') {
        text.remove_prefix(1);
        when.kind = When::Kind::MonthWeekDay;
        if (!readNumber(text, when.month, 2) || when.month < 1 || when.month > 12 || text.empty()
            || text.front() != '.')
            return false;
        text.remove_prefix(1);
        if (!readNumber(text, when.week, 1) || when.week < 1 || when.week > 5 || text.empty()
            || text.front() != '.')
            return false;
        text.remove_prefix(1);
        if (!readNumber(text, when.weekday, 1) || when.weekday > 6)
            return false;
    } else if (text.front() == 'J') {
        // The J form counts from 1 and the bare number below from 0, which is why their lower
        // limits differ.
        text.remove_prefix(1);
        when.kind = When::Kind::Julian1;
        if (!readNumber(text, when.day, 3) || when.day < 1 || when.day > 365)
            return false;
    } else {
        when.kind = When::Kind::Julian0;
        if (!readNumber(text, when.day, 3) || when.day > 365)
            return false;
    }
    // Two o'clock holds when no "/time" follows. A given time may be negative or beyond 24 hours,
    // which moves the change to a neighbouring day.
    when.time = 7200;
    if (!text.empty() && text.front() == '/') {
        text.remove_prefix(1);
        if (!readTime(text, when.time))
            return false;
    }
    return true;
}

// Returns a new object for the caller to hand on; icuRules gives it to an AnnualTimeZoneRule,
// which takes ownership.
icu::DateTimeRule* PosixRule::icuDateTimeRule(bool start) const
{
    const When& when = start ? m_start : m_end;
    const int32_t millis = when.time * 1000;
    // ICU counts months from 0 and weekdays from 1 for Sunday, and writes the last week as -1.
    // "M10.5.0" becomes month 9, week -1, weekday 1.
    if (when.kind == When::Kind::MonthWeekDay)
        return new icu::DateTimeRule(when.month - 1, when.week == 5 ? -1 : when.week, when.weekday + 1,
            millis, icu::DateTimeRule::WALL_TIME);
    // Day numbers as in a year without February 29 (exact for the J form, the usual one).
    const int64_t days = daysFromCivil(2001, 1, 1) + when.day - (when.kind == When::Kind::Julian1 ? 1 : 0);
    // Walks the month starts of 2001 to the last one not after the day. J60 lies 59 days after
    // January 1, which is March 1: month 3 here, 2 for ICU.
    int month = 1;
    while (month < 12 && daysFromCivil(2001, month + 1, 1) <= days)
        ++month;
    const int dayOfMonth = static_cast<int>(days - daysFromCivil(2001, month, 1)) + 1;
    return new icu::DateTimeRule(month - 1, dayOfMonth, millis, icu::DateTimeRule::WALL_TIME);
}

// Reads the names, offsets and dates in order and accepts the text only if nothing is left over,
// so a caller gets a complete rule or none.
std::optional<PosixRule> PosixRule::parse(std::string_view text)
{
    PosixRule rule;
    int32_t west = 0;
    constexpr int32_t kMaxOffset = 25 * 3600; // offsets stay within a day; rule times may not
    if (!readName(text, rule.m_standard.name) || !readTime(text, west) || std::abs(west) > kMaxOffset)
        return std::nullopt;
    // POSIX counts offsets west of Greenwich as positive, the opposite of ICU: "CET-1" reads as
    // -3600 and is stored as 3600.
    rule.m_standard.raw = -west;
    if (text.empty()) {
        rule.m_daylight = rule.m_standard;
        return rule;
    }
    if (!readName(text, rule.m_daylight.name))
        return std::nullopt;
    // Without an offset of its own, daylight time is one hour ahead. "EST5EDT" has west 18000 and
    // dstWest 14400, so raw is -18000 and dst is 3600.
    int32_t dstWest = west - 3600;
    if (!text.empty() && text.front() != ',' && (!readTime(text, dstWest) || std::abs(dstWest) > kMaxOffset))
        return std::nullopt;
    rule.m_daylight.raw = rule.m_standard.raw;
    rule.m_daylight.dst = -dstWest - rule.m_standard.raw;
    if (rule.m_daylight.dst < 0) { // "negative" daylight saving (Ireland's winter), as in the tables
        // For "IST-1GMT0" the standard offset is 3600 and the second one 0, a difference of -3600.
        // The second period becomes raw 0 and dst 0, which keeps its total offset right.
        rule.m_daylight.raw = -dstWest;
        rule.m_daylight.dst = 0;
    }
    rule.m_hasDst = true;
    if (text.empty()) {
        // No rule given: the US rule, as the C library assumes.
        rule.m_start = { When::Kind::MonthWeekDay, 3, 2, 0, 0, 7200 };
        rule.m_end = { When::Kind::MonthWeekDay, 11, 1, 0, 0, 7200 };
        return rule;
    }
    if (text.front() != ',')
        return std::nullopt;
    text.remove_prefix(1);
    if (!parseWhen(text, rule.m_start) || text.empty() || text.front() != ',')
        return std::nullopt;
    text.remove_prefix(1);
    // Text after the second date makes the whole rule invalid.
    if (!parseWhen(text, rule.m_end) || !text.empty())
        return std::nullopt;
    return rule;
}

// The rule gives the time a wall clock shows just before the change, so the offset in force until
// then has to be subtracted. Callers pass the standard offset for the start and the daylight
// offset for the end.
int64_t PosixRule::instantIn(int year, const When& when, int32_t offsetBefore) const
{
    int64_t day = 0;
    switch (when.kind) {
    case When::Kind::Julian1: // 1 to 365, February 29 never counted
        // J60 is March 1 in each year: in 2024 that is January 1 plus 59 days, plus one for
        // February 29.
        day = daysFromCivil(year, 1, 1) + when.day - 1 + (isLeap(year) && when.day >= 60 ? 1 : 0);
        break;
    case When::Kind::Julian0: // 0 to 365, February 29 counted
        day = daysFromCivil(year, 1, 1) + when.day;
        break;
    case When::Kind::MonthWeekDay: {
        const int64_t first = daysFromCivil(year, when.month, 1);
        const int64_t next
            = when.month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, when.month + 1, 1);
        // The remainder of a negative day number is negative, so 7 is added before the weekday is
        // taken; 0 is Sunday.
        const int firstWeekday = static_cast<int>(((first % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
        // Goes to the first such weekday, then on by weeks. October 2024 begins on a Tuesday, so
        // for "M10.5.0" the first Sunday is the 6th and four weeks later is November 3; the loop
        // steps back to October 27.
        day = first + (when.weekday - firstWeekday + 7) % 7 + (when.week - 1) * 7;
        while (day >= next)
            day -= 7;
        break;
    }
    }
    // For 3:00 on that October day with 7200 in force before, the change falls at 1:00 GMT.
    return day * kDay + when.time - offsetBefore;
}

bool PosixRule::inDaylightSaving(int64_t seconds) const
{
    // The rule's dates belong to a local year, so the year is taken after adding the standard
    // offset; near New Year it can differ from the GMT year.
    const int year = static_cast<int>(yearOfDays(floorDiv(seconds + m_standard.raw, kDay)));
    const int64_t start = instantIn(year, m_start, m_standard.total());
    const int64_t end = instantIn(year, m_end, m_daylight.total());
    // South of the equator saving starts late in the year and ends early in the next, so start >
    // end. Then the standard stretch from end to start is tested and the answer turned round:
    // January lies outside April to October and is daylight time.
    return start < end ? (seconds >= start && seconds < end) : !(seconds >= end && seconds < start);
}

const Period& PosixRule::periodAt(int64_t seconds) const
{
    if (!m_hasDst)
        return m_standard;
    return inDaylightSaving(seconds) ? m_daylight : m_standard;
}

std::vector<int64_t> PosixRule::changesAround(int year) const
{
    std::vector<int64_t> changes;
    if (!m_hasDst)
        return changes;
    // The neighbouring years give the searches a change on both sides of any instant in the middle
    // year, also when the next or last change falls in another year.
    for (int y = year - 2; y <= year + 2; ++y) {
        for (int64_t at :
            { instantIn(y, m_start, m_standard.total()), instantIn(y, m_end, m_daylight.total()) }) {
            // A rule that keeps daylight saving all year has "changes" that change nothing.
            if (!periodAt(at - 1).sameOffsets(periodAt(at)))
                changes.push_back(at);
        }
    }
    // With a southern rule a year's start comes after its end, while both searches rely on
    // ascending order.
    std::sort(changes.begin(), changes.end());
    return changes;
}

// Takes the first change past the instant; with inclusive, one exactly at it counts as well. A
// rule without effective changes gives an empty list and so no result.
std::optional<int64_t> PosixRule::nextChange(int64_t seconds, bool inclusive) const
{
    const int year = static_cast<int>(yearOfDays(floorDiv(seconds, kDay)));
    for (int64_t at : changesAround(year)) {
        if (at > seconds || (inclusive && at == seconds))
            return at;
    }
    return std::nullopt;
}

std::optional<int64_t> PosixRule::previousChange(int64_t seconds, bool inclusive) const
{
    const int year = static_cast<int>(yearOfDays(floorDiv(seconds, kDay)));
    const std::vector<int64_t> changes = changesAround(year);
    // Runs from the latest change backwards, so the first match is the closest one before the
    // instant.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        if (*it < seconds || (inclusive && *it == seconds))
            return *it;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- zone rules

std::unique_ptr<const ZoneRules> ZoneRules::fromPosix(std::string_view text)
{
    auto footer = PosixRule::parse(text);
    if (!footer)
        return nullptr;
    std::unique_ptr<ZoneRules> rules(new ZoneRules);
    // m_periods holds one entry more than m_times. With no listed changes that is this single
    // period, which also becomes ICU's initial rule.
    rules->m_periods.push_back(footer->standard());
    rules->m_footer = std::move(footer);
    return rules;
}

// Checks each count, index and offset before using it and returns null on the first that does not
// fit, so callers get complete rules or none.
std::unique_ptr<const ZoneRules> ZoneRules::fromTzif(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    constexpr size_t kHeader = 44;
    if (size < kHeader || size > kMaxTzifFileSize || std::string_view(bytes.constData(), 4) != "TZif")
        return nullptr;

    struct Counts {
        uint32_t isut, isstd, leap, time, type, chars;
    };
    // The six counts stand at the end of a header, from byte 20 on. The 44 header bytes at `at`
    // must already be known to lie inside the data.
    const auto counts = [&](size_t at) {
        return Counts { readBig<uint32_t>(data + at + 20), readBig<uint32_t>(data + at + 24),
            readBig<uint32_t>(data + at + 28), readBig<uint32_t>(data + at + 32),
            readBig<uint32_t>(data + at + 36), readBig<uint32_t>(data + at + 40) };
    };
    // Counts are 32-bit, so the sum is made in 64 bits, where it cannot wrap and pass the size
    // checks. Each transition takes a time and a one-byte index, each type six bytes.
    const auto blockSize = [](const Counts& c, size_t timeSize) -> uint64_t {
        return uint64_t(c.time) * timeSize + c.time + uint64_t(c.type) * 6 + c.chars
            + uint64_t(c.leap) * (timeSize + 4) + c.isstd + c.isut;
    };

    const char version = bytes.at(4);
    size_t at = 0;
    size_t timeSize = 4;
    Counts c = counts(0);
    // Even when the second block is the one used, the first must be measured to find it. With one
    // type, one name byte and nothing else it takes 7 bytes, so the second header starts at 44 + 7
    // = 51.
    const uint64_t v1Size = blockSize(c, 4);
    if (kHeader + v1Size > size)
        return nullptr;
    if (version >= '2') {
        // The 64-bit block follows the 32-bit one, with a header of its own.
        at = kHeader + static_cast<size_t>(v1Size);
        if (at + kHeader > size || std::string_view(bytes.constData() + at, 4) != "TZif")
            return nullptr;
        c = counts(at);
        timeSize = 8;
    }
    const uint64_t dataSize = blockSize(c, timeSize);
    const size_t begin = at + kHeader;
    // Once the whole block is known to fit, the pointer below can walk its arrays without further
    // size checks. Types are numbered by one byte, hence the limit of 256.
    if (begin + dataSize > size || c.type == 0 || c.type > 256 || c.chars == 0)
        return nullptr;
    // Leap-second zones ("right/...") count seconds differently from everything else here.
    if (c.leap != 0)
        return nullptr;

    // Moves through the arrays in file order: times, type indexes, types, names, then two sets of
    // flags. Each step must advance by exactly its array's size or the following ones are misread.
    const unsigned char* p = data + begin;
    std::vector<int64_t> times(c.time);
    for (uint32_t i = 0; i < c.time; ++i, p += timeSize) {
        // Four-byte times are read as signed, so instants before 1970 stay negative. The times
        // must strictly ascend because the lookups use binary search.
        times[i] = timeSize == 8 ? readBig<int64_t>(p) : readBig<int32_t>(p);
        // zic writes -2^59 for "the beginning of time"; nothing real lies beyond 2^60.
        if ((i > 0 && times[i] <= times[i - 1]) || times[i] < -kTimeLimit || times[i] > kTimeLimit)
            return nullptr;
    }
    std::vector<uint8_t> indexes(p, p + c.time);
    p += c.time;
    struct Type {
        int32_t offset;
        bool isDst;
        uint8_t name;
    };
    std::vector<Type> types(c.type);
    for (uint32_t i = 0; i < c.type; ++i, p += 6) {
        types[i] = { readBig<int32_t>(p), p[4] != 0, p[5] };
        // The offset is widened before std::abs, since the lowest 32-bit value has no positive
        // counterpart. The one-day limit is what readingsForLocal relies on for its search range.
        if (types[i].name >= c.chars || std::abs(int64_t(types[i].offset)) >= kDay)
            return nullptr;
    }
    // The string adds a terminator of its own, so a name running to the end of the table still
    // ends there.
    const std::string chars(reinterpret_cast<const char*>(p), c.chars);
    // The standard and GMT flags are skipped unread; the footer follows them.
    p += c.chars + c.isstd + c.isut;
    for (uint8_t index : indexes) {
        if (index >= c.type)
            return nullptr;
    }

    std::unique_ptr<ZoneRules> rules(new ZoneRules);
    if (version >= '2') {
        const size_t footerStart = static_cast<size_t>(p - data);
        if (footerStart >= size || data[footerStart] != '\n')
            return nullptr;
        // The footer stands between two newlines. A search that finds none returns -1, which the
        // next test recognises in its unsigned form.
        const size_t footerEnd = bytes.indexOf('\n', static_cast<qsizetype>(footerStart + 1));
        if (footerEnd == size_t(-1))
            return nullptr;
        const std::string_view footer(bytes.constData() + footerStart + 1, footerEnd - footerStart - 1);
        // An empty footer is valid and means that the last period goes on without end. One that
        // cannot be parsed rejects the file, as later offsets would be unknown.
        if (!footer.empty()) {
            rules->m_footer = PosixRule::parse(footer);
            if (!rules->m_footer)
                return nullptr;
        }
    }

    // TZif gives each period's whole offset and whether it is daylight saving; ICU wants the
    // standard offset and the saving apart. The standard offset of a daylight-saving period is
    // that of the standard period before it (or the first one after it).
    const auto nameOf = [&](const Type& type) { return std::string(chars.c_str() + type.name); };
    std::vector<Period> periods;
    periods.reserve(c.time + 1);
    // Before the first transition the first type holds (RFC 8536).
    int32_t lastStandard = types[0].offset;
    // A zone that begins in daylight time has no standard period to look back to, so the first
    // later one lends its offset. If there is none, the type's own offset remains and the saving
    // comes out as 0.
    if (types[0].isDst) {
        for (uint8_t index : indexes) {
            if (!types[index].isDst) {
                lastStandard = types[index].offset;
                break;
            }
        }
    }
    const auto periodOf = [&](const Type& type) {
        Period period;
        period.name = nameOf(type);
        if (!type.isDst) {
            period.raw = type.offset;
            return period;
        }
        // A daylight type of 7200 after a standard one of 3600 is stored as raw 3600 and dst 3600.
        period.raw = lastStandard;
        period.dst = type.offset - lastStandard;
        if (period.dst <= 0) { // "negative" daylight saving: keep the offset, call it standard
            period.raw = type.offset;
            period.dst = 0;
        }
        return period;
    };
    periods.push_back(periodOf(types[0]));
    if (!types[0].isDst)
        lastStandard = types[0].offset;
    for (uint32_t i = 0; i < c.time; ++i) {
        const Type& type = types[indexes[i]];
        // Remembered for the daylight periods that follow, which periodOf splits by this offset.
        if (!type.isDst)
            lastStandard = type.offset;
        Period period = periodOf(type);
        // Transitions that change no offset (a new abbreviation only) are no change for ICU.
        if (period.sameOffsets(periods.back()))
            continue;
        // Both lists grow together, so that m_periods[i + 1] is the period starting at m_times[i].
        // The lookups depend on this.
        rules->m_times.push_back(times[i]);
        periods.push_back(std::move(period));
    }
    rules->m_periods = std::move(periods);
    // The file's last transition counts even if it was left out above for changing no offset; from
    // that instant on, periodAt asks the footer.
    if (!times.empty())
        rules->m_footerFrom = times.back();
    return rules;
}

const Period& ZoneRules::periodAt(int64_t seconds) const
{
    if (m_footer && seconds >= m_footerFrom)
        return m_footer->periodAt(seconds);
    // An instant equal to a change belongs to the new period. With changes at 100 and 200, 99
    // finds period 0, 100 finds period 1 and 200 finds period 2.
    const auto it = std::upper_bound(m_times.begin(), m_times.end(), seconds);
    return m_periods[static_cast<size_t>(it - m_times.begin())];
}

std::optional<ZoneRules::Change> ZoneRules::nextChange(int64_t seconds, bool inclusive) const
{
    // lower_bound stops at a change equal to the instant, upper_bound passes it; that is the whole
    // difference inclusive makes here.
    const auto it = inclusive ? std::lower_bound(m_times.begin(), m_times.end(), seconds)
                              : std::upper_bound(m_times.begin(), m_times.end(), seconds);
    if (it != m_times.end()) {
        const size_t i = static_cast<size_t>(it - m_times.begin());
        return Change { *it, m_periods[i], m_periods[i + 1] };
    }
    if (!m_footer)
        return std::nullopt;
    // The footer's changes come after the last listed one.
    int64_t from = seconds;
    bool inclusiveFrom = inclusive;
    // The footer's yearly dates also exist for years the table covers, so the search starts at the
    // table's end. The change at that instant is the table's own and must not come back a second
    // time.
    if (from <= m_footerFrom) {
        from = m_footerFrom;
        inclusiveFrom = false;
    }
    const auto at = m_footer->nextChange(from, inclusiveFrom);
    if (!at)
        return std::nullopt;
    return Change { *at, periodAt(*at - 1), periodAt(*at) };
}

std::optional<ZoneRules::Change> ZoneRules::previousChange(int64_t seconds, bool inclusive) const
{
    // The footer's changes are the later ones, so it is asked first. A result at or before
    // m_footerFrom belongs to years described by the table, which is then searched instead.
    if (m_footer && seconds > m_footerFrom) {
        const auto at = m_footer->previousChange(seconds, inclusive);
        if (at && *at > m_footerFrom)
            return Change { *at, periodAt(*at - 1), periodAt(*at) };
    }
    // The bounds are swapped compared with nextChange because the result is the entry before the
    // position found. With changes at 100 and 200, asking for 200 gives 200 when inclusive and 100
    // otherwise.
    const auto it = inclusive ? std::upper_bound(m_times.begin(), m_times.end(), seconds)
                              : std::lower_bound(m_times.begin(), m_times.end(), seconds);
    if (it == m_times.begin())
        return std::nullopt;
    const size_t i = static_cast<size_t>(it - m_times.begin()) - 1;
    return Change { m_times[i], m_periods[i], m_periods[i + 1] };
}

// Returns the same period twice for an ordinary local time, the first and last matching periods
// for a repeated one, and the periods before and after the jump for a skipped one.
ZoneRules::LocalReadings ZoneRules::readingsForLocal(int64_t local) const
{
    // Offsets stay within a day of GMT: the changes that can matter lie within a day of the
    // local time read as GMT. Each period covers a stretch of local time; a repeated time lies
    // in two of them, a skipped one between two.
    int64_t from = local - kDay - 3600;
    Period current = periodAt(from);
    LocalReadings readings;
    bool found = false;
    // Sixteen periods are the most this walk visits, so it ends even when changes lie very close
    // together.
    for (int guard = 0; guard < 16; ++guard) {
        const auto change = nextChange(from, false);
        const int64_t end = change ? change->at : std::numeric_limits<int64_t>::max();
        // The walk's first period is treated as having no beginning; each later one starts at its
        // change as read with its own offset.
        const int64_t localStart
            = from == local - kDay - 3600 ? std::numeric_limits<int64_t>::min() : from + current.total();
        // If the offset falls from 7200 to 3600 at instant E, the first period runs to local E +
        // 7200 and the second starts at E + 3600. Local times in that hour are inside both and set
        // former and latter apart.
        const bool inside = local >= localStart && (!change || local < end + current.total());
        if (inside) {
            if (!found)
                readings.former = current;
            readings.latter = current;
            found = true;
        } else if (!found && change && local >= end + current.total()
            && local < end + change->after.total()) {
            // If the offset rises from 3600 to 7200 at E, local times from E + 3600 up to E + 7200
            // lie in neither period.
            return { current, change->after }; // skipped
        }
        if (!change || end > local + kDay + 3600)
            break;
        from = end;
        current = change->after;
    }
    // When the walk matched nothing, the local time is read as if it were GMT, so that both
    // readings are still set.
    if (!found)
        readings.former = readings.latter = periodAt(local);
    return readings;
}

bool ZoneRules::usesDaylightSavingAfter(int64_t seconds) const
{
    // A footer describes the years to come, so its answer holds whatever the instant.
    if (m_footer)
        return m_footer->hasDaylightSaving();
    const auto it = std::upper_bound(m_times.begin(), m_times.end(), seconds);
    // Starts with the period in force at the instant, so saving under way now counts as well as
    // saving to come.
    for (size_t i = static_cast<size_t>(it - m_times.begin()); i < m_periods.size(); ++i) {
        if (m_periods[i].dst != 0)
            return true;
    }
    return false;
}

int32_t ZoneRules::daylightSavingAmount() const
{
    if (m_footer && m_footer->hasDaylightSaving())
        return m_footer->daylight().dst;
    // Searched from the newest period back, because earlier decades may have used another amount.
    for (auto it = m_periods.rbegin(); it != m_periods.rend(); ++it) {
        if (it->dst != 0)
            return it->dst;
    }
    return 0;
}

bool ZoneRules::operator==(const ZoneRules& other) const
{
    // Compares instants and offsets but not abbreviations, so zones that differ only in period
    // names have equal rules.
    if (m_times != other.m_times || m_periods.size() != other.m_periods.size())
        return false;
    for (size_t i = 0; i < m_periods.size(); ++i) {
        if (!m_periods[i].sameOffsets(other.m_periods[i]))
            return false;
    }
    if (m_footer.has_value() != other.m_footer.has_value())
        return false;
    if (!m_footer)
        return true;
    // Footers agree when they change at the same instants to the same offsets; a few years tell.
    for (int64_t t = 1893456000; t < 2051222400; t += kDay * 7) { // 2030 to 2035, weekly
        if (!m_footer->periodAt(t).sameOffsets(other.m_footer->periodAt(t)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- slot

ZoneRulesSlot::ZoneRulesSlot(std::unique_ptr<const ZoneRules> rules)
    : m_current(rules.get())
{
    // m_current took its pointer in the initializer, before this move empties `rules`. The list is
    // what owns the object from here on.
    m_generations.push_back(std::move(rules));
}

// The lock orders writers among themselves. The release store publishes fully built rules to
// threads that read the pointer, and the rules replaced stay in m_generations, so references
// already taken remain valid.
void ZoneRulesSlot::replace(std::unique_ptr<const ZoneRules> rules)
{
    std::lock_guard lock(m_mutex);
    m_current.store(rules.get(), std::memory_order_release);
    m_generations.push_back(std::move(rules));
}

// ---------------------------------------------------------------- ICU zone

namespace {

int64_t secondsOf(UDate date)
{
    // Rounds down, so half a second before 1970 is second -1 and not 0. The clamp keeps extreme
    // dates inside what the cast to 64 bits can represent.
    const double seconds = std::floor(date / 1000.0);
    constexpr double kLimit = 9.0e15;
    return static_cast<int64_t>(std::clamp(seconds, -kLimit, kLimit));
}

icu::UnicodeString icuName(const std::string& name)
{
    return icu::UnicodeString::fromUTF8(name);
}

// The option's low two bits ask for standard or daylight time, which decides when exactly one
// reading is daylight. Otherwise the next two bits pick the former or latter. For a repeated
// autumn hour, "standard latter" gives the standard reading. The result refers into `readings`,
// which must outlive it.
const Period& chooseReading(const ZoneRules::LocalReadings& readings, int option)
{
    const int kind = option & 0x03;
    if (kind != 0 && (readings.former.dst == 0) != (readings.latter.dst == 0)) {
        const bool wantDaylight = kind == 0x03;
        return (readings.former.dst != 0) == wantDaylight ? readings.former : readings.latter;
    }
    return (option & 0x0C) == UCAL_TZ_LOCAL_LATTER ? readings.latter : readings.former;
}

} // namespace

TzifTimeZone::TzifTimeZone(const icu::UnicodeString& id, std::shared_ptr<ZoneRulesSlot> slot)
    // The base's own rules are never used: an unnamed placeholder keeps copies cheap.
    : icu::RuleBasedTimeZone(id, new icu::InitialTimeZoneRule(icu::UnicodeString(), 0, 0))
    , m_slot(std::move(slot))
{
}

// The zone records itself in m_shared and copies take that along, so sharedInstance can lead from
// a calendar's copy back to this zone.
std::shared_ptr<const TzifTimeZone> TzifTimeZone::makeShared(
    const icu::UnicodeString& id, std::shared_ptr<ZoneRulesSlot> slot)
{
    auto zone = std::make_shared<TzifTimeZone>(id, std::move(slot));
    zone->m_shared = zone;
    return zone;
}

// Copies the pointer to the slot, not the rules, so a later replace reaches this copy too.
TzifTimeZone::TzifTimeZone(const TzifTimeZone& other)
    : icu::RuleBasedTimeZone(other)
    , m_slot(other.m_slot)
    , m_shared(other.m_shared)
{
}

TzifTimeZone::~TzifTimeZone() = default;

TzifTimeZone* TzifTimeZone::clone() const
{
    return new TzifTimeZone(*this);
}

bool TzifTimeZone::operator==(const icu::TimeZone& other) const
{
    // The base compares the class and ID, so an alias with the same rules is still a different
    // zone; hasSameRules leaves the ID out.
    return icu::TimeZone::operator==(other) && hasSameRules(other);
}

UBool TzifTimeZone::hasSameRules(const icu::TimeZone& other) const
{
    const auto* tzif = dynamic_cast<const TzifTimeZone*>(&other);
    if (!tzif)
        return false;
    // Copies share a slot and need no comparison. Zones read from separate files can still hold
    // equal rules.
    return tzif->m_slot == m_slot || tzif->rules() == rules();
}

int32_t TzifTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
    int32_t millis, UErrorCode& status) const
{
    // The month length is required by the other overload's signature but ignored there, so a fixed
    // 31 does.
    return getOffset(era, year, month, day, dayOfWeek, millis, 31, status);
}

int32_t TzifTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t /*dayOfWeek*/,
    int32_t millis, int32_t /*monthLength*/, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return 0;
    // The date formula is valid for months 1 to 12, and ICU's count starts at 0, hence the 1 added
    // below.
    if (month < UCAL_JANUARY || month > UCAL_DECEMBER) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The calendar formula has a year 0: 1 BC becomes 0 and 2 BC becomes -1.
    const int64_t fullYear = era == 0 ? 1 - int64_t(year) : year; // era 0 is BC
    // Turned into double before multiplying, as far-off years in milliseconds would not fit an
    // integer.
    const double local = double(daysFromCivil(fullYear, month + 1, day)) * kDay * 1000.0 + millis;
    int32_t raw = 0;
    int32_t dst = 0;
    // A skipped time takes the daylight reading and a repeated one the standard reading. Former
    // and latter decide where the two do not differ in daylight saving.
    getOffsetFromLocal(local, UCAL_TZ_LOCAL_DAYLIGHT_FORMER, UCAL_TZ_LOCAL_STANDARD_LATTER, raw, dst, status);
    return raw + dst;
}

void TzifTimeZone::getOffset(
    UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return;
    if (local) {
        // As ICU's own zones: a skipped time is read with the offset before the change, a
        // repeated one with the offset after it.
        getOffsetFromLocal(date, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_LATTER, rawOffset, dstOffset, status);
        return;
    }
    const Period& period = rules().periodAt(secondsOf(date));
    rawOffset = period.raw * 1000;
    dstOffset = period.dst * 1000;
}

void TzifTimeZone::getOffsetFromLocal(UDate date, UTimeZoneLocalOption nonExistingTimeOpt,
    UTimeZoneLocalOption duplicatedTimeOpt, int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return;
    const ZoneRules::LocalReadings readings = rules().readingsForLocal(secondsOf(date));
    // Before and after a skip the wall clock differs by the jump; a repeat goes backwards.
    const bool skipped = readings.latter.total() > readings.former.total();
    // Equal offsets mean an ordinary time, where the options play no part. From 3600 to 7200 the
    // time is skipped and the first option applies; from 7200 to 3600 it is repeated and the
    // second does.
    const Period& chosen = readings.former.sameOffsets(readings.latter)
        ? readings.former
        : chooseReading(readings, skipped ? nonExistingTimeOpt : duplicatedTimeOpt);
    rawOffset = chosen.raw * 1000;
    dstOffset = chosen.dst * 1000;
}

void TzifTimeZone::setRawOffset(int32_t /*offsetMillis*/)
{
    // The rules come from the system's files and are shared by every copy: not changed here.
}

int32_t TzifTimeZone::getRawOffset() const
{
    // ICU passes no date here, so the answer is the standard offset in force now, which can differ
    // from that of earlier years.
    return rules().periodAt(secondsOf(icu::Calendar::getNow())).raw * 1000;
}

int32_t TzifTimeZone::getDSTSavings() const
{
    return rules().daylightSavingAmount() * 1000;
}

UBool TzifTimeZone::useDaylightTime() const
{
    return rules().usesDaylightSavingAfter(secondsOf(icu::Calendar::getNow()));
}

UBool TzifTimeZone::inDaylightTime(UDate date, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return false;
    return rules().periodAt(secondsOf(date)).dst != 0;
}

namespace {

void fillTransition(const ZoneRules& rules, const ZoneRules::Change& change, icu::TimeZoneTransition& result)
{
    const auto [from, to] = rules.icuRulesAround(change);
    result.setTime(double(change.at) * 1000.0);
    // setFrom and setTo clone the rules, so the result does not depend on how long the zone's own
    // rule objects live.
    result.setFrom(*from);
    result.setTo(*to);
}

} // namespace

UBool TzifTimeZone::getNextTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const
{
    // A base inside a second counts as after that second's start.
    const int64_t seconds = secondsOf(base);
    // For a base of 1500 ms the second is 1, and multiplying back gives 1000, so it is not exact.
    // A change at second 1 is then already past and may not be returned as the next one.
    const bool exact = double(seconds) * 1000.0 == base;
    // One reference serves both the search and the filling, so a replacement of the rules in
    // between cannot mix two generations.
    const ZoneRules& zoneRules = rules();
    const auto change = zoneRules.nextChange(seconds, inclusive && exact);
    if (!change)
        return false;
    fillTransition(zoneRules, *change, result);
    return true;
}

UBool TzifTimeZone::getPreviousTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const
{
    const int64_t seconds = secondsOf(base);
    const bool exact = double(seconds) * 1000.0 == base;
    // Inside a second, a change at that second's start is before the base.
    const ZoneRules& zoneRules = rules();
    // For the same 1500 ms base, a change at second 1 has to be found even when the caller
    // excludes the base itself.
    const auto change = zoneRules.previousChange(seconds, inclusive || !exact);
    if (!change)
        return false;
    fillTransition(zoneRules, *change, result);
    return true;
}

const ZoneRules::IcuRules& ZoneRules::icuRules() const
{
    // Queries may come from several threads; call_once lets one build the objects while the others
    // wait. The finished set is stored as the last step.
    std::call_once(m_icuRulesOnce, [this] {
        auto built = std::make_unique<IcuRules>();
        built->initial = std::make_unique<icu::InitialTimeZoneRule>(
            icuName(m_periods.front().name), m_periods.front().raw * 1000, m_periods.front().dst * 1000);
        // One rule per distinct period, listing the instants it starts at.
        constexpr size_t kNone = SIZE_MAX;
        // Maps each listed change to the rule it starts; kNone marks changes not yet assigned.
        built->ruleOfChange.assign(m_times.size(), kNone);
        for (size_t i = 0; i < m_times.size(); ++i) {
            if (built->ruleOfChange[i] != kNone)
                continue;
            const Period& period = m_periods[i + 1];
            std::vector<UDate> starts;
            // Gathers this change and the later ones that lead to the same period. Changes to
            // summer, winter and summer give the map 0, 1, 0: two rules, the first with two start
            // times.
            for (size_t j = i; j < m_times.size(); ++j) {
                const Period& other = m_periods[j + 1];
                if (built->ruleOfChange[j] == kNone && other.sameOffsets(period)
                    && other.name == period.name) {
                    // The rule is appended after this loop, so the current size is the index it
                    // will have.
                    built->ruleOfChange[j] = built->rules.size();
                    starts.push_back(double(m_times[j]) * 1000.0);
                }
            }
            built->rules.push_back(std::make_unique<icu::TimeArrayTimeZoneRule>(icuName(period.name),
                period.raw * 1000, period.dst * 1000, starts.data(), static_cast<int32_t>(starts.size()),
                icu::DateTimeRule::UTC_TIME));
        }
        if (m_footer && m_footer->hasDaylightSaving()) {
            // The footer as two yearly rules from the year of its first change on.
            const bool fromFile = m_footerFrom != std::numeric_limits<int64_t>::min();
            // A footer from a file begins after the last listed change. Rules made from a POSIX
            // text alone have no such instant and start at 1970.
            const auto first = m_footer->nextChange(fromFile ? m_footerFrom : 0, false);
            if (first) {
                const int startYear = static_cast<int>(yearOfDays(floorDiv(*first, kDay)));
                const Period& daylight = m_footer->daylight();
                const Period& standard = m_footer->standard();
                built->rules.push_back(std::make_unique<icu::AnnualTimeZoneRule>(icuName(daylight.name),
                    daylight.raw * 1000, daylight.dst * 1000, m_footer->icuDateTimeRule(true), startYear,
                    icu::AnnualTimeZoneRule::MAX_YEAR));
                // These plain pointers stay valid as the list grows, because the list moves owning
                // pointers and not the rules themselves.
                built->footerDaylight = built->rules.back().get();
                built->rules.push_back(
                    std::make_unique<icu::AnnualTimeZoneRule>(icuName(standard.name), standard.raw * 1000, 0,
                        m_footer->icuDateTimeRule(false), startYear, icu::AnnualTimeZoneRule::MAX_YEAR));
                built->footerStandard = built->rules.back().get();
            }
        }
        m_icuRules = std::move(built);
    });
    return *m_icuRules;
}

std::pair<const icu::TimeZoneRule*, const icu::TimeZoneRule*> ZoneRules::icuRulesAround(
    const Change& change) const
{
    const IcuRules& built = icuRules();
    const auto listed = [&](size_t index) -> const icu::TimeZoneRule* {
        // Period `index` is the one before the first change (0) or started by change index - 1.
        return index == 0 ? static_cast<const icu::TimeZoneRule*>(built.initial.get())
                          : built.rules[built.ruleOfChange[index - 1]].get();
    };
    const auto it = std::lower_bound(m_times.begin(), m_times.end(), change.at);
    // A change found in the table lies between its periods i and i + 1, whose rules are returned.
    if (it != m_times.end() && *it == change.at) {
        const size_t i = static_cast<size_t>(it - m_times.begin());
        return { listed(i), listed(i + 1) };
    }
    if (!m_footer) // not a change of these rules
        return { listed(m_times.size()), listed(m_times.size()) };
    // A change of the footer: before it either the footer's other period or the last listed one.
    const auto footerRule
        = [&](const Period& period) { return period.dst != 0 ? built.footerDaylight : built.footerStandard; };
    const icu::TimeZoneRule* to = footerRule(change.after);
    // If the footer has no earlier change after the table's end, the period before this one came
    // from the table, and so does its rule.
    const bool firstOfFooter = !m_footer->previousChange(change.at, false)
        || *m_footer->previousChange(change.at, false) <= m_footerFrom;
    const icu::TimeZoneRule* from = firstOfFooter ? listed(m_times.size()) : footerRule(change.before);
    // The yearly rules are missing when the footer produced none; the last listed rule, or the
    // initial one for an empty table, then takes their place.
    if (!to)
        to = listed(m_times.size());
    if (!from)
        from = listed(m_times.size());
    return { from, to };
}

int32_t TzifTimeZone::countTransitionRules(UErrorCode& status) const
{
    if (U_FAILURE(status))
        return 0;
    // The initial rule is not counted, as getTimeZoneRules returns it separately.
    return static_cast<int32_t>(rules().icuRules().rules.size());
}

void TzifTimeZone::getTimeZoneRules(const icu::InitialTimeZoneRule*& initial,
    const icu::TimeZoneRule* trsrules[], int32_t& trscount, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return;
    const ZoneRules::IcuRules& built = rules().icuRules();
    initial = built.initial.get();
    int32_t count = 0;
    // On entry trscount is the room in the caller's array and on return the number written, so a
    // short array gets the first rules. The pointers still belong to these rules and must not be
    // deleted by the caller.
    for (const auto& rule : built.rules) {
        if (count >= trscount)
            break;
        trsrules[count++] = rule.get();
    }
    trscount = count;
}

UClassID TzifTimeZone::getStaticClassID()
{
    // The variable's address is the class ID; its value does not matter.
    static char classId = 0;
    return &classId;
}

UClassID TzifTimeZone::getDynamicClassID() const
{
    return getStaticClassID();
}

} // namespace platform::tzif
