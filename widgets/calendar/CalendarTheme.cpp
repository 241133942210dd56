/*
 * Turns a stored theme number into the colours a calendar is drawn with: background, text, today's
 * number and the highlight behind it. The colour functions first sort out the system-coloured
 * themes, a missing theme among them, and only then read the theme's value. Today's number and its
 * highlight are chosen as a pair, and the number often borrows the background colour.
 */
#include "widgets/calendar/CalendarTheme.h"

#include "widgets/clocks-common/ColorFromHex.h"

namespace calendarwidget {

using clockwidgets::colorFromHex;
using platform::ViewColor;

namespace {

// The system-coloured themes draw today's number white on blue.
const QString todayWhite = QStringLiteral("#FFFFFF");
const QString todayBlue = QStringLiteral("#1363E1");

// The test for a missing theme must stay first, as the others read the value.
bool isSystemColored(std::optional<Theme> theme)
{
    return !theme || *theme == Theme::unknown || *theme == Theme::system;
}

} // namespace

std::optional<Theme> CalendarTheme::fromRawValue(int value)
{
    // The cast below would accept other numbers too, so the range is checked here. The upper bound
    // is the last theme, sky, and has to move when one is added.
    if (value < 0 || value > 10)
        return std::nullopt;
    return Theme(value);
}

std::optional<ViewColor> CalendarTheme::backgroundColor(std::optional<Theme> theme)
{
    if (isSystemColored(theme))
        return std::nullopt;
    switch (*theme) {
    case Theme::white:
        return ViewColor(QColor(Qt::white));
    case Theme::graphite:
        return ViewColor(QColor(51, 51, 51));
    case Theme::slate:
        return ViewColor(QColor(50, 55, 65));
    case Theme::black:
        return ViewColor(QColor(18, 18, 18));
    case Theme::pink:
        return ViewColor(colorFromHex(QStringLiteral("#F4489C")));
    case Theme::red:
        return ViewColor(colorFromHex(QStringLiteral("#D12E2C")));
    case Theme::sand:
        return ViewColor(QColor(225, 204, 190));
    case Theme::purple:
        return ViewColor(colorFromHex(QStringLiteral("#8768A5")));
    case Theme::sky:
        return ViewColor(colorFromHex(QStringLiteral("7DCEF5")));
    default:
        return std::nullopt;
    }
}

ViewColor CalendarTheme::themeTextColor(std::optional<Theme> theme)
{
    if (isSystemColored(theme))
        return ViewColor::primaryLabel();
    switch (*theme) {
    case Theme::white:
    case Theme::pink:
        return QColor(Qt::black);
    default:
        return QColor(Qt::white);
    }
}

// The background is read without a check, so every theme that gets that far needs its own case in
// backgroundColor(). Slate, for example, gives a number in (50, 55, 65) on a white highlight.
ViewColor CalendarTheme::themeCurrentDayColor(std::optional<Theme> theme)
{
    if (isSystemColored(theme) || *theme == Theme::white || *theme == Theme::graphite)
        return colorFromHex(todayWhite);
    // Today's number is cut out of the highlight in the background's colour.
    return *backgroundColor(theme);
}

// Tests the same condition as themeCurrentDayColor(); the two must change together, or a white
// number could land on a white highlight.
ViewColor CalendarTheme::themeHighlightColor(std::optional<Theme> theme)
{
    if (isSystemColored(theme) || *theme == Theme::white || *theme == Theme::graphite)
        return colorFromHex(todayBlue);
    return *theme == Theme::pink ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace calendarwidget
