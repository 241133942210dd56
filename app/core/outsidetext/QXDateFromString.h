#pragma once

#include "platform/core/Date.h"
#include "platform/time/DateFormatter.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Finds a date in text that came from outside the program (the Services command, a drop): first
// as a whole formal date in one of a fixed list of patterns, then anywhere in free text.
class QXDateFromString {
public:
    using Date = platform::Date;

    // The patterns, tried in this order. Each is read in "en_US" at GMT, so a date without a zone
    // is a GMT date.
    static QStringList dateFormats();
    // One strict formatter per pattern, made afresh at each call.
    static std::vector<platform::DateFormatter> dateFormatters();

    // The text trimmed of white space and line ends, parsed by each pattern in order.
    static std::optional<Date> dateFromStringWithMatchFormat(const QString& text);
    // The first date the free-text detector finds, resolved against now in the reference zone.
    static std::optional<Date> dateFromStringWithDetector(const QString& text);
    // The patterns, else the detector.
    static std::optional<Date> dateFromString(const QString& text);

    // "EEE, dd MMM yyyy HH:mm:ss Z" in the current locale and zone.
    static QString dateToString(Date date);
};
