/*
 * Lays out the chosen world clocks for three widget sizes: one tile, two side by side, or rows of
 * pairs. A layout with fewer than one chosen clock draws an empty view, so tile 0 is asked for
 * only when it exists.
 */
#include "widgets/clocks/ClocksLayouts.h"

namespace clockswidget {

using platform::WKView;

WKView WidgetClockSmall::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    return clockTileAt(0).fill();
}

WKView WidgetClockMedium::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    // The closure holds a copy, so it needs nothing from this layout once body has returned.
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
        // The gap is taken off before halving: 330 wide with a padding of 10 gives two tiles of
        // 160.
        const double width = (size.width() - p) / 2;
        if (self.numberOfSelectedClock == 1)
            return WKView::hstack({ self.clockTileAt(0).frame(width, std::nullopt), WKView::spacer() });
        return WKView::hstack({ self.clockTileAt(0).frame(width, std::nullopt), WKView::spacer(p),
            self.clockTileAt(1).frame(width, std::nullopt) });
    });
}

WKView WidgetClockLarge::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
        const double width = (size.width() - p) / 2;
        const double height = (size.height() - p) / 2;
        // More than four chosen clocks show the first four.
        return clockwidgets::tilePairRows(
            std::min<qsizetype>(self.numberOfSelectedClock, 4),
            [&](qsizetype i) { return self.clockTileAt(i).frame(width, height); }, p);
    });
}

} // namespace clockswidget
