#pragma once

#include "platform/time/Calendar.h"
#include "platform/widgetkit/Timeline.h"

namespace calendarwidget {

// The timeline rule of the calendar widget: one entry per hour of today from local midnight,
// those already past included, and a new timeline once the next midnight has come.
class ProviderWithIntent {
public:
    static constexpr int entriesPerDay = 24;

    static platform::TimelineEntry placeholder();
    static platform::TimelineEntry snapshot(const platform::IntentValues& configuration);
    // On the user's current calendar (its zone is the system's, read afresh on every call).
    static platform::Timeline timeline(const platform::IntentValues& configuration);
    static platform::Timeline timeline(
        const platform::IntentValues& configuration, const platform::Calendar& calendar, platform::Date now);
};

} // namespace calendarwidget
