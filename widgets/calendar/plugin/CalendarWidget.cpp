/*
 * Forwards the host's calls and keeps no state: CalendarWidgetContent supplies the description and
 * the view, ProviderWithIntent the placeholder, snapshot and timeline.
 */
#include "widgets/calendar/plugin/CalendarWidget.h"

#include "widgets/calendar/CalendarWidgetContent.h"
#include "widgets/calendar/ProviderWithIntent.h"

namespace calendarwidget {

platform::WidgetDescription CalendarWidget::widgetDescription() const
{
    return CalendarWidgetContent::description();
}

platform::TimelineEntry CalendarWidget::placeholder(const platform::TimelineContext&) const
{
    return ProviderWithIntent::placeholder();
}

// The completion runs once, before this method returns, so the caller must be ready for the result
// during the call. The context has no influence on the entry.
void CalendarWidget::getSnapshot(const platform::IntentValues& configuration,
    const platform::TimelineContext&,
    const std::function<void(const platform::TimelineEntry&)>& completion) const
{
    completion(ProviderWithIntent::snapshot(configuration));
}

void CalendarWidget::getTimeline(const platform::IntentValues& configuration,
    const platform::TimelineContext&, const std::function<void(const platform::Timeline&)>& completion) const
{
    // Also completes synchronously, with the timeline built from the configuration alone.
    completion(ProviderWithIntent::timeline(configuration));
}

platform::WKView CalendarWidget::view(
    const platform::TimelineEntry& entry, platform::WidgetFamily family) const
{
    return CalendarWidgetContent::view(entry, family);
}

} // namespace calendarwidget
