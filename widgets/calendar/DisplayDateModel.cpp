/*
 * Works out the shifted date, has the formatters write it, and signals a change only when a text
 * differs from the last one published. The top and bottom texts are updated by separate calls,
 * each with its own remembered text.
 */
#include "widgets/calendar/DisplayDateModel.h"

#include "widgets/calendar/CalendarDates.h"

#include <cmath>

namespace calendarwidget {

DisplayDateModel::DisplayDateModel(QObject* parent)
    : QObject(parent)
    , date(platform::Date::now())
{
}

platform::Date DisplayDateModel::displayedDate() const
{
    // A month shift wins over offsetDay. Fractions are cut towards zero: 1.5 moves one month, -0.5
    // none.
    if (offsetMonth != 0) {
        // A shift beyond what a month count can hold moves nowhere rather than wrapping.
        const double months = std::trunc(double(offsetMonth));
        const int n = std::isfinite(months) && std::abs(months) <= 1.0e6 ? int(months) : 0;
        return CalendarDates::startOfMonthAdding(date, n);
    }
    // Days are a fixed 86400 seconds, so 0.5 moves twelve hours.
    const float seconds = offsetDay * 86400.0f;
    if (seconds == 0)
        return date;
    return date + double(seconds);
}

void DisplayDateModel::updateDateStringTop()
{
    if (!DateStyleCoding::hasTopText(dateStyle))
        return;
    const QString text = dateFormatter.dateformat == DateStyle::weeknumberwithtitle
        ? QStringLiteral("Week")
        : dateFormatter.dateFormatterTop.stringFromDate(displayedDate());
    // Nothing is remembered at first, so even an empty first text is published.
    if (lastTimeStringTop == text)
        return;
    lastTimeStringTop = text;
    dateStringTop = text;
    emit changed();
}

void DisplayDateModel::updateDateStringBottom()
{
    const QString text = dateFormatter.dateFormatterBottom.stringFromDate(displayedDate());
    if (lastTimeStringBottom == text)
        return;
    lastTimeStringBottom = text;
    dateStringBottom = text;
    emit changed();
}

} // namespace calendarwidget
