/*
 * Builds the phrases of the clock complications in the language of the current locale. Each
 * translate method asks row() for an index, takes that row of its own table and joins the texts
 * around the numbers, so the caller passes numbers already written as text and chooses between
 * singular, plural and hours with minutes itself. No row is remembered, so each call reads the
 * locale anew. The day words take another path: they come from a date formatter with relative
 * dates switched on, not from the tables.
 */
#include "widgets/clocks-common/QXMessagesObjectSwift.h"

#include "platform/core/Clock.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/Locale.h"

#include <QStringList>

namespace clockwidgets {

namespace {

// The table rows, in the order the languages are tried; the last row is for every other one.
const char* const languages[] = { "fr", "es", "de", "it", "pt", "ru", "ko", "ja", "zh", "he", "ar", "th" };
// Both the number of languages tried and the index of the English row. A new language needs this
// raised by one, an entry in languages, and a row at the same position in behind, ahead,
// hoursMinutes and hourUnit; if one table is missed, the languages after it read a neighbour's
// words.
constexpr int otherLanguage = 12;

// "de" gives 2 and so the German rows, while "nl" matches nothing and gives 12, the English ones.
int row()
{
    const QString code = QXMessagesObjectSwift::languageCode();
    for (int i = 0; i < otherLanguage; ++i)
        if (code == QLatin1String(languages[i]))
            return i;
    return otherLanguage;
}

#define NBSP "\u00A0"

// The number stands between the prefix and one of the two suffixes: in German, 3 gives "minus 3
// Stunden" and 1 gives "minus 1 Stunde".
struct Behind {
    const char* prefix;
    const char* several;
    const char* one;
};
const Behind behind[] = {
    { "", " h de moins", " h de moins" },
    { "", " horas menos", " hora menos" },
    { "minus ", " Stunden", " Stunde" },
    { "", " ore indietro", " ora indietro" },
    { "", " horas a menos", " hora a menos" },
    { "разница ", " ч", " ч" },
    { "", "시간 느림", "시간 느림" },
    { "-", "時間", "時間" },
    { "晚 ", " 小时", " 小时" },
    { "", " שעות אחורה", " שעות אחורה" },
    { "متأخرة ", " من الساعات", " من الساعات" },
    { "ช้ากว่า ", " ชั่วโมง", " ชั่วโมง" },
    { "", " hours behind", " hour behind" },
};

// Unlike Behind, this has a prefix for each number form, because the Hebrew singular puts its word
// before the number.
struct Ahead {
    const char* prefixSeveral;
    const char* suffixSeveral;
    const char* prefixOne;
    const char* suffixOne;
};
const Ahead ahead[] = {
    { "", NBSP "h de plus", "", NBSP "h de plus" },
    { "", " horas más", "", " hora más" },
    { "plus ", " Stunden", "plus ", " Stunde" },
    { "", " ore avanti", "", " ora avanti" },
    { "", " horas a mais", "", " hora a mais" },
    { "разница +", " ч", "разница +", " ч" },
    { "", "시간 빠름", "", "시간 빠름" },
    { "+", "時間", "+", "時間" },
    { "比本地快 ", " 小时", "比本地快 ", " 小时" },
    { "", " שעות קדימה", "שעה ", " קדימה" },
    { "متقدمة ", " من الساعات", "متقدمة ", " من الساعات" },
    { "เร็วกว่า ", " ชั่วโมง", "เร็วกว่า ", " ชั่วโมง" },
    { "", " hours ahead", "", " hour ahead" },
};

// The middle text serves both directions, and only the ends differ: Spanish 4 and 30 ahead give "4
// h y 30 min más".
struct HoursMinutes {
    const char* prefixBehind;
    const char* prefixAhead;
    const char* middle;
    const char* suffixBehind;
    const char* suffixAhead;
};
const HoursMinutes hoursMinutes[] = {
    { "", "", NBSP "h ", NBSP "mn de moins", NBSP "mn de plus" },
    { "", "", " h y ", " min menos", " min más" },
    { "minus ", "plus ", " Std. ", " Min.", " Min." },
    { "", "", " h e ", " min indietro", " min avanti" },
    { "", "", "h", "min a menos", "min a mais" },
    { "разница -", "разница +", " ч ", " мин", " мин" },
    { "", "", "시간 ", "분 느림", "분 빠름" },
    { "-", "+", "時間", "分", "分" },
    { "晚 ", "比本地快 ", " 小时 ", " 分钟", " 分钟" },
    { "", "", ":", " אחורה", " קדימה" },
    { "متأخرة ", "متقدمة ", " ساعة ", " دقيقة", " دقيقة" },
    { "ช้ากว่า ", "เร็วกว่า ", " ชม. ", " นาที", " นาที" },
    { "", "", "h ", "m behind", "m ahead" },
};

// Each entry brings its own leading space, and the Korean and Japanese ones have none, so
// translateHours must not add one.
const char* const hourUnit[] = {
    NBSP "h",
    NBSP "h",
    NBSP "Std.",
    NBSP "h",
    NBSP "h",
    NBSP "ч",
    "시간",
    "時間",
    " 小时",
    NBSP "שעה",
    NBSP "ساعة",
    " ชม.",
    NBSP "h",
};

#undef NBSP

// The table texts are decoded as UTF-8; a Latin-1 conversion would garble the accents, the
// no-break spaces and the non-Latin scripts.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Cuts at the first underscore or hyphen, so "pt_BR" and "pt-PT" both give "pt". An identifier
// that is empty or starts with a separator gives "en".
QString QXMessagesObjectSwift::languageCode()
{
    const QString identifier = platform::Locale::currentIdentifier();
    qsizetype end = 0;
    while (end < identifier.size() && identifier.at(end) != QLatin1Char('_')
        && identifier.at(end) != QLatin1Char('-'))
        ++end;
    return end == 0 ? QStringLiteral("en") : identifier.left(end);
}

QString QXMessagesObjectSwift::translateHoursBehind(const QString& hours)
{
    const auto& r = behind[row()];
    return u(r.prefix) + hours + u(r.several);
}

QString QXMessagesObjectSwift::translateHourBehind(const QString& hours)
{
    const auto& r = behind[row()];
    return u(r.prefix) + hours + u(r.one);
}

QString QXMessagesObjectSwift::translateHoursAhead(const QString& hours)
{
    const auto& r = ahead[row()];
    return u(r.prefixSeveral) + hours + u(r.suffixSeveral);
}

QString QXMessagesObjectSwift::translateHourAhead(const QString& hours)
{
    const auto& r = ahead[row()];
    return u(r.prefixOne) + hours + u(r.suffixOne);
}

QString QXMessagesObjectSwift::translateHoursMinutesBehind(const QString& hours, const QString& minutes)
{
    const auto& r = hoursMinutes[row()];
    return u(r.prefixBehind) + hours + u(r.middle) + minutes + u(r.suffixBehind);
}

QString QXMessagesObjectSwift::translateHoursMinutesAhead(const QString& hours, const QString& minutes)
{
    const auto& r = hoursMinutes[row()];
    return u(r.prefixAhead) + hours + u(r.middle) + minutes + u(r.suffixAhead);
}

QString QXMessagesObjectSwift::translateHours(const QString& text)
{
    return text + u(hourUnit[row()]);
}

// The offset is in seconds from now. dayWordCityKeyDate has already compared the calendar dates,
// and needs from here only the formatter's word for the day.
QString QXMessagesObjectSwift::relativeDayTextOffset(double offset)
{
    platform::DateFormatter formatter;
    formatter.setDateStyle(platform::DateFormatter::Style::Medium);
    formatter.setDoesRelativeDateFormatting(true);
    formatter.setCapitalizationForStandalone(true); // shown alone as a label

    return formatter.stringFromDate(platform::Date::now() + offset);
}

QString QXMessagesObjectSwift::localizedToday()
{
    return relativeDayTextOffset(0);
}

QString QXMessagesObjectSwift::localizedYesterday()
{
    return relativeDayTextOffset(-86400);
}

QString QXMessagesObjectSwift::localizedTomorrow()
{
    return relativeDayTextOffset(86400);
}

} // namespace clockwidgets
