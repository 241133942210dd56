#include "platform/widgetkit/TimelineScheduler.h"

#include <algorithm>
#include <cmath>

namespace platform {

Date TimelineScheduler::earliestRequest() const
{
    return m_lastRequest ? *m_lastRequest + m_minimumInterval : Date(-1e18);
}

bool TimelineScheduler::needsTimeline(Date now) const
{
    if (now < earliestRequest())
        return false;
    if (m_invalidated || !m_timeline)
        return true;
    return m_reloadDate && now >= *m_reloadDate;
}

void TimelineScheduler::noteRequest(Date now)
{
    m_lastRequest = now;
}

void TimelineScheduler::setTimeline(const Timeline& timeline, Date now)
{
    Timeline sorted = timeline;
    std::stable_sort(sorted.entries.begin(), sorted.entries.end(),
        [](const TimelineEntry& a, const TimelineEntry& b) { return a.date < b.date; });
    m_timeline = sorted;
    m_invalidated = false;
    std::optional<Date> due;
    switch (sorted.policy.kind) {
    case ReloadPolicy::Kind::AtEnd:
        due = sorted.entries.isEmpty() ? now : sorted.entries.last().date;
        break;
    case ReloadPolicy::Kind::After:
        due = sorted.policy.date;
        break;
    case ReloadPolicy::Kind::Never:
        break;
    }
    if (due) {
        // A timeline already due when it arrives brings nothing new until time moves on in the
        // units widgets show: it is asked for again at the next whole minute.
        if (*due <= now)
            due = unitEnd(now, 60.0);
        due = std::max(*due, earliestRequest());
    }
    m_reloadDate = due;
}

void TimelineScheduler::invalidate()
{
    m_invalidated = true;
}

std::optional<TimelineEntry> TimelineScheduler::currentEntry(Date now) const
{
    if (!m_timeline || m_timeline->entries.isEmpty())
        return std::nullopt;
    const auto& entries = m_timeline->entries;
    qsizetype current = 0;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].date <= now)
            current = i;
    return entries[current];
}

Date TimelineScheduler::unitEnd(Date date, double unit)
{
    return Date(std::floor(date.timeIntervalSince1970() / unit) * unit + unit);
}

bool TimelineScheduler::lookAlike(Date a, Date b, double shownUnit)
{
    return shownUnit > 0
        && std::floor(a.timeIntervalSince1970() / shownUnit) == std::floor(b.timeIntervalSince1970() / shownUnit);
}

std::optional<Date> TimelineScheduler::nextWakeDate(Date now, double shownUnit) const
{
    std::optional<Date> next;
    if (m_invalidated || !m_timeline)
        return std::max(now, earliestRequest());
    const std::optional<TimelineEntry> current = currentEntry(now);
    for (const auto& entry : m_timeline->entries) {
        if (entry.date > now && !(current && lookAlike(entry.date, current->date, shownUnit))) {
            next = entry.date;
            break;
        }
    }
    if (m_reloadDate) {
        Date reload = *m_reloadDate;
        // A timeline due within the unit the current entry shows is asked for when that unit ends:
        // entries of the unit shown are no change, so asking sooner would wake the host for a
        // timeline that draws nothing (a clock's, due at its minute's last entry, every minute).
        if (current && lookAlike(reload, current->date, shownUnit))
            reload = unitEnd(reload, shownUnit);
        if (!next || reload < *next)
            next = std::max(reload, earliestRequest());
    }
    return next;
}

} // namespace platform
