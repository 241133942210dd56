#pragma once

#include "platform/widgetkit/WidgetProvider.h"
#include "widgets/clocks-common/ClockIntent.h"

namespace clockwidgets {

// The provider half every clock widget shares: the timeline rule, the placeholder and the
// snapshot. Each widget adds its description and its views.
class ClockWidgetProvider : public platform::WidgetProvider {
public:
    // The root view's padding around the layouts.
    static constexpr double padding = 10.0;

    platform::TimelineEntry placeholder(const platform::TimelineContext& context) const override;
    void getSnapshot(const platform::IntentValues& configuration, const platform::TimelineContext& context,
        const std::function<void(const platform::TimelineEntry&)>& completion) const override;
    void getTimeline(const platform::IntentValues& configuration, const platform::TimelineContext& context,
        const std::function<void(const platform::Timeline&)>& completion) const override;

    // The clock views show hours and minutes: the entries of a minute look alike.
    double shownTimeUnit() const override { return 60; }

    // The entry's configuration read with this widget's city list name.
    static std::optional<ClockIntent> intentOf(
        const platform::TimelineEntry& entry, const QString& cityParameter);
};

} // namespace clockwidgets
