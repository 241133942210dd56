#include "ClocksWidget.h"

#include "ClocksLayouts.h"
#include "widgets/clocks-common/ClockViewParts.h"

namespace clockswidget {

platform::WKView QXWidgetView::body() const
{
    const auto configuration = clockwidgets::ClockWidgetProvider::intentOf(entry, QStringLiteral("clock"));
    platform::WKView layout;
    switch (family) {
    case platform::WidgetFamily::Small:
        layout = WidgetClockSmall(entry.date, configuration, padding).body();
        break;
    case platform::WidgetFamily::Medium:
        layout = WidgetClockMedium(entry.date, configuration, padding).body();
        break;
    case platform::WidgetFamily::Large:
        layout = WidgetClockLarge(entry.date, configuration, padding).body();
        break;
    default:
        return platform::WKView::empty();
    }
    return clockwidgets::ClockViewParts::rootView(layout, configuration, padding);
}

platform::WidgetDescription ClocksWidget::widgetDescription() const
{
    return { QStringLiteral("com.korvane.zv.clocks"), QStringLiteral("Zonavia"),
        QStringLiteral(
            "Add clocks for cities to check time at those locations. Clocks configuration available"),
        platform::WidgetMetrics::hostedFamilies(), QStringLiteral("SelectClocksIntent") };
}

platform::WKView ClocksWidget::view(const platform::TimelineEntry& entry, platform::WidgetFamily family) const
{
    return QXWidgetView { family, entry, padding }.body();
}

} // namespace clockswidget
