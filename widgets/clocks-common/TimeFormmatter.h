#pragma once

#include "platform/core/Date.h"
#include "platform/time/Calendar.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/TimeZone.h"
#include "widgets/clocks-common/TimeFormat.h"

#include <QString>
#include <optional>

namespace clockwidgets {

// The formatters that write the times, AM/PM symbols and short dates of one city.
class TimeFormmatter {
public:
    TimeFormmatter();

    platform::DateFormatter dateFormatter;
    platform::DateFormatter dateAMPMFormatter;
    platform::Calendar calendar;
    platform::TimeZone timeZone;
    QString dateFormatterSeparator = QStringLiteral(":");
    TimeFormat timeformat = TimeFormat::system;

    void applyTimeFormat();
    // "<language>_<region>_POSIX" of the current locale, "en" and "US" standing in for missing parts.
    static QString posixLocale();
    void setTimeZoneNamed(const std::optional<QString>& name);
    QString amPmTextForCityKey(platform::Date date, const std::optional<QString>& cityKey);
    QString shortDateTextForCityKey(platform::Date date, const std::optional<QString>& cityKey);
    QString timeText(platform::Date date) const { return dateFormatter.stringFromDate(date); }

private:
    void takeZoneOfCity(const std::optional<QString>& cityKey);
};

} // namespace clockwidgets
