#pragma once

#include "ClassicClockRow.h"

namespace classicclocks {

// Up to two rows, one above the other with a thin line between.
struct WidgetClockMedium {
    platform::Date date;
    std::optional<SelectClassicClocksIntent> configuration;
    qsizetype numberOfSelectedClock = 0;
    double padding = 0;
    WidgetClockMedium(
        platform::Date date, const std::optional<SelectClassicClocksIntent>& configuration, double padding);
    platform::WKView body() const;
};

// Up to four rows in quarters of the height.
struct WidgetClockLarge {
    platform::Date date;
    std::optional<SelectClassicClocksIntent> configuration;
    qsizetype numberOfSelectedClock = 0;
    double padding = 0;
    WidgetClockLarge(
        platform::Date date, const std::optional<SelectClassicClocksIntent>& configuration, double padding);
    platform::WKView body() const;
};

} // namespace classicclocks
