/*
 * Turns a complication number, a city key and a moment into the text shown on a clock.
 * complicationTextValueCityKeyDate dispatches to the helpers for day words, weekday names, times
 * and offsets, and numbers without a case give an empty text. Each helper resolves the city's zone
 * anew and builds its own formatter or calendar, so no state passes between calls.
 */
#include "widgets/clocks-common/ZVComplicationsModel.h"

#include "platform/time/Calendar.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/NumberFormatter.h"
#include "widgets/clocks-common/CitiesDBModel.h"
#include "widgets/clocks-common/QXMessagesObjectSwift.h"
#include "widgets/clocks-common/TimeFormmatter.h"
#include "widgets/clocks-common/TimeZoneOffset.h"

#include <QDate>
#include <cstdlib>

namespace clockwidgets {

namespace {

// The result carries no zone, so dates taken in two zones can be compared by whole calendar days
// and not by elapsed hours.
QDate calendarDate(platform::Date date, const platform::TimeZone& zone)
{
    platform::Calendar calendar = platform::Calendar::gregorian();
    calendar.setTimeZone(zone);
    const auto c = calendar.components(
        platform::CalendarUnitYear | platform::CalendarUnitMonth | platform::CalendarUnitDay, date);
    return QDate(c.year.value_or(1), c.month.value_or(1), c.day.value_or(1));
}

QString timeText(TimeFormat format, const std::optional<QString>& cityKey, platform::Date date)
{
    TimeFormmatter formatter;
    formatter.timeformat = format;
    // The constructor has already applied the system format, so the new one takes effect only
    // through this call.
    formatter.applyTimeFormat();
    if (cityKey) {
        if (const auto name = CitiesDBModel::shared().timeZoneNameForKey(*cityKey))
            formatter.setTimeZoneNamed(name);
    }
    return formatter.timeText(date);
}

// The complication values 11 to 19 and the reference zones they compare against.
constexpr int referenceOfValue[] = { TimeZoneOffset::losAngeles, TimeZoneOffset::chicago,
    TimeZoneOffset::newYork, TimeZoneOffset::boise, TimeZoneOffset::london, TimeZoneOffset::madeira,
    TimeZoneOffset::utc, TimeZoneOffset::paris, TimeZoneOffset::moscow };

} // namespace

QString ZVComplicationsModel::complicationTextValueCityKeyDate(
    int value, const std::optional<QString>& cityKey, platform::Date date)
{
    switch (value) {
    case 2: {
        if (!cityKey)
            return {};
        // Keeps what follows the last comma and space, so a key of the form "Region, City" gives
        // "City"; the 2 skips both characters. A key without them is shown whole.
        const qsizetype separator = cityKey->lastIndexOf(QLatin1String(", "));
        return separator < 0 ? *cityKey : cityKey->mid(separator + 2);
    }
    case 3:
        return timeOffsetTextCityKeyDate(cityKey, date);
    case 5:
        return dayWordCityKeyDate(cityKey, date);
    case 8:
        return weekdayNameCityKeyDate(cityKey, date);
    case 9:
        return timeText(TimeFormat::twelvehoursampm, cityKey, date);
    case 10:
        return timeText(TimeFormat::twentyfourhours, cityKey, date);
    case 20: {
        TimeFormmatter formatter;
        return formatter.shortDateTextForCityKey(date, cityKey);
    }
    default:
        // The table is needed because its order is not that of the enum: 17 leads to index 6,
        // which is utc, whereas the enum's 6 is paris.
        if (value >= 11 && value <= 19)
            return TimeZoneOffset::offsetTextCityKeyReferenceDate(
                cityKey, referenceOfValue[value - 11], date);
        return {};
    }
}

QString ZVComplicationsModel::weekdayNameCityKeyDate(
    const std::optional<QString>& cityKey, platform::Date date)
{
    platform::DateFormatter formatter;
    formatter.setTimeZone(timeZoneForCityKey(cityKey));
    formatter.setDateFormat(QStringLiteral("EEEE"));
    return formatter.stringFromDate(date);
}

QString ZVComplicationsModel::dayWordCityKeyDate(const std::optional<QString>& cityKey, platform::Date date)
{
    // Counts from the user's date to the city's. At 22:00 on 3 May in UTC-5 it is 12:00 on 4 May
    // in UTC+9, so the difference is 1 and the word is tomorrow.
    const qint64 difference = calendarDate(date, platform::TimeZone::system())
                                  .daysTo(calendarDate(date, timeZoneForCityKey(cityKey)));
    if (difference == 0)
        return QXMessagesObjectSwift::localizedToday();
    if (difference == 1)
        return QXMessagesObjectSwift::localizedTomorrow();
    if (difference == -1)
        return QXMessagesObjectSwift::localizedYesterday();
    // Zones more than 24 hours apart can be two dates apart, and no day word is given for that.
    return {};
}

QString ZVComplicationsModel::timeOffsetTextCityKeyDate(
    const std::optional<QString>& cityKey, platform::Date date)
{
    // System minus city, the reverse of the subtraction in TimeZoneOffset, so a negative value
    // means that the city is ahead.
    const int d = platform::TimeZone::system().secondsFromGMT(date)
        - timeZoneForCityKey(cityKey).secondsFromGMT(date);
    const int h = d / 3600;
    const int t = d / 60;
    // The remainder keeps the sign of d. From UTC+1 to UTC+5:30, d is -16200, h is -4 and m is
    // -30, which reads "4h 30m ahead" in English.
    const int m = t - 60 * (t / 60);
    const platform::NumberFormatter numbers;
    const QString hours = numbers.stringFromNumber(std::abs(h));
    const QString minutes = numbers.stringFromNumber(std::abs(m));
    if (m != 0) {
        return d < 0 ? QXMessagesObjectSwift::translateHoursMinutesAhead(hours, minutes)
                     : QXMessagesObjectSwift::translateHoursMinutesBehind(hours, minutes);
    }
    // With the minutes already ruled out, less than an hour counts as no difference and leaves the
    // text empty.
    if (d >= -3599 && d <= 3599)
        return {};
    if (d < 0)
        return std::abs(h) == 1 ? QXMessagesObjectSwift::translateHourAhead(hours)
                                : QXMessagesObjectSwift::translateHoursAhead(hours);
    return std::abs(h) == 1 ? QXMessagesObjectSwift::translateHourBehind(hours)
                            : QXMessagesObjectSwift::translateHoursBehind(hours);
}

} // namespace clockwidgets
