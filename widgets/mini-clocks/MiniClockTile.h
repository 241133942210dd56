#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"
#include "widgets/clocks-common/ClockIntent.h"

#include <optional>

namespace miniclocks {

using SelectMiniClocksIntent = clockwidgets::ClockIntent;

// The time with the AM/PM symbol at the right edge, centred on it.
struct WidgetTimeDigital {
    platform::Date date;
    std::optional<SelectMiniClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    platform::WKView body() const;
};

struct WidgetComplicationCityName {
    QString cityName;
    platform::WKView body() const;
};

struct WidgetComplicationLed {
    platform::Date date;
    std::optional<SelectMiniClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    platform::WKView body() const;
};

// A small rounded tile: city name and light at the top, the time below.
struct WidgetWorldClockView {
    platform::Date date;
    std::optional<SelectMiniClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    static platform::ViewColor tileBackgroundColor(
        const std::optional<SelectMiniClocksIntent>& configuration);
    platform::WKView body() const;
};

} // namespace miniclocks
