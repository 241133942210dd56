#pragma once

#include "platform/core/Date.h"
#include "platform/time/TimeZone.h"

#include <QString>
#include <optional>

namespace clockwidgets {

// A city's offset from one of nine reference zones, written with the reference's abbreviation.
class TimeZoneOffset {
public:
    enum ReferenceZone { losAngeles, chicago, newYork, boise, london, madeira, paris, moscow, utc };

    static platform::TimeZone referenceTimeZoneReference(int reference);
    static QString abbreviationReferenceDate(int reference, platform::Date date);
    static QString offsetTextCityKeyReferenceDate(
        const std::optional<QString>& cityKey, int reference, platform::Date date);
};

} // namespace clockwidgets
