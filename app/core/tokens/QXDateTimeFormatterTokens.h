#pragma once

#include "platform/core/Date.h"
#include "platform/time/DateFormatter.h"

#include <QString>
#include <QVariantList>

// Texts from token arrays: a copy format (token identifiers and literal text) rendered for a clock
// name and a date with a given formatter, whose zone, locale and calendar the text follows. These
// are the formatter's class operations for tokens. Main thread; the formatter passed in is changed.
class QXDateTimeFormatterTokens {
public:
    QXDateTimeFormatterTokens() = delete;

    // Sets the pattern on the formatter and formats the date with it.
    static QString stringForTokenWithDateFormatterForDate(
        const QString& pattern, platform::DateFormatter& formatter, platform::Date date);
    // The format rendered in order: the clock name for the city token, the date's fields for the
    // date and time tokens (the hour in 12-hour form without a leading zero when the format also
    // has the AM/PM token, else two-digit 24-hour), the configured week and quarter numbers, the
    // Unix time, and every other element as literal text.
    static QString exportStringForClockNameWithDateFormatterWithFormatForDate(const QString& clockName,
        platform::DateFormatter& formatter, const QVariantList& format, platform::Date date);
    // The configured quarter number of the date, bare ("2", not "Q2").
    static QString quarterStringForDate(platform::Date date);
};
