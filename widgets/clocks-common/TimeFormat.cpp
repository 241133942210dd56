#include "widgets/clocks-common/TimeFormat.h"

#include "platform/time/DateFormatter.h"
#include "platform/time/Locale.h"

namespace clockwidgets {

namespace {
QString preferredHourPattern()
{
    return platform::DateFormatter::dateFormatFromTemplate(
        QStringLiteral("j"), platform::Locale::currentIdentifier());
}
} // namespace

QList<TimeFormat> TimeFormats::allCases()
{
    return { TimeFormat::unknown, TimeFormat::system, TimeFormat::twelvehours, TimeFormat::twelvehoursampm,
        TimeFormat::twentyfourhours };
}

TimeFormat TimeFormats::systemTimeFormat()
{
    const QString pattern = preferredHourPattern();
    if (pattern.isEmpty())
        return TimeFormat::twelvehours;
    if (pattern.contains(QLatin1Char('H')))
        return TimeFormat::twentyfourhours;
    if (pattern.contains(QLatin1Char('a')))
        return TimeFormat::twelvehoursampm;
    return TimeFormat::twelvehours;
}

TimeFormat TimeFormats::systemHourCycle()
{
    const QString pattern = preferredHourPattern();
    if (!pattern.isEmpty() && pattern.contains(QLatin1Char('H')))
        return TimeFormat::twentyfourhours;
    return TimeFormat::twelvehours;
}

} // namespace clockwidgets
