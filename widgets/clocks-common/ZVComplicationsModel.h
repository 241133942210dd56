#pragma once

#include "platform/core/Date.h"
#include "platform/time/TimeZone.h"

#include <QString>
#include <optional>

namespace clockwidgets {

// The texts of the lower complications of a clock, and how a city's zone text becomes a zone.
class ZVComplicationsModel {
public:
    // A zone identifier, or "GMT:<hours>" for a fixed offset. Hours that are not a whole number
    // or lie beyond ±18, and names the zone database lacks, give the system zone.
    static platform::TimeZone timeZoneForName(const QString& name);
    // The zone of a city key: its database zone, else the system zone.
    static platform::TimeZone timeZoneForCityKey(const std::optional<QString>& cityKey);

    static QString complicationTextValueCityKeyDate(
        int value, const std::optional<QString>& cityKey, platform::Date date);
    static QString weekdayNameCityKeyDate(const std::optional<QString>& cityKey, platform::Date date);
    static QString dayWordCityKeyDate(const std::optional<QString>& cityKey, platform::Date date);
    static QString timeOffsetTextCityKeyDate(const std::optional<QString>& cityKey, platform::Date date);
};

} // namespace clockwidgets
