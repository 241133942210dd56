/*
 * Builds one city's tile as a tree of views. The tile view hands its date, configuration and city
 * identifier on to the small views, puts the name and the light in a top row and the time beneath,
 * then adds padding, tint and rounded corners. The views keep no state beyond their fields.
 */
#include "widgets/mini-clocks/MiniClockTile.h"

#include "widgets/clocks-common/ClockViewParts.h"
#include "widgets/clocks-common/WidgetTheme.h"

namespace miniclocks {

using clockwidgets::ClockTheme;
using clockwidgets::ClockViewParts;
using platform::FontWeight;
using platform::HorizontalAlignment;
using platform::ViewColor;
using platform::WKInsets;
using platform::WKView;

WKView WidgetTimeDigital::body() const
{
    const QString time = ClockViewParts::timeText(configuration, date, clockIdentifier);
    const QString amPm = ClockViewParts::visibleAmPmText(configuration, date, clockIdentifier);
    // The scale factor lets the 50 point text shrink as far as a hundredth of its size, so a
    // narrow tile gets smaller digits rather than cut-off ones.
    const WKView timeText = WKView::text(time, { 50, FontWeight::Light }).minimumScaleFactor(0.01);
    if (amPm.isEmpty())
        return WKView::vstack({ timeText }, HorizontalAlignment::Center, 0);
    const WKView symbol = WKView::text(amPm, { 12, FontWeight::Medium });
    // The time shrinks beside an unseen copy of the symbol, so that the symbol at the right edge
    // never touches or covers the digits.
    return WKView::vstack({ WKView::zstack({ WKView::hstack({ timeText, symbol.hidden() }),
                              WKView::hstack({ WKView::spacer(), symbol }) }) },
        HorizontalAlignment::Center, 0);
}

WKView WidgetComplicationCityName::body() const
{
    return WKView::text(cityName, { 12, FontWeight::Semibold }).lineLimit(1).padding(WKInsets { 0, 0, 1, 0 });
}

WKView WidgetComplicationLed::body() const
{
    return ClockViewParts::led(configuration, date, clockIdentifier);
}

ViewColor WidgetWorldClockView::tileBackgroundColor(
    const std::optional<SelectMiniClocksIntent>& configuration)
{
    // Without a configuration the theme counts as unknown and takes the default branch, as does a
    // value with no case here: a faint tint of the primary label colour.
    switch (configuration ? ClockTheme(configuration->theme) : ClockTheme::unknown) {
    case ClockTheme::white:
    case ClockTheme::red:
    case ClockTheme::sky:
        return ViewColor(QColor(Qt::black)).withOpacity(0.05);
    case ClockTheme::graphite:
    case ClockTheme::black:
    case ClockTheme::pink:
    case ClockTheme::sand:
        return ViewColor(QColor(Qt::white)).withOpacity(0.08);
    case ClockTheme::slate:
    case ClockTheme::purple:
        return ViewColor(QColor(Qt::white)).withOpacity(0.05);
    default:
        return ViewColor::primaryLabel().withOpacity(0.05);
    }
}

WKView WidgetWorldClockView::body() const
{
    // The theme colour is applied to the name and the time only; the light is left as
    // ClockViewParts made it.
    const auto textColor = clockwidgets::WidgetTheme::themeTextColor(configuration);
    const WKView top = WKView::hstack(
        { WidgetComplicationCityName { ClockViewParts::cityName(clockIdentifier) }.body().foregroundColor(
              textColor),
            WKView::spacer(12), WidgetComplicationLed { date, configuration, clockIdentifier }.body() });
    // The order of the modifiers matters: padding comes first so that the background also covers
    // the margin, and clipping comes last so that it rounds the background too.
    return WKView::vstack(
        { top, WKView::spacer(0),
            WidgetTimeDigital { date, configuration, clockIdentifier }.body().foregroundColor(textColor) },
        HorizontalAlignment::Center, 0)
        .padding(6)
        .background(tileBackgroundColor(configuration))
        .clipRoundedRectangle(12);
}

} // namespace miniclocks
