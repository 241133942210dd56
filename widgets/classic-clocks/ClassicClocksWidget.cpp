#include "ClassicClocksWidget.h"

#include "ClassicClocksLayouts.h"
#include "widgets/clocks-common/ClockViewParts.h"

namespace classicclocks {

platform::WKView QXWidgetView::body() const
{
    const auto configuration = clockwidgets::ClockWidgetProvider::intentOf(entry, QStringLiteral("clock"));
    switch (family) {
    case platform::WidgetFamily::Medium:
        return clockwidgets::ClockViewParts::rootView(
            WidgetClockMedium(entry.date, configuration, padding).body(), configuration, padding);
    case platform::WidgetFamily::Large:
        return clockwidgets::ClockViewParts::rootView(
            WidgetClockLarge(entry.date, configuration, padding).body(), configuration, padding);
    default:
        return platform::WKView::empty();
    }
}

platform::WidgetDescription ClassicClocksWidget::widgetDescription() const
{
    return { QStringLiteral("com.korvane.zv.classicclocks"), QStringLiteral("Zonavia Classic"),
        QStringLiteral(
            "Add classic clocks for cities to check time at those locations. Clocks configuration available"),
        { platform::WidgetFamily::Medium, platform::WidgetFamily::Large },
        QStringLiteral("SelectClassicClocksIntent") };
}

platform::WKView ClassicClocksWidget::view(
    const platform::TimelineEntry& entry, platform::WidgetFamily family) const
{
    return QXWidgetView { family, entry, padding }.body();
}

} // namespace classicclocks
