#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/Timeline.h"

#include <optional>

namespace platform {

// Decides, for one widget instance, which entry shows now and when to wake next: at the next
// entry's date or when the timeline falls due for reload. A provider is never asked again sooner
// than minimumInterval after the last request, and a reload date that is not in the future when
// the timeline arrives counts as "at the next whole minute" — otherwise a provider whose timeline
// always ends in the past (as a clock's does once its last entry of the minute has passed) would
// be asked again at once, forever, or every few seconds for an answer that cannot change before
// the minute does. Dates come from the caller, so tests drive it with a fake clock.
class TimelineScheduler {
public:
    static constexpr double defaultMinimumInterval = 5.0;

    explicit TimelineScheduler(double minimumInterval = defaultMinimumInterval)
        : m_minimumInterval(minimumInterval)
    {
    }

    // Whether a timeline should be requested now (none yet, or the reload date has come).
    bool needsTimeline(Date now) const;
    // Records that a request goes out now.
    void noteRequest(Date now);
    void setTimeline(const Timeline& timeline, Date now);
    // Forgets the reload date, as after a clock, zone or locale change or a wake; the next request
    // still keeps the minimum interval.
    void invalidate();

    // The latest entry whose date has come; the first entry while none has.
    std::optional<TimelineEntry> currentEntry(Date now) const;
    // When something changes next: the next entry's date or the reload date, whichever is first.
    // With a `shownUnit` (seconds, see WidgetProvider::shownTimeUnit), entries in the same whole
    // unit as the current one are no change, and a reload date in that unit moves to its end.
    std::optional<Date> nextWakeDate(Date now, double shownUnit = 0) const;
    // Whether two entry dates lie in one whole `shownUnit` (never, without a unit).
    static bool lookAlike(Date a, Date b, double shownUnit);
    std::optional<Date> reloadDate() const { return m_reloadDate; }

private:
    // The moment the whole `unit` (seconds) that holds `date` ends.
    static Date unitEnd(Date date, double unit);
    Date earliestRequest() const;

    double m_minimumInterval;
    std::optional<Date> m_lastRequest;
    std::optional<Timeline> m_timeline;
    std::optional<Date> m_reloadDate;
    bool m_invalidated = true;
};

} // namespace platform
