/*
 * Describes the mini-clocks widget to the host and turns a timeline entry into the view for the
 * requested size.
 */
#include "widgets/mini-clocks/MiniClocksWidget.h"

#include "widgets/clocks-common/ClockWidgetLayout.h"
#include "widgets/mini-clocks/MiniClocksLayouts.h"

namespace miniclocks {

platform::WKView QXWidgetView::body() const
{
    // The parameter name has to match the one the intent handler answers for, as the selected
    // cities are stored under it.
    return clockwidgets::familyRootView<WidgetClockSmall, WidgetClockMedium, WidgetClockLarge>(
        family, entry, QStringLiteral("miniclock"), padding);
}

platform::WidgetDescription MiniClocksWidget::widgetDescription() const
{
    // The snapshot code recognises this widget by the ".miniclocks" ending of its kind.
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
