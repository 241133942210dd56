/*
 * Turns a date style into format patterns for two formatters, one per line of date text. The
 * constructor applies the default style at once; after a later change of dateformat the caller
 * runs applyDateStyle again, and from then on the formatters write in the new style.
 */
#include "widgets/calendar/DateDateFormmatter.h"

namespace calendarwidget {

using Style = platform::DateFormatter::Style;

DateDateFormmatter::DateDateFormmatter()
    : calendar(platform::Calendar::current())
    , timeZone(platform::TimeZone::system())
{
    applyDateStyle();
}

// Only the two combined styles set the top formatter; every other style leaves it with whatever
// pattern it had before, so its text means something only for those two.
void DateDateFormmatter::applyDateStyle()
{
    switch (dateformat) {
    case DateStyle::daynumber:
        dateFormatterBottom.setDateFormat(QStringLiteral("d"));
        break;
    case DateStyle::weeknumber:
    // Both week styles share the bare number here; the title is not a date pattern, and
    // DisplayDateModel supplies it as a fixed word.
    case DateStyle::weeknumberwithtitle:
        dateFormatterBottom.setDateFormat(QStringLiteral("w"));
        break;
    case DateStyle::monthnumber:
        dateFormatterBottom.setDateFormat(QStringLiteral("M"));
        break;
    case DateStyle::monthname:
        dateFormatterBottom.setDateFormat(QStringLiteral("MMMM"));
        break;
    case DateStyle::dayname:
        dateFormatterBottom.setDateFormat(QStringLiteral("EEEE"));
        break;
    case DateStyle::shortmonthname:
        dateFormatterBottom.setDateFormat(QStringLiteral("MMM"));
        break;
    case DateStyle::shortdayname:
        dateFormatterBottom.setDateFormat(QStringLiteral("E"));
        break;
    case DateStyle::shortmonthnameanddaynumber:
        dateFormatterTop.setDateFormat(QStringLiteral("MMM"));
        dateFormatterBottom.setDateFormat(QStringLiteral("d"));
        break;
    case DateStyle::shortdaynameanddaynumber:
        dateFormatterTop.setDateFormat(QStringLiteral("E"));
        dateFormatterBottom.setDateFormat(QStringLiteral("d"));
        break;
    case DateStyle::systemfulldate:
        dateFormatterBottom.setDateStyle(Style::Full);
        break;
    case DateStyle::systemmediumdate:
        dateFormatterBottom.setDateStyle(Style::Medium);
        break;
    case DateStyle::systemshortdate:
        dateFormatterBottom.setDateStyle(Style::Short);
        break;
    }
}

} // namespace calendarwidget
