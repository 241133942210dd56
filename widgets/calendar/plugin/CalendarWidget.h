#pragma once

#include "platform/widgetkit/WidgetProvider.h"

#include <QObject>

namespace calendarwidget {

// The calendar widget plug-in: months of the user's calendar for a configured month offset and
// theme, in the small, medium and large sizes.
class CalendarWidget final : public QObject, public platform::WidgetProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_WIDGET_PROVIDER_IID FILE "calendar.json")
    Q_INTERFACES(platform::WidgetProvider)

public:
    platform::WidgetDescription widgetDescription() const override;
    platform::TimelineEntry placeholder(const platform::TimelineContext& context) const override;
    void getSnapshot(const platform::IntentValues& configuration, const platform::TimelineContext& context,
        const std::function<void(const platform::TimelineEntry&)>& completion) const override;
    void getTimeline(const platform::IntentValues& configuration, const platform::TimelineContext& context,
        const std::function<void(const platform::Timeline&)>& completion) const override;
    platform::WKView view(const platform::TimelineEntry& entry, platform::WidgetFamily family) const override;
};

} // namespace calendarwidget
