#include "widgets/clocks-common/WidgetTheme.h"

#include "widgets/clocks-common/ColorFromHex.h"

namespace clockwidgets {

std::optional<QColor> WidgetTheme::backgroundColor(const std::optional<ClockIntent>& configuration)
{
    if (!configuration)
        return std::nullopt;
    switch (configuration->theme) {
    case 2:
        return QColor(255, 255, 255);
    case 3:
        return QColor(51, 51, 51);
    case 4:
        return QColor(50, 55, 65);
    case 5:
        return QColor(18, 18, 18);
    case 6:
        return colorFromHex(QStringLiteral("#F4489C"));
    case 7:
        return colorFromHex(QStringLiteral("#D12E2C"));
    case 8:
        return QColor(225, 204, 190);
    case 9:
        return colorFromHex(QStringLiteral("#8768A5"));
    case 10:
        return colorFromHex(QStringLiteral("7DCEF5"));
    default:
        return std::nullopt;
    }
}

platform::ViewColor WidgetTheme::themeTextColor(const std::optional<ClockIntent>& configuration)
{
    if (!configuration)
        return platform::ViewColor::primaryLabel();
    switch (configuration->theme) {
    case 2:
    case 6:
        return QColor(Qt::black);
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return QColor(Qt::white);
    default:
        return platform::ViewColor::primaryLabel();
    }
}

} // namespace clockwidgets
