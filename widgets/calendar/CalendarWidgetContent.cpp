/*
 * Describes the calendar widget to its host and turns a timeline entry into the view to draw,
 * passing on the entry's date, month offset and theme.
 */
#include "widgets/calendar/CalendarWidgetContent.h"

#include "widgets/calendar/QXWidgetView.h"
#include "widgets/calendar/SelectCalendarOffsetIntent.h"

namespace calendarwidget {

platform::WidgetDescription CalendarWidgetContent::description()
{
    return { QStringLiteral("com.korvane.zv.cal"), QStringLiteral("Zonavia Calendar"),
        QStringLiteral("Display Calendars for your need. Calendar configuration available."),
        platform::WidgetMetrics::hostedFamilies(), QStringLiteral("SelectCalendarOffsetIntent") };
}

platform::WKView CalendarWidgetContent::view(
    const platform::TimelineEntry& entry, platform::WidgetFamily family)
{
    const SimpleEntryIntent simple = SimpleEntryIntent::fromEntry(entry);
    // An entry may come without a configuration; the theme is then left empty, which CalendarTheme
    // treats like the system-coloured themes.
    const std::optional<Theme> theme = simple.configuration ? simple.configuration->theme : std::nullopt;
    return QXWidgetView { family, simple.date, simple.monthOffset(), theme }.body();
}

} // namespace calendarwidget
