#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"
#include "platform/widgetkit/WidgetProvider.h"
#include "widgets/clocks-common/ClockViewParts.h"
#include "widgets/clocks-common/ClockWidgetProvider.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace clockwidgets {

// What every clock layout starts from: the entry's date and configuration, how many clocks the
// configuration chose, and the padding between tiles. `Tile` is the widget's own tile view (void
// for a widget whose layouts build rows instead); clockTileAt builds it for one chosen clock.
template <typename Intent, typename Tile = void> struct ClockLayout {
    platform::Date date;
    std::optional<Intent> configuration;
    qsizetype numberOfSelectedClock = 0;
    double padding = 0;

    ClockLayout(platform::Date date, const std::optional<Intent>& configuration, double padding)
        : date(date)
        , configuration(configuration)
        , numberOfSelectedClock(configuration ? configuration->numberOfClocks() : 0)
        , padding(padding)
    {
    }

    platform::WKView clockTileAt(qsizetype index) const
    {
        static_assert(!std::is_void_v<Tile>, "this layout has no tile view");
        return Tile { date, configuration,
            configuration ? configuration->clockIdentifierAt(index) : std::nullopt }
            .body();
    }
};

// One to four tiles in rows of two, `padding` apart; a short row or column is filled out with space.
inline platform::WKView tilePairRows(
    qsizetype count, const std::function<platform::WKView(qsizetype)>& tile, double padding)
{
    using platform::WKView;
    const auto single = [&](qsizetype i) { return WKView::hstack({ tile(i), WKView::spacer() }); };
    const auto pair = [&](qsizetype i, qsizetype j) {
        return WKView::hstack({ tile(i), WKView::spacer(padding), tile(j) });
    };
    switch (count) {
    case 1:
        return WKView::vstack({ single(0), WKView::spacer() });
    case 2:
        return WKView::vstack({ pair(0, 1), WKView::spacer() });
    case 3:
        return WKView::vstack({ pair(0, 1), WKView::spacer(padding), single(2) });
    default:
        return WKView::vstack({ pair(0, 1), WKView::spacer(padding), pair(2, 3) });
    }
}

// The root view of a clock widget: the entry's configuration (its city list read under
// `cityParameter`) laid out by the layout of the family, padded, on the theme background. A family
// whose layout is void, or one the widget does not offer, shows nothing.
template <typename Small, typename Medium, typename Large>
platform::WKView familyRootView(platform::WidgetFamily family, const platform::TimelineEntry& entry,
    const QString& cityParameter, double padding)
{
    const auto configuration = ClockWidgetProvider::intentOf(entry, cityParameter);
    const auto rooted = [&](const platform::WKView& layout) {
        return ClockViewParts::rootView(layout, configuration, padding);
    };
    switch (family) {
    case platform::WidgetFamily::Small:
        if constexpr (!std::is_void_v<Small>)
            return rooted(Small(entry.date, configuration, padding).body());
        break;
    case platform::WidgetFamily::Medium:
        if constexpr (!std::is_void_v<Medium>)
            return rooted(Medium(entry.date, configuration, padding).body());
        break;
    case platform::WidgetFamily::Large:
        if constexpr (!std::is_void_v<Large>)
            return rooted(Large(entry.date, configuration, padding).body());
        break;
    default:
        break;
    }
    return platform::WKView::empty();
}

} // namespace clockwidgets
