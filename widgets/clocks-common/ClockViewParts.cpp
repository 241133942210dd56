/*
 * Computes the texts, light and background that clock views share, from an optional configuration,
 * a date and an optional city identifier. Nothing is stored between calls: the text methods build
 * a new formatter each time. Without a configuration the time format follows the system and the
 * light is clear.
 */
#include "widgets/clocks-common/ClockViewParts.h"

#include "widgets/clocks-common/CitiesDBModel.h"
#include "widgets/clocks-common/TimeFormmatter.h"
#include "widgets/clocks-common/WidgetTheme.h"
#include "widgets/clocks-common/WorkingHours.h"

namespace clockwidgets {

using platform::ViewColor;
using platform::WKView;

// "Paris, France" gives "Paris"; an identifier without the separator comes back whole.
QString ClockViewParts::cityName(const std::optional<QString>& identifier)
{
    if (!identifier)
        return {};
    return identifier->split(QStringLiteral(", ")).value(0);
}

TimeFormat ClockViewParts::effectiveTimeFormat(const std::optional<ClockIntent>& configuration)
{
    if (configuration) {
        // Both 12-hour settings give the same format here, because the AM/PM text is decided
        // separately in visibleAmPmText. Values 0 and 1 fall through to the system's hour cycle.
        if (configuration->timeoptionformat == 2 || configuration->timeoptionformat == 3)
            return TimeFormat::twelvehours;
        if (configuration->timeoptionformat == 4)
            return TimeFormat::twentyfourhours;
    }
    return TimeFormats::systemHourCycle();
}

// Setting 3 shows the text and settings 2 and 4 hide it. For 0 and 1 it shows only if the system's
// own format includes AM/PM.
QString ClockViewParts::visibleAmPmText(const std::optional<ClockIntent>& configuration, platform::Date date,
    const std::optional<QString>& clockIdentifier)
{
    const int format = configuration ? configuration->timeoptionformat : 0;
    if (format >= 2 && format != 3)
        return {};
    if (format < 2 && TimeFormats::systemTimeFormat() != TimeFormat::twelvehoursampm)
        return {};
    TimeFormmatter formatter;
    return formatter.amPmTextForCityKey(date, clockIdentifier);
}

QString ClockViewParts::timeText(const std::optional<ClockIntent>& configuration, platform::Date date,
    const std::optional<QString>& clockIdentifier)
{
    TimeFormmatter formatter;
    formatter.timeformat = effectiveTimeFormat(configuration);
    if (clockIdentifier) {
        // A key without a record leaves the formatter's time zone as it was constructed.
        if (const auto name = CitiesDBModel::shared().timeZoneNameForKey(*clockIdentifier))
            formatter.setTimeZoneNamed(name);
    }
    formatter.applyTimeFormat();
    return formatter.timeText(date);
}

ViewColor ClockViewParts::ledColor(const std::optional<ClockIntent>& configuration, platform::Date date,
    const std::optional<QString>& clockIdentifier)
{
    // Only the stored value 2, "Show", turns the light on; 0 and 1 both give clear.
    if (!configuration || configuration->complicationbusinesshour != 2)
        return ViewColor::clear();
    switch (WorkingHours::businessHoursStatusCityKeyDate(clockIdentifier, date)) {
    case 0:
        return ViewColor::systemGreen();
    case 1:
        return ViewColor::systemOrange();
    case 2:
        return ViewColor::systemRed();
    default:
        return ViewColor::clear();
    }
}

// A hidden light is still a 10 by 10 circle, only in the clear colour, so the view is built the
// same way in both cases.
WKView ClockViewParts::led(const std::optional<ClockIntent>& configuration, platform::Date date,
    const std::optional<QString>& clockIdentifier)
{
    return WKView::circle(ledColor(configuration, date, clockIdentifier)).frame(10, 10);
}

WKView ClockViewParts::rootView(
    const WKView& layout, const std::optional<ClockIntent>& configuration, double padding)
{
    WKView padded = layout.padding(padding).fill();
    // The background is applied after the padding so that it covers the padded edges too. Without
    // a theme colour none is set.
    if (const auto color = WidgetTheme::backgroundColor(configuration))
        padded = padded.background(*color);
    return padded;
}

} // namespace clockwidgets
