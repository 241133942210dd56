#include "widgets/clocks-common/TimeFormat.h"

#include "platform/time/DateFormatter.h"
#include "platform/time/Locale.h"

namespace clockwidgets {

namespace {
// The desktop's hour cycle is the time locale's (LC_ALL, LC_TIME, LANG), read as the main program
// reads it, so that both show the same times.
bool desktopUses24Hour()
{
    return platform::Locale::uses24HourClock(platform::Locale::timeFormatIdentifier());
}
QString preferredHourPattern()
{
    return platform::DateFormatter::dateFormatFromTemplate(
        QStringLiteral("j"), platform::Locale::timeFormatIdentifier());
}
} // namespace

QList<TimeFormat> TimeFormats::allCases()
{
    return { TimeFormat::unknown, TimeFormat::system, TimeFormat::twelvehours, TimeFormat::twelvehoursampm,
        TimeFormat::twentyfourhours };
}

TimeFormat TimeFormats::systemTimeFormat()
{
    if (desktopUses24Hour())
        return TimeFormat::twentyfourhours;
    return preferredHourPattern().contains(QLatin1Char('a')) ? TimeFormat::twelvehoursampm : TimeFormat::twelvehours;
}

TimeFormat TimeFormats::systemHourCycle()
{
    return desktopUses24Hour() ? TimeFormat::twentyfourhours : TimeFormat::twelvehours;
}

} // namespace clockwidgets
