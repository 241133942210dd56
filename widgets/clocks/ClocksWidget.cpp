/*
 * Describes the clocks widget to its host and builds its view. A call to view makes a fresh root
 * view from the family, entry and padding, which passes them on with the three layouts.
 */
#include "widgets/clocks/ClocksWidget.h"

#include "widgets/clocks-common/ClockWidgetLayout.h"
#include "widgets/clocks/ClocksLayouts.h"

namespace clockswidget {

platform::WKView QXWidgetView::body() const
{
    // The layouts stand in the order small, medium, large.
    return clockwidgets::familyRootView<WidgetClockSmall, WidgetClockMedium, WidgetClockLarge>(
        family, entry, QStringLiteral("clock"), padding);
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
