/*
 * Builds a month grid from the outside in: CalendarView picks a month, MonthView stacks its title,
 * initials and week rows, and the rows ask the caller's content for a view of each day. One
 * calendar is handed down through all the levels, so they agree on weeks and months. Cells that
 * should not show are hidden rather than left out, which keeps columns and rows in place.
 */
#include "widgets/calendar/MonthViews.h"

#include "platform/time/DateFormatter.h"
#include "widgets/calendar/GridText.h"

#include <QTextBoundaryFinder>

namespace calendarwidget {

using platform::Calendar;
using platform::Date;
using platform::WKView;

namespace {

// The most a month can touch: one day in the first row and four full weeks make 29 days, so a 30th
// or 31st falls in a sixth row.
constexpr int weekRows = 6;

QList<Date> datesOfWeek(const Calendar& calendar, Date date)
{
    const auto week = CalendarDates::weekInterval(calendar, date);
    if (!week)
        return {};
    return CalendarDates::matchingDates(calendar, *week, {});
}

WKView colored(const WKView& view, const std::optional<platform::ViewColor>& color)
{
    return color ? view.foregroundColor(*color) : view;
}

QString firstCharacter(const QString& text)
{
    // Cuts at a grapheme boundary, since a letter with a combining mark or a surrogate pair takes
    // more than one QChar. Empty text has no next boundary and is returned as it is.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : text;
}

} // namespace

QList<Date> CalendarView::monthStarts(const Calendar& calendar) const
{
    return CalendarDates::matchingDates(calendar, interval, { 1, std::nullopt });
}

WKView CalendarView::body() const
{
    const Calendar calendar = Calendar::current();
    const QList<Date> starts = monthStarts(calendar);
    // Only the first month found is drawn, however long the interval is.
    return MonthView { starts.first(), fontname, fontsize, isBold, weekenddayColor, showMonth, showWeekday,
        content }
        .body(calendar);
}

QList<Date> MonthView::weekStarts(const Calendar& calendar) const
{
    const auto interval = CalendarDates::monthInterval(calendar, month);
    if (!interval)
        return {};
    // With weeks starting on Monday, May 2024 gives the 1st (a Wednesday), 6th, 13th, 20th and
    // 27th: five rows.
    return CalendarDates::matchingDates(calendar, *interval, { std::nullopt, calendar.firstWeekday() });
}

QString MonthView::monthTitleText(const Calendar& calendar) const
{
    platform::DateFormatter formatter;
    // The format-context name, as the title has always been written.
    formatter.setDateFormat(calendar.component(platform::CalendarUnitMonth, month) == 1
            ? QStringLiteral("MMMM yyyy")
            : QStringLiteral("MMMM"));
    return formatter.stringFromDate(month);
}

WKView MonthView::monthTitle(const Calendar& calendar) const
{
    // At 12 points the title is 16.8 points high in type, with 3.6 points above and below. It
    // takes the same optional colour as the initials.
    const double gap = 0.3 * fontsize;
    const WKView title = WKView::text(monthTitleText(calendar),
        { 1.4 * fontsize, isBold ? platform::FontWeight::Semibold : platform::FontWeight::Regular });
    return colored(title.padding({ gap, 0, gap, 0 }), weekenddayColor);
}

WKView MonthView::body() const
{
    return body(Calendar::current());
}

WKView MonthView::body(const Calendar& calendar) const
{
    const QList<Date> starts = weekStarts(calendar);
    QList<WKView> rows;
    if (showMonth)
        rows.append(monthTitle(calendar));
    // Any week has the same weekdays, so the first one serves for the initials.
    if (showWeekday && !starts.isEmpty())
        rows.append(WeekViewDay { starts.first(), content, fontname, fontsize, isBold, weekenddayColor }.body(
            calendar));
    for (const Date& start : starts)
        rows.append(WeekView { start, content }.body(calendar));
    // Pads to six rows so that the grid keeps its height from month to month; May 2024 above, with
    // five, gets one filler.
    for (qsizetype filler = starts.size(); filler < weekRows; ++filler)
        rows.append(WeekView { std::nullopt, content }.body(calendar));
    // The kit's default spacing would push six rows of 12-point numbers out of a small widget; a
    // few points keep today's highlight, ten points taller than its row, off the numbers above
    // and below it.
    return WKView::vstack(rows, platform::HorizontalAlignment::Leading, rowSpacing);
}

QList<Date> WeekView::weekDates(const Calendar& calendar) const
{
    if (!week)
        return {};
    return datesOfWeek(calendar, *week);
}

WKView WeekView::body(const Calendar& calendar) const
{
    const QList<Date> dates = weekDates(calendar);
    QList<WKView> cells;
    if (dates.isEmpty()) {
        // Only the size of this cell counts, so any date would do; hidden, it gives the filler the
        // height of a day row.
        cells.append(content(Date::now()).hidden());
        return WKView::hstack(cells, platform::VerticalAlignment::Center, 0);
    }
    const auto monthOf = [&calendar](Date date) {
        const auto fields = calendar.components(
            platform::CalendarUnitEra | platform::CalendarUnitYear | platform::CalendarUnitMonth, date);
        return std::make_tuple(fields.era, fields.year, fields.month);
    };
    // The row belongs to the month of its own start date, not of the first day in its week. The
    // row for 1 May 2024 runs from 29 April to 5 May, and its two April days are hidden; had it
    // started from 29 April, the May days would be hidden instead.
    const auto rowMonth = monthOf(*week);
    for (const Date& date : dates)
        cells.append(content(date).hidden(monthOf(date) != rowMonth));
    return WKView::hstack(cells, platform::VerticalAlignment::Center, 0);
}

QList<Date> WeekViewDay::weekDates(const Calendar& calendar) const
{
    return datesOfWeek(calendar, week);
}

QStringList WeekViewDay::initials(const Calendar& calendar) const
{
    platform::DateFormatter formatter;
    formatter.setDateFormat(QStringLiteral("E"));
    QStringList list;
    // Follows the order of weekDates, so that body() can pair initials and dates by index.
    for (const Date& date : weekDates(calendar))
        list.append(firstCharacter(formatter.stringFromDate(date)));
    return list;
}

WKView WeekViewDay::body(const Calendar& calendar) const
{
    const QList<Date> dates = weekDates(calendar);
    const QStringList letters = initials(calendar);
    const platform::WKFont font { 0.9 * fontsize,
        isBold ? platform::FontWeight::Bold : platform::FontWeight::Regular };
    QList<WKView> cells;
    for (qsizetype i = 0; i < dates.size(); ++i) {
        // The hidden day cell gives the initial exactly the width of the column below it.
        const WKView initial = colored(GridText::make(letters.value(i), font), weekenddayColor).opacity(0.8);
        cells.append(content(dates[i]).hidden().overlay(WKView::zstack({ initial })));
    }
    // The row is lower than its letters, 8.4 points for 10.8-point type at size 12, which brings
    // it closer to the numbers; GridText draws without clipping, so the letters are not cut off.
    return WKView::hstack(cells, platform::VerticalAlignment::Center, 0).frame(std::nullopt, 0.7 * fontsize);
}

} // namespace calendarwidget
