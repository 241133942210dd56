#include "MiniClocksWidget.h"

#include "MiniClocksLayouts.h"
#include "widgets/clocks-common/ClockViewParts.h"

namespace miniclocks {

platform::WKView QXWidgetView::body() const
{
    const auto configuration
        = clockwidgets::ClockWidgetProvider::intentOf(entry, QStringLiteral("miniclock"));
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

platform::WidgetDescription MiniClocksWidget::widgetDescription() const
{
    return { QStringLiteral("com.korvane.zv.miniclocks"), QStringLiteral("Zonavia Mini"),
        QStringLiteral("Add mini clocks for cities to check time at those locations. Mini clocks "
                       "configuration available"),
        platform::WidgetMetrics::hostedFamilies(), QStringLiteral("SelectMiniClocksIntent") };
}

platform::WKView MiniClocksWidget::view(
    const platform::TimelineEntry& entry, platform::WidgetFamily family) const
{
    return QXWidgetView { family, entry, padding }.body();
}

} // namespace miniclocks
