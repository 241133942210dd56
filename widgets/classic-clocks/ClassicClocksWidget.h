#pragma once

#include "widgets/clocks-common/ClockWidgetProvider.h"

#include <QObject>

namespace classicclocks {

// The root view: the medium or large layout, padded, on the theme background.
struct QXWidgetView {
    platform::WidgetFamily family;
    platform::TimelineEntry entry;
    double padding = 10;
    platform::WKView body() const;
};

// The classic-clocks widget plug-in.
class ClassicClocksWidget final : public QObject, public clockwidgets::ClockWidgetProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_WIDGET_PROVIDER_IID FILE "classic-clocks.json")
    Q_INTERFACES(platform::WidgetProvider)

public:
    platform::WidgetDescription widgetDescription() const override;
    platform::WKView view(const platform::TimelineEntry& entry, platform::WidgetFamily family) const override;
};

} // namespace classicclocks
