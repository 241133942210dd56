#pragma once

#include "platform/core/Date.h"
#include "platform/time/Calendar.h"

#include <QHash>
#include <QString>
#include <optional>

namespace clockwidgets {

// The business-hours light of a city: 0 within business hours, 1 outside them, 2 day off.
class WorkingHours {
public:
    static QHash<QString, int> defaultTable();
    // "9.0" for 9:00 to 9:29, "9.5" for 9:30 to 9:59.
    static QString halfHourKeyFor(platform::Date date, const platform::Calendar& calendar);
    static int statusAtCalendar(platform::Date date, const platform::Calendar& calendar);
    static QString weekdayNumberTextAtCalendar(platform::Date date, const platform::Calendar& calendar);
    static int businessHoursStatusCityKeyDate(const std::optional<QString>& cityKey, platform::Date date);
};

} // namespace clockwidgets
