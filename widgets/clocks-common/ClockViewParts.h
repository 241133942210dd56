#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"
#include "widgets/clocks-common/ClockIntent.h"
#include "widgets/clocks-common/TimeFormat.h"

#include <optional>

namespace clockwidgets {

// What the clock views of every widget compute alike: the city name of an identifier, the time
// and AM/PM texts, the business-hours light and the root view's padding and background.
class ClockViewParts {
public:
    // The part of the identifier before the first ", "; empty without identifier.
    static QString cityName(const std::optional<QString>& identifier);
    static TimeFormat effectiveTimeFormat(const std::optional<ClockIntent>& configuration);
    static QString visibleAmPmText(const std::optional<ClockIntent>& configuration, platform::Date date,
        const std::optional<QString>& clockIdentifier);
    static QString timeText(const std::optional<ClockIntent>& configuration, platform::Date date,
        const std::optional<QString>& clockIdentifier);
    // Clear unless the configuration asks for the light; else green, orange or red by status.
    static platform::ViewColor ledColor(const std::optional<ClockIntent>& configuration, platform::Date date,
        const std::optional<QString>& clockIdentifier);
    static platform::WKView led(const std::optional<ClockIntent>& configuration, platform::Date date,
        const std::optional<QString>& clockIdentifier);
    // The layout padded on every edge with the theme background behind it.
    static platform::WKView rootView(
        const platform::WKView& layout, const std::optional<ClockIntent>& configuration, double padding);
};

} // namespace clockwidgets
