#include "widgets/calendar/QXWidgetView.h"

#include "widgets/calendar/ExtenderView.h"
#include "widgets/calendar/MiniCalendar.h"
#include "widgets/calendar/WidgetDateView.h"

#include <algorithm>

namespace calendarwidget {

using platform::WKView;

namespace {

// The calendar's month arithmetic takes an int; an offset no configuration offers is held to a
// range that still names a month (or fails there and shows the present one).
int monthsFrom(qint64 offset, int position)
{
    constexpr qint64 limit = 1'000'000;
    return int(std::clamp<qint64>(offset, -limit, limit)) + position;
}

} // namespace

WKView MonthCell::body(
    platform::Date date, qint64 offset, std::optional<Theme> theme, int position, double padding)
{
    const MiniCalendar calendar { monthsFrom(offset, position), QStringLiteral("SF Pro Text"), 12, true,
        MiniCalendarCurrentDayStyle::circlefull, CalendarTheme::themeTextColor(theme),
        CalendarTheme::themeCurrentDayColor(theme), CalendarTheme::themeHighlightColor(theme), true, true,
        std::nullopt, date };
    // The calendar fills whatever it is offered, so it is laid out once, for the place it gets,
    // rather than measured by every stack above it.
    const WKView month = calendar.body();
    return WKView::zstack({ ExtenderView::body(), WKView::geometryReader([month](QSizeF) { return month; }) })
        .padding(padding);
}

WKView QXWidgetViewSmall::body() const
{
    return MonthCell::body(date, offset, theme, 0, 8);
}

WKView QXWidgetViewMedium::body() const
{
    return WKView::hstack(
        { MonthCell::body(date, offset, theme, 0, 10), MonthCell::body(date, offset, theme, 1, 10) },
        platform::VerticalAlignment::Center, 0);
}

WKView QXWidgetViewLarge::body() const
{
    const WKView dateTexts
        = WidgetDateView(date).body().foregroundColor(CalendarTheme::themeTextColor(theme));
    const WKView top
        = WKView::hstack({ WKView::vstack({ dateTexts }, platform::HorizontalAlignment::Center, 0),
                             WKView::vstack({ MonthCell::body(date, offset, theme, 0, 10) },
                                 platform::HorizontalAlignment::Center, 0) },
            platform::VerticalAlignment::Center, 0);
    const WKView bottom = WKView::hstack(
        { MonthCell::body(date, offset, theme, 1, 10), MonthCell::body(date, offset, theme, 2, 10) },
        platform::VerticalAlignment::Center, 0);
    return WKView::vstack({ top, bottom }, platform::HorizontalAlignment::Center, 0);
}

WKView QXWidgetView::body() const
{
    WKView content;
    switch (family) {
    case platform::WidgetFamily::Small:
        content = QXWidgetViewSmall { date, offset, theme }.body();
        break;
    case platform::WidgetFamily::Medium:
        content = QXWidgetViewMedium { date, offset, theme }.body();
        break;
    case platform::WidgetFamily::Large:
        content = QXWidgetViewLarge { date, offset, theme }.body();
        break;
    default:
        return WKView::empty();
    }
    const auto background = backgroundColor();
    return background ? content.background(*background) : content;
}

} // namespace calendarwidget
