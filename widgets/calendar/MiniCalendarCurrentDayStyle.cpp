/*
 * Stores a style as its enumerator's own number and reads it back, so renumbering the enumerators
 * would change the meaning of values already stored.
 */
#include "widgets/calendar/MiniCalendarCurrentDayStyle.h"

namespace calendarwidget {

QList<MiniCalendarCurrentDayStyle> MiniCalendarCurrentDayStyleCoding::allCases()
{
    return { MiniCalendarCurrentDayStyle::circle, MiniCalendarCurrentDayStyle::circlefull,
        MiniCalendarCurrentDayStyle::image };
}

QVariantMap MiniCalendarCurrentDayStyleCoding::encode(MiniCalendarCurrentDayStyle style)
{
    return RawValueCoding::encode(int(style));
}

Decoded<MiniCalendarCurrentDayStyle> MiniCalendarCurrentDayStyleCoding::decode(const QVariant& container)
{
    const auto number = RawValueCoding::decodeNumber(container);
    if (!number.value)
        return { std::nullopt, number.error };
    // Checked before the cast, so 3 or -1 gives an error instead of a value outside the enum; a
    // further style needs a higher bound.
    if (*number.value < 0 || *number.value > 2)
        return { std::nullopt, CodingError::unknownValue };
    return { MiniCalendarCurrentDayStyle(*number.value), std::nullopt };
}

} // namespace calendarwidget
