/*
 * Builds the timeline entries for the clock widgets from the current time. The placeholder has no
 * configuration, while the snapshot and the timeline entries carry the one passed in.
 */
#include "widgets/clocks-common/ProviderWithIntent.h"

#include <cmath>

namespace clockwidgets {

namespace {
// 1 January 2001 00:00:00 UTC, where the platform's reference dates count from.
constexpr double referenceDate = 978307200.0;
} // namespace

platform::TimelineEntry ProviderWithIntent::placeholder()
{
    return { platform::Date::now(), std::nullopt };
}

platform::TimelineEntry ProviderWithIntent::snapshot(const platform::IntentValues& configuration)
{
    return { platform::Date::now(), configuration };
}

platform::Timeline ProviderWithIntent::timeline(const platform::IntentValues& configuration)
{
    const double sinceReference = platform::Date::now().timeIntervalSince1970() - referenceDate;
    // Rounds down to the full minute: at 12:34:10 the entries are 12:34:00, 12:34:20 and 12:34:40.
    // The reference date is itself a whole minute, so subtracting it does not move the boundary.
    const double startOfMinute = std::floor(sinceReference / 60) * 60 + referenceDate;
    platform::Timeline timeline;
    for (double offset : { 0.0, 20.0, 40.0 })
        timeline.entries.append({ platform::Date(startOfMinute + offset), configuration });
    timeline.policy = platform::ReloadPolicy::atEnd();
    return timeline;
}

} // namespace clockwidgets
