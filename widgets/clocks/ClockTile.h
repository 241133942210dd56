#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"
#include "widgets/clocks-common/ClockIntent.h"

#include <optional>

namespace clockswidget {

using SelectClocksIntent = clockwidgets::ClockIntent;

// The time with the AM/PM symbol above it at the left.
struct WidgetTimeDigital {
    platform::Date date;
    std::optional<SelectClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    platform::WKView body() const;
};

struct WidgetComplicationCityName {
    QString cityName;
    platform::WKView body() const;
};

struct WidgetComplicationBottom {
    platform::Date date;
    std::optional<SelectClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    bool isLeft = true;
    platform::WKView body() const;
};

struct WidgetComplicationLed {
    platform::Date date;
    std::optional<SelectClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    platform::WKView body() const;
};

// One rounded tile: left detail and light at the top, the time in the middle, city name and
// right detail at the bottom.
struct WidgetWorldClockView {
    platform::Date date;
    std::optional<SelectClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    static platform::ViewColor tileBackgroundColor(const std::optional<SelectClocksIntent>& configuration);
    platform::WKView body() const;
};

} // namespace clockswidget
