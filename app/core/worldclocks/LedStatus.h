#pragma once

#include <QString>
#include <QtGlobal>

// The working-hours status of a clock at an instant, as the business-hours light and the meeting
// planner's light strips show it. The half-hour table of a record stores only 0, 1 and 2; any
// value other than 0, 1 and 2 is treated as unknown.
struct LedStatus {
    enum Value : qint32 {
        BusinessHours = 0, // green circle
        OutsideBusinessHours = 1, // amber triangle
        DoNotDisturb = 2, // red square; also every day off and holiday
        Unknown = 3, // not evaluated yet, or a static light
    };

    // The status a stored value stands for: 0, 1 and 2 as they are, anything else Unknown.
    static Value fromInteger(qint64 value);
    // The localized description: "Business Hours", "Outside Business Hours", "Do Not Disturb" or
    // "Unknown".
    static QString description(qint64 value);
};
