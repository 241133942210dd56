#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"
#include "widgets/clocks-common/ClockIntent.h"

#include <optional>

namespace classicclocks {

using SelectClassicClocksIntent = clockwidgets::ClockIntent;

// The large time with its AM/PM symbol beside it.
struct WidgetClassicTimeDigital {
    platform::Date date;
    std::optional<SelectClassicClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    platform::WKView body() const;
};

struct WidgetClassicComplicationCityName {
    QString cityName;
    platform::WKView body() const;
};

struct WidgetClassicComplicationBottom {
    platform::Date date;
    std::optional<SelectClassicClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    bool isLeft = true;
    platform::WKView body() const;
};

struct WidgetClassicComplicationLed {
    platform::Date date;
    std::optional<SelectClassicClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    platform::WKView body() const;
};

// One clock row: city and left detail at the left, time and right detail at the right, and the
// business-hours light at the right edge when asked for.
struct WidgetClassicWorldClockView {
    platform::Date date;
    std::optional<SelectClassicClocksIntent> configuration;
    std::optional<QString> clockIdentifier;
    QSizeF geometry;
    bool isledvisible = false;
    double adjustedWidh = 0;

    static WidgetClassicWorldClockView clockRowAt(platform::Date date,
        const std::optional<SelectClassicClocksIntent>& configuration, QSizeF geometry, qsizetype index);
    platform::WKView body() const;
};

} // namespace classicclocks
