/*
 * Answers the host's requests for placeholder, snapshot and timeline by handing them to
 * ProviderWithIntent and passing the results on. The context is ignored, and each completion is
 * called once before the method returns.
 */
#include "widgets/clocks-common/ClockWidgetProvider.h"

#include "widgets/clocks-common/ProviderWithIntent.h"

namespace clockwidgets {

platform::TimelineEntry ClockWidgetProvider::placeholder(const platform::TimelineContext&) const
{
    return ProviderWithIntent::placeholder();
}

void ClockWidgetProvider::getSnapshot(const platform::IntentValues& configuration,
    const platform::TimelineContext&,
    const std::function<void(const platform::TimelineEntry&)>& completion) const
{
    completion(ProviderWithIntent::snapshot(configuration));
}

void ClockWidgetProvider::getTimeline(const platform::IntentValues& configuration,
    const platform::TimelineContext&, const std::function<void(const platform::Timeline&)>& completion) const
{
    completion(ProviderWithIntent::timeline(configuration));
}

std::optional<ClockIntent> ClockWidgetProvider::intentOf(
    const platform::TimelineEntry& entry, const QString& cityParameter)
{
    // Placeholder entries carry no configuration, and this keeps them distinct from a
    // configuration whose values are all unset.
    if (!entry.configuration)
        return std::nullopt;
    return ClockIntent::fromValues(*entry.configuration, cityParameter);
}

} // namespace clockwidgets
