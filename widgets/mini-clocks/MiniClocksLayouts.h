#pragma once

#include "widgets/clocks-common/ClockWidgetLayout.h"
#include "widgets/mini-clocks/MiniClockTile.h"

namespace miniclocks {

// The layouts per size: up to two, four and eight tiles; more than that shows nothing.
struct MiniClocksLayout : clockwidgets::ClockLayout<SelectMiniClocksIntent, WidgetWorldClockView> {
    using ClockLayout::ClockLayout;
};

struct WidgetClockSmall : MiniClocksLayout {
    static constexpr int maximumClocks = 2;
    using MiniClocksLayout::MiniClocksLayout;
    platform::WKView body() const;
};

struct WidgetClockMedium : MiniClocksLayout {
    static constexpr int maximumClocks = 4;
    using MiniClocksLayout::MiniClocksLayout;
    platform::WKView body() const;
};

struct WidgetClockLarge : MiniClocksLayout {
    static constexpr int maximumClocks = 8;
    using MiniClocksLayout::MiniClocksLayout;
    platform::WKView body() const;
};

} // namespace miniclocks
