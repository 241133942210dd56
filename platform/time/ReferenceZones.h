#pragma once

#include "platform/core/Date.h"
#include "platform/time/TimeZone.h"

#include <QString>
#include <QtGlobal>

namespace platform {

// The fixed reference zones a time-zone offset can be measured against, by tag 0–8, with the
// abbreviations shown for them in standard and daylight time. Clock faces and the clock widgets
// both offer this list, so it lives here once.
struct ReferenceZone {
    const char* identifier;
    const char* standard;
    const char* daylight;

    // The abbreviation in force at the date in the given zone (the reference zone, or the zone a
    // caller falls back to when the system lacks it).
    QString abbreviationAt(const TimeZone& zone, Date date) const
    {
        return QString::fromLatin1(zone.isDaylightSavingTime(date) ? daylight : standard);
    }
};

// The reference zone of a tag; nullptr for a tag outside 0–8.
const ReferenceZone* referenceZoneForTag(qint64 tag);

} // namespace platform
