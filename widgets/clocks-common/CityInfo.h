#pragma once

#include <QString>

namespace clockwidgets {

// One record of the widgets' cities database.
struct CityInfo {
    QString City;
    QString CountryCode;
    QString TimeZone; // a zone identifier, or "GMT:" and whole hours
    bool Dynamic = false;
    QString WeeklyDaysOff; // weekday numbers, 1 Sunday … 7 Saturday, separated by ","
    double lat = 0;
    double long_ = 0; // the record's "long"
    bool operator==(const CityInfo&) const = default;
};

} // namespace clockwidgets
