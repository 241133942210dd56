/*
 * Builds the view of one world clock tile from small parts, each a struct that receives the date,
 * configuration or city it needs and returns a view from body(). WidgetWorldClockView creates the
 * parts, colours their texts by the theme and stacks them. The texts come from ClockViewParts and
 * ZVComplicationsModel, so this code decides only layout, fonts and the tile's tint.
 */
#include "widgets/clocks/ClockTile.h"

#include "widgets/clocks-common/ClockViewParts.h"
#include "widgets/clocks-common/WidgetTheme.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

namespace clockswidget {

using clockwidgets::ClockTheme;
using clockwidgets::ClockViewParts;
using platform::FontWeight;
using platform::HorizontalAlignment;
using platform::VerticalAlignment;
using platform::ViewColor;
using platform::WKInsets;
using platform::WKView;

WKView WidgetTimeDigital::body() const
{
    const QString time = ClockViewParts::timeText(configuration, date, clockIdentifier);
    const QString amPm = ClockViewParts::visibleAmPmText(configuration, date, clockIdentifier);
    QList<WKView> top;
    if (!amPm.isEmpty())
        top.append(WKView::text(amPm, { 12, FontWeight::Medium }));
    // The spacer pushes the AM/PM symbol to the left. It is added without a symbol too, so the row
    // is never an empty list.
    top.append(WKView::spacer());
    // The very small scale factor lets the large digits shrink to a narrow tile instead of being
    // cut off.
    return WKView::vstack({ WKView::hstack(top).offset(0, 6),
                              WKView::text(time, { 50, FontWeight::Light }).minimumScaleFactor(0.01) },
        HorizontalAlignment::Center, 0);
}

WKView WidgetComplicationCityName::body() const
{
    return WKView::text(cityName, { 16, FontWeight::Medium }).lineLimit(1).padding(WKInsets { 0, 0, 1, 0 });
}

WKView WidgetComplicationBottom::body() const
{
    // Without a configuration the value is 0, which has no case in
    // complicationTextValueCityKeyDate and so gives an empty text.
    const int value
        = configuration ? (isLeft ? configuration->complicationleft : configuration->complicationright) : 0;
    const QString text
        = clockwidgets::ZVComplicationsModel::complicationTextValueCityKeyDate(value, clockIdentifier, date);
    return WKView::text(text, { 12, FontWeight::Regular }).lineLimit(1).opacity(0.7);
}

WKView WidgetComplicationLed::body() const
{
    return ClockViewParts::led(configuration, date, clockIdentifier);
}

// A faint tint laid over the widget background. Its grouping is not that of themeTextColor: red
// and sky have white text but a black tint, and pink has black text but a white one, so neither
// can be derived from the other.
ViewColor WidgetWorldClockView::tileBackgroundColor(const std::optional<SelectClocksIntent>& configuration)
{
    switch (configuration ? ClockTheme(configuration->theme) : ClockTheme::unknown) {
    case ClockTheme::white:
    case ClockTheme::red:
    case ClockTheme::sky:
        return ViewColor(QColor(Qt::black)).withOpacity(0.05);
    case ClockTheme::graphite:
    case ClockTheme::slate:
    case ClockTheme::purple:
        return ViewColor(QColor(Qt::white)).withOpacity(0.05);
    case ClockTheme::black:
    case ClockTheme::pink:
    case ClockTheme::sand:
        return ViewColor(QColor(Qt::white)).withOpacity(0.08);
    default:
        return ViewColor::primaryLabel().withOpacity(0.05);
    }
}

WKView WidgetWorldClockView::body() const
{
    const auto textColor = clockwidgets::WidgetTheme::themeTextColor(configuration);
    // The last value is isLeft: true takes the left complication for the top row, and false below
    // takes the right one. The light is given no text colour, unlike the parts around it.
    const WKView top = WKView::hstack(
        { WidgetComplicationBottom { date, configuration, clockIdentifier, true }.body().foregroundColor(
              textColor),
            WKView::spacer(), WidgetComplicationLed { date, configuration, clockIdentifier }.body() });
    const WKView bottom = WKView::vstack(
        { WidgetComplicationCityName { ClockViewParts::cityName(clockIdentifier) }.body().foregroundColor(
              textColor),
            WidgetComplicationBottom { date, configuration, clockIdentifier, false }.body().foregroundColor(
                textColor) },
        HorizontalAlignment::Center, 0);
    // The order of the modifiers matters: padding comes first so that the tint also fills the
    // margin, and clipping comes last so that it rounds the tint's corners.
    return WKView::vstack(
        { top, WKView::spacer(),
            WidgetTimeDigital { date, configuration, clockIdentifier }.body().foregroundColor(textColor),
            WKView::spacer(), bottom })
        .padding(6)
        .background(tileBackgroundColor(configuration))
        .clipRoundedRectangle(12);
}

} // namespace clockswidget
