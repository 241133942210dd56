/*
 * Writes how far a city's clock is from a reference zone, such as "UTC +3 h" in English. The
 * reference number is looked up once for the zone and once for its abbreviation, the two GMT
 * offsets are subtracted, and translateHours adds the hour unit.
 */
#include "widgets/clocks-common/TimeZoneOffset.h"

#include "widgets/clocks-common/QXMessagesObjectSwift.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

#include "platform/time/ReferenceZones.h"

#include <cstdlib>

namespace clockwidgets {

platform::TimeZone TimeZoneOffset::referenceTimeZoneReference(int reference)
{
    // Both an unknown number and an identifier the zone database lacks end in the system zone.
    const platform::ReferenceZone* zone = platform::referenceZoneForTag(reference);
    if (!zone)
        return platform::TimeZone::system();
    return platform::TimeZone::named(QString::fromLatin1(zone->identifier))
        .value_or(platform::TimeZone::system());
}

QString TimeZoneOffset::abbreviationReferenceDate(int reference, platform::Date date)
{
    const platform::ReferenceZone* zone = platform::referenceZoneForTag(reference);
    if (!zone)
        return {};
    return zone->abbreviationAt(referenceTimeZoneReference(reference), date);
}

QString TimeZoneOffset::offsetTextCityKeyReferenceDate(
    const std::optional<QString>& cityKey, int reference, platform::Date date)
{
    const platform::TimeZone referenceZone = referenceTimeZoneReference(reference);
    const QString abbreviation = abbreviationReferenceDate(reference, date);
    // Positive when the city is ahead. Both offsets are taken at the same date, so daylight saving
    // counts on each side.
    const int d = ZVComplicationsModel::timeZoneForCityKey(cityKey).secondsFromGMT(date)
        - referenceZone.secondsFromGMT(date);
    const int h = d / 3600;
    const int t = d / 60;
    const int m = t - 60 * (t / 60);
    QString text;
    // 37800 seconds give h 10 and m 30, hence "+10:30". The sign comes from d because h is 0 for
    // half an hour, which gives "+0:30".
    if (!(m == 0 && d >= -3599 && d <= 3599)) {
        text = QString::fromLatin1(d < 0 ? "-" : "+") + QString::number(std::abs(h));
        if (m != 0)
            text += QLatin1Char(':') + QString::number(std::abs(m));
    }
    if (text.isEmpty())
        return abbreviation;
    return QXMessagesObjectSwift::translateHours(abbreviation + QLatin1Char(' ') + text);
}

} // namespace clockwidgets
