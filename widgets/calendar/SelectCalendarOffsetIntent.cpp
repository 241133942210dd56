/*
 * Turns the widget's stored configuration into typed values and derives the month offset from it.
 * fromEntry calls fromValues only when the entry carries a configuration; monthOffset then hands
 * the chosen object's identifier to parseMonthOffset. Absent or unreadable parts become none or 0,
 * so callers get no error to handle.
 */
#include "widgets/calendar/SelectCalendarOffsetIntent.h"

#include <limits>

namespace calendarwidget {

SelectCalendarOffsetIntent SelectCalendarOffsetIntent::fromValues(const platform::IntentValues& values)
{
    SelectCalendarOffsetIntent intent;
    const QVariant offset = values.value(QLatin1String(monthoffsetKey));
    // The host keeps object parameters as lists; a lone object is read the same.
    if (offset.typeId() == QMetaType::QVariantList) {
        // Only the first object counts; an empty list leaves the offset unset.
        const QVariantList list = offset.toList();
        if (!list.isEmpty())
            intent.monthoffset = platform::IntentObject::fromVariant(list.first());
    } else if (offset.typeId() == QMetaType::QVariantMap) {
        intent.monthoffset = platform::IntentObject::fromVariant(offset);
    }
    bool ok = false;
    // ok stays false for a missing theme, which keeps it apart from a stored 0.
    const int theme = values.value(QLatin1String(themeKey)).toInt(&ok);
    if (ok)
        intent.theme = CalendarTheme::fromRawValue(theme);
    return intent;
}

SimpleEntryIntent SimpleEntryIntent::fromEntry(const platform::TimelineEntry& entry)
{
    SimpleEntryIntent result { entry.date, std::nullopt };
    if (entry.configuration)
        result.configuration = SelectCalendarOffsetIntent::fromValues(*entry.configuration);
    return result;
}

qint64 SimpleEntryIntent::monthOffset() const
{
    if (!configuration || !configuration->monthoffset)
        return 0;
    return parseMonthOffset(configuration->monthoffset->identifier);
}

qint64 SimpleEntryIntent::parseMonthOffset(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign both end here.
    if (i == text.size())
        return 0;
    // Accumulated towards the sign so that the most negative value fits too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        const int digit = c - u'0';
        if (negative) {
            // Tested before multiplying, since signed overflow is undefined. The division
            // truncates towards zero: for digit 8 the bound is -922337203685477580, so
            // -9223372036854775808 is accepted, while a final 9 in its place gives 0.
            if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
                return 0;
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                return 0;
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace calendarwidget
