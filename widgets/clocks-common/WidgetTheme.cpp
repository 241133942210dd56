/*
 * Maps the theme number of a configuration to a widget background and a text colour. The two
 * switches are separate but must agree: a theme added to one needs a case in the other, or its
 * text falls back to the platform's label colour on a fixed background.
 */
#include "widgets/clocks-common/WidgetTheme.h"

#include "widgets/clocks-common/ColorFromHex.h"

namespace clockwidgets {

std::optional<QColor> WidgetTheme::backgroundColor(const std::optional<ClockIntent>& configuration)
{
    if (!configuration)
        return std::nullopt;
    // The stored number is cast unchecked, so values without a case here reach the default and
    // give no colour.
    switch (ClockTheme(configuration->theme)) {
    case ClockTheme::white:
        return QColor(255, 255, 255);
    case ClockTheme::graphite:
        return QColor(51, 51, 51);
    case ClockTheme::slate:
        return QColor(50, 55, 65);
    case ClockTheme::black:
        return QColor(18, 18, 18);
    case ClockTheme::pink:
        return colorFromHex(QStringLiteral("#F4489C"));
    case ClockTheme::red:
        return colorFromHex(QStringLiteral("#D12E2C"));
    case ClockTheme::sand:
        return QColor(225, 204, 190);
    case ClockTheme::purple:
        return colorFromHex(QStringLiteral("#8768A5"));
    case ClockTheme::sky:
        // Written without the leading "#" that the other hex strings have, so colorFromHex is
        // handed both spellings.
        return colorFromHex(QStringLiteral("7DCEF5"));
    default:
        return std::nullopt;
    }
}

platform::ViewColor WidgetTheme::themeTextColor(const std::optional<ClockIntent>& configuration)
{
    if (!configuration)
        return platform::ViewColor::primaryLabel();
    switch (ClockTheme(configuration->theme)) {
    case ClockTheme::white:
    case ClockTheme::pink:
        return QColor(Qt::black);
    case ClockTheme::graphite:
    case ClockTheme::slate:
    case ClockTheme::black:
    case ClockTheme::red:
    case ClockTheme::sand:
    case ClockTheme::purple:
    case ClockTheme::sky:
        return QColor(Qt::white);
    default:
        return platform::ViewColor::primaryLabel();
    }
}

} // namespace clockwidgets
