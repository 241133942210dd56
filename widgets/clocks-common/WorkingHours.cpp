/*
 * Finds the business-hours status of a city by turning a moment into a half-hour key in the city's
 * zone and looking that up in a fixed table. A weekly day off then overrides the result with 2.
 */
#include "widgets/clocks-common/WorkingHours.h"

#include "widgets/clocks-common/CitiesDBModel.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

namespace clockwidgets {

QHash<QString, int> WorkingHours::defaultTable()
{
    QHash<QString, int> table;
    for (int half = 0; half < 48; ++half) {
        const double hour = half / 2.0;
        // 2 is the status of the night too, from 20:00 to 8:59, not just of days off.
        int status = 2;
        if (hour >= 9.0 && hour < 17.0)
            status = 0;
        else if (hour >= 17.0 && hour < 20.0)
            status = 1;
        // The key must be formatted exactly as in halfHourKeyFor, or the lookup misses and
        // statusAtCalendar answers 2.
        table.insert(QString::number(hour, 'f', 1), status);
    }
    return table;
}

// The integer division gives 0 or 1: 16:45 becomes "16.5", still status 0, and 17:00 becomes
// "17.0", status 1.
QString WorkingHours::halfHourKeyFor(platform::Date date, const platform::Calendar& calendar)
{
    const auto components
        = calendar.components(platform::CalendarUnitHour | platform::CalendarUnitMinute, date);
    const int hour = components.hour.value_or(0);
    const int minute = components.minute.value_or(0);
    // Always written with a dot: the keys are the program's, not the user's numbers.
    return QString::number(hour + 0.5 * (minute / 30), 'f', 1);
}

int WorkingHours::statusAtCalendar(platform::Date date, const platform::Calendar& calendar)
{
    return defaultTable().value(halfHourKeyFor(date, calendar), 2);
}

QString WorkingHours::weekdayNumberTextAtCalendar(platform::Date date, const platform::Calendar& calendar)
{
    return QString::number(calendar.component(platform::CalendarUnitWeekday, date));
}

int WorkingHours::businessHoursStatusCityKeyDate(const std::optional<QString>& cityKey, platform::Date date)
{
    platform::Calendar calendar = platform::Calendar::gregorian();
    // The zone must be set before both lookups, since the hour and the weekday are the city's own.
    calendar.setTimeZone(ZVComplicationsModel::timeZoneForCityKey(cityKey));
    int status = statusAtCalendar(date, calendar);
    if (cityKey
        && CitiesDBModel::shared().weeklyDaysOffForKey(*cityKey).contains(
            weekdayNumberTextAtCalendar(date, calendar)))
        status = 2;
    return status;
}

} // namespace clockwidgets
