/*
 * Describes the widget to the host and builds its view through the shared familyRootView, which
 * receives the layouts as type arguments.
 */
#include "widgets/classic-clocks/ClassicClocksWidget.h"

#include "widgets/classic-clocks/ClassicClocksLayouts.h"
#include "widgets/clocks-common/ClockWidgetLayout.h"

namespace classicclocks {

platform::WKView QXWidgetView::body() const
{
    // There is no small layout: void takes its place, in keeping with the medium and large
    // families offered in the description.
    return clockwidgets::familyRootView<void, WidgetClockMedium, WidgetClockLarge>(
        family, entry, QStringLiteral("clock"), padding);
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
    // The padding passed here replaces the view's default of 10.
    return QXWidgetView { family, entry, padding }.body();
}

} // namespace classicclocks
