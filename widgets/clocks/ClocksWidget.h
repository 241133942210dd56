#pragma once

#include "widgets/clocks-common/ClockWidgetProvider.h"

#include <QObject>

namespace clockswidget {

// The root view: the layout of the size, padded, on the theme background.
struct QXWidgetView {
    platform::WidgetFamily family;
    platform::TimelineEntry entry;
    double padding = 10;
    platform::WKView body() const;
};

// The clocks widget plug-in.
class ClocksWidget final : public QObject, public clockwidgets::ClockWidgetProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_WIDGET_PROVIDER_IID FILE "clocks.json")
    Q_INTERFACES(platform::WidgetProvider)

public:
    platform::WidgetDescription widgetDescription() const override;
    platform::WKView view(const platform::TimelineEntry& entry, platform::WidgetFamily family) const override;
};

} // namespace clockswidget
