/*
 * Finds a date in free text in two stages. The whole trimmed text is first tried against a fixed
 * list of patterns, and the first one that parses wins; if none does, a detector searches the text
 * for its first date. The stages assume different zones when the text names none: GMT for the
 * patterns, the current reference zone for the detector. Writing a date back out uses a separate
 * pattern of its own.
 */
#include "app/core/outsidetext/QXDateFromString.h"

#include "app/core/time/QXDateCalendarTimeZone.h"

#include "platform/core/Clock.h"
#include "platform/time/DateDetector.h"
#include "platform/time/TimeZone.h"

namespace {

constexpr const char* kPatternLocale = "en_US";
constexpr const char* kDateToStringPattern = "EEE, dd MMM yyyy HH:mm:ss Z";
// Longer than any date these formats write, zone names included. Each formatter's work grows
// faster than the text, so longer texts (a dropped document) go only to the detector.
constexpr qsizetype kMaximumFormattedLength = 128;

} // namespace

// The order decides the result, because the search stops at the first pattern that parses. Each
// two-digit-year form stands directly before its four-digit twin, and forms with a zone come
// before the same form without one. In Unicode date patterns XXXX reads an offset such as -0800
// and XXXXX one such as -08:00, so each offset form is listed both ways.
QStringList QXDateFromString::dateFormats()
{
    return {
        QStringLiteral("yy-MM-dd'T'HH:mm:ssXXXX"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ssXXXX"),
        QStringLiteral("yy-MM-dd'T'HH:mm:ssXXXXX"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ssXXXXX"),
        QStringLiteral("yy-MM-dd'T'HH:mm:ss.SSSXXXX"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSXXXX"),
        QStringLiteral("yy-MM-dd'T'HH:mm:ss.SSSXXXXX"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSXXXXX"),
        QStringLiteral("EEE, dd MMM yy HH:mm:ss zzz"),
        QStringLiteral("EEE, dd MMM yyyy HH:mm:ss zzz"),
        QStringLiteral("EEE, dd MMM yy HH:mm:ss XXXX"),
        QStringLiteral("EEE, dd MMM yyyy HH:mm:ss XXXX"),
        QStringLiteral("EEE, dd MMM yy HH:mm:ss XXXXX"),
        QStringLiteral("EEE, dd MMM yyyy HH:mm:ss XXXXX"),
        QStringLiteral("EEE, dd MMM yy HH:mm:ss"),
        QStringLiteral("EEE, dd MMM yyyy HH:mm:ss"),
        QStringLiteral("yy-MM-dd HH:mm:ss XXXX"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss XXXX"),
        QStringLiteral("yy-MM-dd HH:mm:ss XXXXX"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss XXXXX"),
        QStringLiteral("yy-MM-dd HH:mm:ss zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss zzz"),
        QStringLiteral("EEE dd MMM yy HH:mm:ss zzz"),
        QStringLiteral("EEE dd MMM yyyy HH:mm:ss zzz"),
        QStringLiteral("EEE dd MMM yy HH:mm:ss XXXX"),
        QStringLiteral("EEE dd MMM yyyy HH:mm:ss XXXX"),
        QStringLiteral("EEE dd MMM yy HH:mm:ss XXXXX"),
        QStringLiteral("EEE dd MMM yyyy HH:mm:ss XXXXX"),
        QStringLiteral("EEE dd MMM yy HH:mm:ss"),
        QStringLiteral("EEE dd MMM yyyy HH:mm:ss"),
        QStringLiteral("EEEE dd MMMM yy"),
        QStringLiteral("EEEE dd MMMM yyyy"),
        QStringLiteral("dd MMM yy HH:mm:ss zzz"),
        QStringLiteral("dd MMM yyyy HH:mm:ss zzz"),
        QStringLiteral("dd MMM yy HH:mm:ss XXXX"),
        QStringLiteral("dd MMM yyyy HH:mm:ss XXXX"),
        QStringLiteral("dd MMM yy HH:mm:ss XXXXX"),
        QStringLiteral("dd MMM yyyy HH:mm:ss XXXXX"),
        QStringLiteral("MM-dd-yyyy"),
        QStringLiteral("yyyy-MM-dd"),
    };
}

std::vector<platform::DateFormatter> QXDateFromString::dateFormatters()
{
    const QStringList patterns = dateFormats();
    // This zone counts only for patterns without a zone field: "Tue, 05 Mar 2024 10:00:00" is read
    // as 10:00 GMT, whatever the reference zone is.
    const platform::TimeZone gmt = platform::TimeZone::fixedOffset(0);
    std::vector<platform::DateFormatter> formatters;
    formatters.reserve(patterns.size());
    for (const QString& pattern : patterns) {
        platform::DateFormatter formatter;
        // The fixed locale makes month and weekday names such as "Mar" or "Tue" read as English,
        // whatever language the user has set.
        formatter.setLocale(QString::fromLatin1(kPatternLocale));
        formatter.setTimeZone(gmt);
        formatter.setDateFormat(pattern);
        formatters.push_back(std::move(formatter));
    }
    return formatters;
}

std::optional<platform::Date> QXDateFromString::dateFromStringWithMatchFormat(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The length is taken after trimming: 128 characters are still tried, 129 are left to the
    // detector. Returning here also avoids building the formatters, which are made anew on each
    // call.
    if (trimmed.isEmpty() || trimmed.size() > kMaximumFormattedLength)
        return std::nullopt;
    for (const platform::DateFormatter& formatter : dateFormatters()) {
        if (const std::optional<Date> date = formatter.dateFromString(trimmed))
            return date;
    }
    return std::nullopt;
}

std::optional<platform::Date> QXDateFromString::dateFromStringWithDetector(const QString& text)
{
    // The detector receives the text untrimmed and at any length, with the current time and the
    // reference zone as its context.
    const QString zone = QXDateCalendarTimeZone::sharedInstance().currentReferenceTimeZone().identifier();
    const std::optional<platform::DateDetector::Match> match
        = platform::DateDetector::firstMatch(text, platform::Clock::current().now(), zone);
    if (!match)
        return std::nullopt;
    return match->date;
}

std::optional<platform::Date> QXDateFromString::dateFromString(const QString& text)
{
    // The patterns go first because they must account for the text as a date on its own; a
    // sentence with a date somewhere inside it is work for the detector.
    if (const std::optional<Date> date = dateFromStringWithMatchFormat(text))
        return date;
    return dateFromStringWithDetector(text);
}

QString QXDateFromString::dateToString(Date date)
{
    // Locale and zone are left at the formatter's own defaults here, unlike the parsing
    // formatters, which set both.
    platform::DateFormatter formatter;
    formatter.setDateFormat(QString::fromLatin1(kDateToStringPattern));
    return formatter.stringFromDate(date);
}
