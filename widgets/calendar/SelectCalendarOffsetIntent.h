#pragma once

#include "platform/widgetkit/IntentsHandler.h"
#include "widgets/calendar/CalendarTheme.h"

#include <optional>

namespace calendarwidget {

// The configuration of a calendar widget as the host stores it: "monthoffset", a list of at most
// one identified offset object, and "theme", a number.
struct SelectCalendarOffsetIntent {
    static constexpr const char* monthoffsetKey = "monthoffset";
    static constexpr const char* themeKey = "theme";

    std::optional<platform::IntentObject> monthoffset;
    // Numbers outside the theme's range read as none.
    std::optional<Theme> theme;

    static SelectCalendarOffsetIntent fromValues(const platform::IntentValues& values);
};

// The timeline entry of the calendar widget: a moment and, but in a placeholder, a configuration.
struct SimpleEntryIntent {
    platform::Date date;
    std::optional<SelectCalendarOffsetIntent> configuration;

    static SimpleEntryIntent fromEntry(const platform::TimelineEntry& entry);
    // The configured month offset; 0 without one.
    qint64 monthOffset() const;
    // A whole signed decimal number ("+3", "-12"); 0 for anything else or beyond 64 bits.
    static qint64 parseMonthOffset(const QString& text);
};

} // namespace calendarwidget
