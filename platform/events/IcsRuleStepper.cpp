#include "platform/events/IcsDigest.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <atomic>

// The rule stepper: the occurrences of a file's events in a window, each rule walked within the
// per-rule and per-file budgets and its readings kept for the next query.

namespace platform::ics {

namespace {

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
        bool simpleRules, int timeLimitMs)
        : m_from(from)
        , m_to(to)
        , m_maximumOccurrences(maximumOccurrences)
        , m_out(out)
        , m_simpleRules(simpleRules)
        , m_timeLimitMs(timeLimitMs)
    {
        m_clock.start();
    }

    bool overBudget() const { return m_overBudget; }
    bool outOfTime() const { return m_outOfTime; }
    bool gaveUpRule() const { return m_gaveUpRule; }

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
        // A series whose rule was given up is left out whole, not shown in part.
        for (const ics::RuleWalk& walk : event.walks) {
            if (walk.givenUp) {
                m_gaveUpRule = true;
                return;
            }
        }
        // One whose rule is given up now, or that the time runs out in, as well.
        const size_t before = m_out.size();
        const auto leaveOutIfGivenUp = [&] {
            bool leave = m_outOfTime;
            for (const ics::RuleWalk& walk : event.walks)
                leave = leave || walk.givenUp;
            if (leave)
                m_out.erase(m_out.begin() + std::ptrdiff_t(before), m_out.end());
            return leave;
        };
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
        if (leaveOutIfGivenUp())
            return;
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
            // A rule the reader cannot walk within its bounds leaves its series out.
            event.walks[index].givenUp = true;
            m_gaveUpRule = true;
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
        QElapsedTimer ruleClock;
        ruleClock.start();
        // A rule that alone costs more than its share is given up, not the whole file: the
        // file's other events are still answered, and the rule is not walked again.
        const auto giveUp = [&] {
            walk.givenUp = true;
            m_gaveUpRule = true;
        };
        size_t instances = 0;
        for (size_t position = 0; instances < size_t(IcsDocument::kMaximumInstancesPerRule); ++position) {
            // Out of time the walk ends; its series is left out of this answer.
            if (m_timeLimitMs <= 0 || m_clock.hasExpired(m_timeLimitMs)) {
                m_outOfTime = true;
                break;
            }
            if (++m_looked > IcsDocument::kMaximumInstancesPerFile) {
                m_overBudget = true;
                break;
            }
            // A rule that has given nothing for longer than its share never will in reason; one
            // that gives instances is bounded by their number.
            if (instances == 0 && ruleClock.hasExpired(IcsDocument::kMaximumRuleMilliseconds)) {
                giveUp();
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
                    giveUp();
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
        // One step of libical's can take long on its own: a rule that gave nothing for longer than
        // its share, however it ended, is not walked again.
        if (instances == 0 && ruleClock.hasExpired(IcsDocument::kMaximumRuleMilliseconds))
            giveUp();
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
    int m_timeLimitMs;
    bool m_outOfTime = false;
    bool m_gaveUpRule = false;
    QElapsedTimer m_clock;
    qint64 m_looked = 0;
    bool m_overBudget = false;
};

} // namespace

bool appendOccurrencesOf(const std::vector<Event>& events, qint64 windowStart, qint64 windowEnd,
    int maximumOccurrences, bool simpleRules, std::vector<EventOccurrence>& out, Expansion& expansion)
{
    std::vector<EventOccurrence> found;
    Expander expander(windowStart, windowEnd, maximumOccurrences, found, simpleRules, expansion.timeLimitMs);
    // Overrides stand in for the instance of their series (by UID) that their RECURRENCE-ID names;
    // a cancelled one removes it.
    QHash<QByteArray, QSet<qint64>> overridden;
    for (const ics::Event& event : events) {
        if (event.recurrenceId.isNull())
            continue;
        if (const std::optional<qint64> instant = instantOf(event.recurrenceId))
            overridden[event.uid].insert(*instant);
        if (!event.cancelled)
            expander.expandSingle(event);
    }
    // Single events first: they cost nothing, and are answered even when the time runs out in a
    // series.
    for (const ics::Event& event : events) {
        if (expander.overBudget())
            break;
        if (event.recurrenceId.isNull() && !event.cancelled && !event.isRecurring())
            expander.expandSingle(event);
    }
    const QSet<qint64> none;
    for (const ics::Event& event : events) {
        if (expander.overBudget() || expander.outOfTime())
            break;
        if (!event.recurrenceId.isNull() || event.cancelled || !event.isRecurring())
            continue;
        const auto it = overridden.constFind(event.uid);
        expander.expandSeries(event, it == overridden.cend() ? none : *it);
    }
    expansion.outOfTime = expander.outOfTime();
    expansion.gaveUpRule = expander.gaveUpRule();
    if (expander.overBudget())
        return false;
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

void releaseKeptReadings(const Event& event)
{
    for (const RuleWalk& walk : event.walks)
        g_keptReadings -= qint64(walk.readings.size());
}

} // namespace platform::ics
