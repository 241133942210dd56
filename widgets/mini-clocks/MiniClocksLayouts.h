#pragma once

#include "MiniClockTile.h"

namespace miniclocks {

// The layouts per size: up to two, four and eight tiles; more than that shows nothing.
struct MiniClocksLayout {
    platform::Date date;
    std::optional<SelectMiniClocksIntent> configuration;
    qsizetype numberOfSelectedClock = 0;
    double padding = 0;
    MiniClocksLayout(
        platform::Date date, const std::optional<SelectMiniClocksIntent>& configuration, double padding);
    platform::WKView clockTileAt(qsizetype index) const;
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
