#pragma once

#include "widgets/calendar/RawValueCoding.h"

#include <QList>

namespace calendarwidget {

// The date styles of the date texts, in their order; each case has its stored code (monthnumber,
// added later, took the code 12, so the codes are not in order).
enum class DateStyle {
    daynumber,
    weeknumber,
    monthnumber,
    monthname,
    dayname,
    shortmonthname,
    shortdayname,
    shortmonthnameanddaynumber,
    shortdaynameanddaynumber,
    weeknumberwithtitle,
    systemfulldate,
    systemmediumdate,
    systemshortdate,
};

class DateStyleCoding {
public:
    static QList<DateStyle> allCases();
    static int code(DateStyle style);
    static std::optional<DateStyle> fromCode(int code);
    static QVariantMap encode(DateStyle style);
    static Decoded<DateStyle> decode(const QVariant& container);
    // The styles whose texts have a first line.
    static bool hasTopText(DateStyle style);
};

} // namespace calendarwidget
