/*
 * Stacks clock rows into the medium and large layouts once the geometry reader supplies the
 * available size. Each row gets a fixed share of the height, so fewer clocks leave room at the
 * bottom instead of stretching the rows. Indices start at 0, and clocks beyond the layout's
 * capacity are not drawn.
 */
#include "widgets/classic-clocks/ClassicClocksLayouts.h"

#include "widgets/clocks-common/WidgetTheme.h"

namespace classicclocks {

using platform::HorizontalAlignment;
using platform::WKView;

namespace {

WKView separator(const std::optional<SelectClassicClocksIntent>& configuration)
{
    return WKView::rectangle(clockwidgets::WidgetTheme::themeTextColor(configuration).withOpacity(0.1))
        .frame(std::nullopt, 1);
}

WKView row(platform::Date date, const std::optional<SelectClassicClocksIntent>& configuration,
    QSizeF geometry, qsizetype index)
{
    return WidgetClassicWorldClockView::clockRowAt(date, configuration, geometry, index).body();
}

} // namespace

WKView WidgetClockMedium::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    // The closure holds a copy instead of this, so it stays valid even if it runs after the layout
    // is gone.
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
        const double w = size.width(), h = size.height();
        // The padding taken off here returns as the two spacers around the separator: a height of
        // 170 with padding 10 gives rows of 80 and spacers of 5.
        auto framedRow
            = [&](qsizetype i) { return row(self.date, self.configuration, size, i).frame(w, (h - p) / 2); };
        if (self.numberOfSelectedClock == 1)
            return WKView::vstack({ framedRow(0), WKView::spacer() });
        return WKView::vstack({ framedRow(0), WKView::spacer(p / 2), separator(self.configuration),
            WKView::spacer(p / 2), framedRow(1) });
    });
}

WKView WidgetClockLarge::body() const
{
    if (numberOfSelectedClock < 1)
        return WKView::empty();
    const auto self = *this;
    return WKView::geometryReader([self](QSizeF size) {
        const double p = self.padding;
        const double w = size.width(), h = size.height();
        auto framedRow
            = [&](qsizetype i) { return row(self.date, self.configuration, size, i).frame(w, (h - p) / 4); };
        // Each row that has another below it forms a block of one quarter of the full height,
        // separator included.
        auto rowWithSeparatorAt = [&](qsizetype i) {
            return WKView::vstack(
                { framedRow(i), WKView::spacer(p / 4), separator(self.configuration), WKView::spacer(p / 4) },
                HorizontalAlignment::Center, 0)
                .frame(std::nullopt, h / 4);
        };
        QList<WKView> rows;
        // The early return above ensures n is at least 1, so n - 1 is a valid index. With three
        // clocks, rows 0 and 1 get separators, row 2 follows without one, and a spacer fills the
        // rest.
        const qsizetype n = std::min<qsizetype>(self.numberOfSelectedClock, 4);
        for (qsizetype i = 0; i + 1 < n; ++i)
            rows.append(rowWithSeparatorAt(i));
        rows.append(framedRow(n - 1));
        if (n < 4)
            rows.append(WKView::spacer());
        return WKView::vstack(rows, HorizontalAlignment::Center, 0);
    });
}

} // namespace classicclocks
