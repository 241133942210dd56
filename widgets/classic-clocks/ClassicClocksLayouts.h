#pragma once

#include "widgets/classic-clocks/ClassicClockRow.h"
#include "widgets/clocks-common/ClockWidgetLayout.h"

namespace classicclocks {

// Up to two rows, one above the other with a thin line between.
struct WidgetClockMedium : clockwidgets::ClockLayout<SelectClassicClocksIntent> {
    using ClockLayout::ClockLayout;
    platform::WKView body() const;
};

// Up to four rows in quarters of the height.
struct WidgetClockLarge : clockwidgets::ClockLayout<SelectClassicClocksIntent> {
    using ClockLayout::ClockLayout;
    platform::WKView body() const;
};

} // namespace classicclocks
