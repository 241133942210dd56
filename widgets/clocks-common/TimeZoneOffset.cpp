#include "widgets/clocks-common/TimeZoneOffset.h"

#include "widgets/clocks-common/QXMessagesObjectSwift.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

#include <cstdlib>

namespace clockwidgets {

namespace {

struct Reference {
    const char* identifier;
    const char* standard;
    const char* daylight;
};
const Reference references[] = {
    { "America/Los_Angeles", "PST", "PDT" },
    { "America/Chicago", "CST", "CDT" },
    { "America/New_York", "EST", "EDT" },
    { "America/Boise", "MST", "MDT" },
    { "Europe/London", "GMT", "BST" },
    { "Atlantic/Madeira", "WET", "WEST" },
    { "Europe/Paris", "CET", "CEST" },
    { "Europe/Moscow", "MSK", "MSD" },
    { "UTC", "UTC", "UTC" },
};
constexpr int referenceCount = 9;

} // namespace

platform::TimeZone TimeZoneOffset::referenceTimeZoneReference(int reference)
{
    if (reference < 0 || reference >= referenceCount)
        return platform::TimeZone::system();
    return platform::TimeZone::named(QString::fromLatin1(references[reference].identifier))
        .value_or(platform::TimeZone::system());
}

QString TimeZoneOffset::abbreviationReferenceDate(int reference, platform::Date date)
{
    if (reference < 0 || reference >= referenceCount)
        return {};
    const bool daylight = referenceTimeZoneReference(reference).isDaylightSavingTime(date);
    return QString::fromLatin1(daylight ? references[reference].daylight : references[reference].standard);
}

QString TimeZoneOffset::offsetTextCityKeyReferenceDate(
    const std::optional<QString>& cityKey, int reference, platform::Date date)
{
    const platform::TimeZone referenceZone = referenceTimeZoneReference(reference);
    const QString abbreviation = abbreviationReferenceDate(reference, date);
    const int d = ZVComplicationsModel::timeZoneForCityKey(cityKey).secondsFromGMT(date)
        - referenceZone.secondsFromGMT(date);
    const int h = d / 3600;
    const int t = d / 60;
    const int m = t - 60 * (t / 60);
    QString text;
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
