/*
 * Arranges the city tiles for the three widget sizes. Each body gives an empty view when no clock
 * is selected, and otherwise waits for the size from a geometry reader to work out the tile
 * frames. Tiles come from the inherited clockTileAt by index, and a count above the size's limit
 * also ends in an empty view.
 */
#include "widgets/mini-clocks/MiniClocksLayouts.h"

namespace miniclocks {

using platform::HorizontalAlignment;
using platform::WKView;

WKView WidgetClockSmall::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    // The closure holds a copy, so it does not depend on how long this object lives.
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
        // Half the height less the gap: with height 150 and padding 10 a tile is 70 high. A single
        // tile keeps that height, and the spacer fills the rest.
        auto tile
            = [&](qsizetype i) { return self.clockTileAt(i).frame(std::nullopt, (size.height() - p) / 2); };
        switch (self.numberOfSelectedClock) {
        case 1:
            return WKView::vstack({ tile(0), WKView::spacer() });
        case 2:
            return WKView::vstack({ tile(0), WKView::spacer(p), tile(1) });
        default:
            return WKView::empty();
        }
    });
}

WKView WidgetClockMedium::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
        if (self.numberOfSelectedClock > maximumClocks)
            return WKView::empty();
        return clockwidgets::tilePairRows(
            self.numberOfSelectedClock,
            [&](qsizetype i) {
                return self.clockTileAt(i).frame((size.width() - p) / 2, (size.height() - p) / 2);
            },
            p);
    });
}

WKView WidgetClockLarge::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const qsizetype n = self.numberOfSelectedClock;
        if (n > maximumClocks)
            return WKView::empty();
        const double p = self.padding;
        const bool packed = n >= 7;
        // Seven or eight clocks need four rows and three gaps: height 330 with padding 10 gives
        // (330 - 30) / 4 = 75. Fewer clocks get (330 - 10) / 4 = 80, and their three rows at most
        // leave space for the trailing spacer.
        const double height = packed ? (size.height() - 3 * p) / 4 : (size.height() - p) / 4;
        auto tile = [&](qsizetype i) { return self.clockTileAt(i).frame((size.width() - p) / 2, height); };
        auto single = [&](qsizetype i) { return WKView::hstack({ tile(i), WKView::spacer() }); };
        auto pair = [&](qsizetype i, qsizetype j) {
            return WKView::hstack({ tile(i), WKView::spacer(p), tile(j) });
        };
        const WKView gap = WKView::spacer(0).frame(std::nullopt, p);
        QList<WKView> rows;
        // Five clocks give the rows (0, 1), (2, 3) and 4 alone, with a spacer holding the last
        // tile at the leading edge.
        for (qsizetype i = 0; i < n; i += 2) {
            if (i > 0)
                rows.append(gap);
            rows.append(i + 1 < n ? pair(i, i + 1) : single(i));
        }
        if (!packed)
            rows.append(WKView::spacer());
        return WKView::vstack(
            rows, HorizontalAlignment::Center, packed ? std::optional<double>(0) : std::nullopt);
    });
}

} // namespace miniclocks
