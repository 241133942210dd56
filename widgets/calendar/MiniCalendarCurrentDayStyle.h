#pragma once

#include "widgets/calendar/RawValueCoding.h"

#include <QList>

namespace calendarwidget {

// How a month calendar would mark today; carried with the calendar, which draws the same mark
// whatever it holds.
enum class MiniCalendarCurrentDayStyle { circle = 0, circlefull = 1, image = 2 };

class MiniCalendarCurrentDayStyleCoding {
public:
    static QList<MiniCalendarCurrentDayStyle> allCases();
    static QVariantMap encode(MiniCalendarCurrentDayStyle style);
    static Decoded<MiniCalendarCurrentDayStyle> decode(const QVariant& container);
};

} // namespace calendarwidget
