#include "ClocksLayouts.h"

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
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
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
        auto framedTile = [&](qsizetype i) { return self.clockTileAt(i).frame(width, height); };
        auto singleTileRowAt = [&](qsizetype i) {
            return WKView::hstack({ framedTile(i), WKView::spacer() });
        };
        auto tilePairRow = [&](qsizetype i, qsizetype j) {
            return WKView::hstack({ framedTile(i), WKView::spacer(p), framedTile(j) });
        };
        switch (self.numberOfSelectedClock) {
        case 1:
            return WKView::vstack({ singleTileRowAt(0), WKView::spacer() });
        case 2:
            return WKView::vstack({ tilePairRow(0, 1), WKView::spacer() });
        case 3:
            return WKView::vstack({ tilePairRow(0, 1), WKView::spacer(p), singleTileRowAt(2) });
        default:
            return WKView::vstack({ tilePairRow(0, 1), WKView::spacer(p), tilePairRow(2, 3) });
        }
    });
}

} // namespace clockswidget
