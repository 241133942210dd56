#pragma once

#include "platform/widgetkit/ViewEnvironment.h"

#include <optional>

namespace calendarwidget {

// The colour theme of a calendar widget configuration: 0 to 10; 0 and 1 leave the colours to the
// system.
enum class Theme { unknown = 0, system, white, graphite, slate, black, pink, red, sand, purple, sky };

class CalendarTheme {
public:
    // A theme of the number; none for numbers outside 0 to 10.
    static std::optional<Theme> fromRawValue(int value);
    // The widget's background: none without a theme and for themes 0 and 1.
    static std::optional<platform::ViewColor> backgroundColor(std::optional<Theme> theme);
    static platform::ViewColor themeTextColor(std::optional<Theme> theme);
    static platform::ViewColor themeCurrentDayColor(std::optional<Theme> theme);
    static platform::ViewColor themeHighlightColor(std::optional<Theme> theme);
};

} // namespace calendarwidget
