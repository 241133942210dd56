#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/calendar/CalendarTheme.h"

#include <optional>

namespace calendarwidget {

// The calendar widget's view of one entry: one month (small), two side by side (medium), or the
// date texts beside the first month with two more below (large), on the theme's background.
struct QXWidgetView {
    platform::WidgetFamily family = platform::WidgetFamily::Small;
    platform::Date date;
    qint64 offset = 0;
    std::optional<Theme> theme;

    platform::WKView body() const;
    std::optional<platform::ViewColor> backgroundColor() const
    {
        return CalendarTheme::backgroundColor(theme);
    }
};

struct QXWidgetViewSmall {
    platform::Date date;
    qint64 offset = 0;
    std::optional<Theme> theme;
    platform::WKView body() const;
};

struct QXWidgetViewMedium {
    platform::Date date;
    qint64 offset = 0;
    std::optional<Theme> theme;
    platform::WKView body() const;
};

struct QXWidgetViewLarge {
    platform::Date date;
    qint64 offset = 0;
    std::optional<Theme> theme;
    platform::WKView body() const;
};

// The month calendar at a position among its neighbours (0, 1, 2), centred in all the space its
// container offers, padded on every edge.
class MonthCell {
public:
    static platform::WKView body(
        platform::Date date, qint64 offset, std::optional<Theme> theme, int position, double padding);
};

} // namespace calendarwidget
