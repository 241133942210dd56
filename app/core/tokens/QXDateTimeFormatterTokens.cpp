/*
 * Renders a copy format by walking its elements in order and appending one piece of text for each.
 * An element found in the static rule table becomes a value computed from the clock name or the
 * date, and one not found is copied as literal text. Most rules are fixed date patterns run
 * through the caller's formatter, while week and quarter numbers come from the shared calendar
 * engine. The caller's formatter keeps the last pattern set on it, so its previous format is lost.
 */
#include "app/core/tokens/QXDateTimeFormatterTokens.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/tokens/ZVTokenIdentifiersObject.h"

#include <QHash>

namespace {

enum class Token { CityName, Pattern, Hour, CalendarWeek, Quarter, Epoch };

struct TokenRule {
    Token kind;
    const char* pattern;
};

// Built on the first call and shared by later ones. The pattern is null for kinds that need more
// than a fixed pattern, so it may be read for Token::Pattern alone.
const QHash<QString, TokenRule>& rules()
{
    using T = ZVTokenIdentifiersObject;
    static const QHash<QString, TokenRule> table {
        { QString::fromLatin1(T::tokenCityName), { Token::CityName, nullptr } },
        { QString::fromLatin1(T::tokenDayOfTheWeek), { Token::Pattern, "EEE" } },
        { QString::fromLatin1(T::tokenDayOfMonth), { Token::Pattern, "dd" } },
        { QString::fromLatin1(T::tokenMonth), { Token::Pattern, "MMM" } },
        { QString::fromLatin1(T::tokenYear), { Token::Pattern, "yyyy" } },
        { QString::fromLatin1(T::tokenMinute), { Token::Pattern, "mm" } },
        { QString::fromLatin1(T::tokenAMPM), { Token::Pattern, "a" } },
        { QString::fromLatin1(T::tokenTimeZone), { Token::Pattern, "z" } },
        { QString::fromLatin1(T::tokenHour), { Token::Hour, nullptr } },
        { QString::fromLatin1(T::tokenCalendarWeek), { Token::CalendarWeek, nullptr } },
        { QString::fromLatin1(T::tokenQuarter), { Token::Quarter, nullptr } },
        { QString::fromLatin1(T::tokenEpoch), { Token::Epoch, nullptr } },
    };
    return table;
}

} // namespace

QString QXDateTimeFormatterTokens::stringForTokenWithDateFormatterForDate(
    const QString& pattern, platform::DateFormatter& formatter, platform::Date date)
{
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(date);
}

QString QXDateTimeFormatterTokens::exportStringForClockNameWithDateFormatterWithFormatForDate(
    const QString& clockName, platform::DateFormatter& formatter, const QVariantList& format,
    platform::Date date)
{
    QString result("");
    if (format.isEmpty())
        return result;
    const QString ampm = QString::fromLatin1(ZVTokenIdentifiersObject::tokenAMPM);
    bool hasAMPM = false;
    // The whole format is scanned before rendering because the AM/PM token may stand after the
    // hour token whose form it decides.
    for (const QVariant& element : format)
        hasAMPM = hasAMPM || element.toString() == ampm;

    for (const QVariant& element : format) {
        const QString text = element.toString();
        const auto rule = rules().constFind(text);
        if (rule == rules().cend()) {
            result += text;
            continue;
        }
        switch (rule->kind) {
        case Token::CityName:
            result += clockName;
            break;
        case Token::Pattern:
            result += stringForTokenWithDateFormatterForDate(
                QString::fromLatin1(rule->pattern), formatter, date);
            break;
        case Token::Hour:
            // At 16:30 the hour reads "4" when the format has the AM/PM token and "16" when it has
            // not; at 04:30 it reads "4" or "04".
            result += stringForTokenWithDateFormatterForDate(
                hasAMPM ? QStringLiteral("h") : QStringLiteral("HH"), formatter, date);
            break;
        case Token::CalendarWeek:
            result += QXDateTimeFormatter::sharedInstance().convertDigitToLocale(
                QXDateCalendarTimeZone::sharedInstance().weekNumberForDate(date));
            break;
        case Token::Quarter:
            result += quarterStringForDate(date);
            break;
        case Token::Epoch:
            // No decimals and no exponent: 1521693000.0 gives "1521693000". A fraction of a second
            // is rounded, not cut off, so 10.7 gives "11".
            result += QString::asprintf("%.0f", date.secondsSince1970);
            break;
        }
    }
    return result;
}

QString QXDateTimeFormatterTokens::quarterStringForDate(platform::Date date)
{
    return QString::number(QXDateCalendarTimeZone::sharedInstance().quarterForDate(date));
}
