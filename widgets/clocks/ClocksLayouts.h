#pragma once

#include "ClockTile.h"

namespace clockswidget {

// The layouts per size; each counts the chosen clocks itself and shows what its size holds.
struct ClocksLayout {
    platform::Date date;
    std::optional<SelectClocksIntent> configuration;
    qsizetype numberOfSelectedClock = 0;
    double padding = 0;
    ClocksLayout(platform::Date date, const std::optional<SelectClocksIntent>& configuration, double padding);
    platform::WKView clockTileAt(qsizetype index) const;
};

struct WidgetClockSmall : ClocksLayout {
    using ClocksLayout::ClocksLayout;
    platform::WKView body() const;
};

struct WidgetClockMedium : ClocksLayout {
    using ClocksLayout::ClocksLayout;
    platform::WKView body() const;
};

struct WidgetClockLarge : ClocksLayout {
    using ClocksLayout::ClocksLayout;
    platform::WKView body() const;
};

} // namespace clockswidget
