#pragma once

#include "widgets/clocks-common/ClockWidgetLayout.h"
#include "widgets/clocks/ClockTile.h"

namespace clockswidget {

// The layouts per size; each counts the chosen clocks itself and shows what its size holds.
struct ClocksLayout : clockwidgets::ClockLayout<SelectClocksIntent, WidgetWorldClockView> {
    using ClockLayout::ClockLayout;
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
