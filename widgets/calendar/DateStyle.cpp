/*
 * Maps date styles to the integer codes they are stored under and back again. code() is the single
 * source of the mapping: fromCode() searches it through allCases(), so the two directions cannot
 * drift apart.
 */
#include "widgets/calendar/DateStyle.h"

namespace calendarwidget {

QList<DateStyle> DateStyleCoding::allCases()
{
    QList<DateStyle> cases;
    // Relies on the enumerators being consecutive; a style declared after systemshortdate would be
    // missed here, and so by fromCode() too.
    for (int i = int(DateStyle::daynumber); i <= int(DateStyle::systemshortdate); ++i)
        cases.append(DateStyle(i));
    return cases;
}

int DateStyleCoding::code(DateStyle style)
{
    switch (style) {
    case DateStyle::daynumber:
        return 0;
    case DateStyle::weeknumber:
        return 1;
    case DateStyle::monthnumber:
        return 12;
    default:
        // The cases after monthnumber take the codes 2 to 11 in order.
        return int(style) - int(DateStyle::monthname) + 2;
    }
}

std::optional<DateStyle> DateStyleCoding::fromCode(int code)
{
    for (DateStyle style : allCases())
        if (DateStyleCoding::code(style) == code)
            return style;
    return std::nullopt;
}

QVariantMap DateStyleCoding::encode(DateStyle style)
{
    return RawValueCoding::encode(code(style));
}

Decoded<DateStyle> DateStyleCoding::decode(const QVariant& container)
{
    const auto number = RawValueCoding::decodeNumber(container);
    // A container without a readable number keeps its own error; unknownValue is kept for a number
    // no style has, such as 13.
    if (!number.value)
        return { std::nullopt, number.error };
    const auto style = fromCode(*number.value);
    if (!style)
        return { std::nullopt, CodingError::unknownValue };
    return { style, std::nullopt };
}

bool DateStyleCoding::hasTopText(DateStyle style)
{
    return style == DateStyle::shortmonthnameanddaynumber || style == DateStyle::shortdaynameanddaynumber
        || style == DateStyle::weeknumberwithtitle;
}

} // namespace calendarwidget
