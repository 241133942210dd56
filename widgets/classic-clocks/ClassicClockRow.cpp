/*
 * Builds one row of the clock list from small text views. clockRowAt prepares the fields that the
 * row's body relies on: the clock for the index, whether the light shows, and the width set aside
 * for it. The body then halves the remaining width between the city and the time, adds a detail
 * line under each where configured, and appends the light. The same date, configuration and
 * identifier go to the time, details and light, so they agree on the moment shown.
 */
#include "widgets/classic-clocks/ClassicClockRow.h"

#include "widgets/clocks-common/ClockViewParts.h"
#include "widgets/clocks-common/WidgetTheme.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

namespace classicclocks {

using clockwidgets::ClockViewParts;
using clockwidgets::WidgetTheme;
using platform::FontWeight;
using platform::HorizontalAlignment;
using platform::VerticalAlignment;
using platform::WKInsets;
using platform::WKView;

WKView WidgetClassicTimeDigital::body() const
{
    const QString time = ClockViewParts::timeText(configuration, date, clockIdentifier);
    const QString amPm = ClockViewParts::visibleAmPmText(configuration, date, clockIdentifier);
    // The very low scale floor lets a wide time shrink to fit its column.
    QList<WKView> parts { WKView::text(time, { 54, FontWeight::Light }).minimumScaleFactor(0.01) };
    // An empty text adds no view at all, so the time is not shifted by the symbol's padding.
    if (!amPm.isEmpty()) {
        // The spacer pushes the symbol to the bottom of the stack, and the offset then lifts it
        // towards the digits' baseline.
        parts.append(WKView::vstack({ WKView::spacer(), WKView::text(amPm, { 16, FontWeight::Medium }) })
                         .offset(0, -6)
                         .padding(WKInsets { 0, 2, 0, 0 }));
    }
    return WKView::hstack(parts, VerticalAlignment::Center, 0);
}

WKView WidgetClassicComplicationCityName::body() const
{
    return WKView::text(cityName, { 16, FontWeight::Semibold }).lineLimit(1).padding(WKInsets { 0, 0, 1, 0 });
}

WKView WidgetClassicComplicationBottom::body() const
{
    // One type serves both sides: isLeft chooses which setting is read. Without a configuration
    // the value is 0.
    const int value
        = configuration ? (isLeft ? configuration->complicationleft : configuration->complicationright) : 0;
    const QString text
        = clockwidgets::ZVComplicationsModel::complicationTextValueCityKeyDate(value, clockIdentifier, date);
    return WKView::text(text, { 12, FontWeight::Medium }).lineLimit(1).opacity(0.7);
}

WKView WidgetClassicComplicationLed::body() const
{
    return ClockViewParts::led(configuration, date, clockIdentifier);
}

WidgetClassicWorldClockView WidgetClassicWorldClockView::clockRowAt(platform::Date date,
    const std::optional<SelectClassicClocksIntent>& configuration, QSizeF geometry, qsizetype index)
{
    WidgetClassicWorldClockView row;
    row.date = date;
    row.configuration = configuration;
    row.geometry = geometry;
    // Without a configuration there is no identifier, and the parts are built with none.
    row.clockIdentifier = configuration ? configuration->clockIdentifierAt(index) : std::nullopt;
    row.isledvisible = configuration && configuration->complicationbusinesshour > 1;
    // Must follow isledvisible, as it reserves the light's width only when the light is shown.
    row.adjustedWidh = row.isledvisible ? 16 : 0;
    return row;
}

WKView WidgetClassicWorldClockView::body() const
{
    const auto textColor = WidgetTheme::themeTextColor(configuration);
    // Both columns are equally wide: a width of 316 gives 150 each with the light and 158 without
    // it.
    const double column = (geometry.width() - adjustedWidh) / 2;

    // The spacer on the inner side of each column keeps a long city name from touching the time.
    QList<WKView> left { WKView::hstack(
        { WidgetClassicComplicationCityName { ClockViewParts::cityName(clockIdentifier) }
                .body()
                .foregroundColor(textColor),
            WKView::spacer(6) },
        VerticalAlignment::Center, 0)
                             .frame(column, std::nullopt) };
    // Values 0 and 1 add no detail line. The right side follows the same rule independently, so
    // the two columns can differ in their number of lines.
    if (configuration && configuration->complicationleft >= 2)
        left.append(WidgetClassicComplicationBottom { date, configuration, clockIdentifier, true }
                        .body()
                        .foregroundColor(textColor));

    QList<WKView> right { WKView::hstack(
        { WKView::spacer(6),
            WidgetClassicTimeDigital { date, configuration, clockIdentifier }.body().foregroundColor(
                textColor) },
        VerticalAlignment::Center, 0)
                              .frame(column, std::nullopt) };
    // The offset draws the right detail closer to the tall time above it; the left one needs no
    // such shift.
    if (configuration && configuration->complicationright >= 2)
        right.append(WidgetClassicComplicationBottom { date, configuration, clockIdentifier, false }
                         .body()
                         .foregroundColor(textColor)
                         .offset(0, -4));

    QList<WKView> row { WKView::vstack(left, HorizontalAlignment::Leading, 0),
        WKView::vstack(right, HorizontalAlignment::Trailing, 0) };
    if (isledvisible) {
        // The row centres its children vertically, so the spacer below the light is what holds it
        // at the top. Unlike the texts, the light is not given the theme's text colour here.
        row.append(WKView::vstack(
            { WidgetClassicComplicationLed { date, configuration, clockIdentifier }.body().padding(
                  WKInsets { 0, 4, 0, 0 }),
                WKView::spacer() },
            HorizontalAlignment::Center, 0)
                       .padding(WKInsets { WKView::defaultPadding, 0, WKView::defaultPadding, 0 }));
    }
    return WKView::hstack(row, VerticalAlignment::Center, 0).padding(WKInsets { 2, 6, 2, 6 });
}

} // namespace classicclocks
