/*
 * Writes the times, AM/PM symbols and short dates of a city with two formatters that are kept in
 * the same zone. The constructor applies the system format; whoever changes timeformat or
 * dateFormatterSeparator must call applyTimeFormat before timeText, because the pattern is built
 * only there. The zone is state as well: it stays as last set until another call replaces it.
 */
#include "widgets/clocks-common/TimeFormmatter.h"

#include "platform/time/Locale.h"
#include "widgets/clocks-common/CitiesDBModel.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

namespace clockwidgets {

TimeFormmatter::TimeFormmatter()
    : calendar(platform::Calendar::current())
    , timeZone(platform::TimeZone::system())
{
    dateAMPMFormatter.setLocale(posixLocale());
    // The member defaults are in place before this body runs, so this applies the system format.
    applyTimeFormat();
}

void TimeFormmatter::applyTimeFormat()
{
    switch (timeformat) {
    case TimeFormat::unknown:
    case TimeFormat::system:
        dateFormatter.setDateFormat(QString());
        dateFormatter.setTimeStyle(platform::DateFormatter::Style::Short);
        break;
    case TimeFormat::twelvehours:
        dateFormatter.setDateFormat(QStringLiteral("h") + dateFormatterSeparator + QStringLiteral("mm"));
        break;
    case TimeFormat::twelvehoursampm:
        dateFormatter.setDateFormat(QStringLiteral("h") + dateFormatterSeparator + QStringLiteral("mm a"));
        break;
    case TimeFormat::twentyfourhours:
        dateFormatter.setDateFormat(QStringLiteral("HH") + dateFormatterSeparator + QStringLiteral("mm"));
        break;
    }
}

QString TimeFormmatter::posixLocale()
{
    const QString current = platform::Locale::currentIdentifier();
    QString language = platform::Locale::languageCode(current);
    QString region = platform::Locale::countryCode(current);
    if (language.isEmpty())
        language = QStringLiteral("en");
    if (region.isEmpty())
        region = QStringLiteral("US");
    return language + QLatin1Char('_') + region + QStringLiteral("_POSIX");
}

void TimeFormmatter::setTimeZoneNamed(const std::optional<QString>& name)
{
    const platform::TimeZone zone
        = name ? ZVComplicationsModel::timeZoneForName(*name) : platform::TimeZone::system();
    // All four change together; if one were left out, a time could be paired with the AM/PM symbol
    // of another zone.
    dateFormatter.setTimeZone(zone);
    dateAMPMFormatter.setTimeZone(zone);
    calendar.setTimeZone(zone);
    timeZone = zone;
}

void TimeFormmatter::takeZoneOfCity(const std::optional<QString>& cityKey)
{
    if (!cityKey)
        return;
    // Without a key, or for a city without a zone name, the zone set earlier stays in force; there
    // is no return to the system zone.
    if (const auto name = CitiesDBModel::shared().timeZoneNameForKey(*cityKey))
        setTimeZoneNamed(name);
}

QString TimeFormmatter::amPmTextForCityKey(platform::Date date, const std::optional<QString>& cityKey)
{
    takeZoneOfCity(cityKey);
    dateAMPMFormatter.setDateFormat(QStringLiteral("a"));
    return dateAMPMFormatter.stringFromDate(date);
}

QString TimeFormmatter::shortDateTextForCityKey(platform::Date date, const std::optional<QString>& cityKey)
{
    takeZoneOfCity(cityKey);
    // This leaves dateFormatter set up for dates, which timeText shares, so
    // complicationTextValueCityKeyDate uses a fresh object for the short date.
    dateFormatter.setDateFormat(QString());
    dateFormatter.setTimeStyle(platform::DateFormatter::Style::None);
    dateFormatter.setDateStyle(platform::DateFormatter::Style::Short);
    return dateFormatter.stringFromDate(date);
}

} // namespace clockwidgets
