#include "widgets/calendar/ProviderWithIntent.h"

namespace calendarwidget {

using platform::Date;

platform::TimelineEntry ProviderWithIntent::placeholder()
{
    return { Date::now(), std::nullopt };
}

platform::TimelineEntry ProviderWithIntent::snapshot(const platform::IntentValues& configuration)
{
    return { Date::now(), configuration };
}

platform::Timeline ProviderWithIntent::timeline(const platform::IntentValues& configuration)
{
    return timeline(configuration, platform::Calendar::current(), Date::now());
}

platform::Timeline ProviderWithIntent::timeline(
    const platform::IntentValues& configuration, const platform::Calendar& calendar, Date now)
{
    const Date dayStart = calendar.startOfDay(now);
    platform::Timeline timeline;
    for (int hour = 0; hour < entriesPerDay; ++hour) {
        const Date date = calendar.dateByAdding(platform::CalendarUnitHour, hour, dayStart)
                              .value_or(dayStart + hour * 3600.0);
        timeline.entries.append({ date, configuration });
    }
    // The next day's first moment. Adding a day keeps the wall time, which after a skipped
    // midnight (a day starting at 01:00) would be an hour past the next midnight; the start of
    // the day reached is the midnight itself.
    const Date tomorrow
        = calendar.dateByAdding(platform::CalendarUnitDay, 1, dayStart).value_or(dayStart + 86400.0);
    timeline.policy = platform::ReloadPolicy::after(calendar.startOfDay(tomorrow));
    return timeline;
}

} // namespace calendarwidget
