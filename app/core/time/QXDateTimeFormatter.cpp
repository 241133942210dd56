/*
 * Turns dates, times of day and zone differences into text in the user's locale. One shared object
 * owns a set of formatters; a refresh loads them with the calendar engine's locale, zone and
 * calendars, then caches the AM/PM symbols and relative-day words, once at construction and again
 * on each formatter update notice. Clock times are assembled from calendar components digit by
 * digit, while date labels go through locale templates. The menu-bar line joins both or prints the
 * user's custom pattern, with quarters and AM/PM marks corrected. The formatters are shared and
 * keep their last pattern, so a method sets the pattern just before it prints, and two calls must
 * not interleave.
 */
#include "app/core/time/QXDateTimeFormatter.h"

#include "app/core/support/ZVNotices.h"
#include "platform/core/Clock.h"
#include "platform/time/Locale.h"
#include "platform/core/NotificationCenter.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/ZVMars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using platform::Calendar;
using platform::Date;
using platform::DateComponents;
using platform::DateFormatter;
using platform::TimeZone;

namespace {

QXDateCalendarTimeZone& engine()
{
    return QXDateCalendarTimeZone::sharedInstance();
}

// Stands in for one quarter letter while customText takes a pattern apart. It must hold no quote
// and no "w", because the week-letter replacement runs over text that already contains it.
const QString kQuarterMark = QStringLiteral("{##pellumquarter##}");

// Works on its own copy; the test for empty text guards the access to the first character.
QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

QXDateTimeFormatter& QXDateTimeFormatter::sharedInstance()
{
    static QXDateTimeFormatter* instance = new QXDateTimeFormatter(); // lives until the process ends
    return *instance;
}

QXDateTimeFormatter::QXDateTimeFormatter()
{
    // The interval formatter prints times only. These styles are set here once; the refresh below
    // changes just its locale and zone.
    m_dateIntervalFormatter.setDateStyle(DateFormatter::Style::None);
    m_dateIntervalFormatter.setTimeStyle(DateFormatter::Style::Medium);
    // The first load has to happen here, since no notice may arrive before the first label is
    // asked for.
    localeCalendarTimeZoneDidChange();
    // The handler captures this, which stays valid because the shared instance is never deleted.
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::formatterToUpdate),
        [this](const platform::Notification&) { localeCalendarTimeZoneDidChange(); });
}

// The refresh reads whatever zone the engine holds at this moment; the city is only text for the
// menu-bar prefix and selects no zone.
void QXDateTimeFormatter::setCurrentReferenceTimeZoneCity(const QString& city)
{
    m_currentReferenceTimeZoneCity = city;
    localeCalendarTimeZoneDidChange();
}

// Copies the engine's present locale, zone and calendars into the formatters. Nothing here follows
// the engine by itself, so after the engine is rebuilt this must run again or labels keep the old
// zone and language.
void QXDateTimeFormatter::localeCalendarTimeZoneDidChange()
{
    QXDateCalendarTimeZone& calendars = engine();
    const QString locale = calendars.locale();
    const TimeZone& zone = calendars.currentTimeZone();
    m_numberFormatter.setLocale(locale);
    for (DateFormatter* formatter :
        { &m_timeFormatter, &m_timeFormatterMB, &m_dateFormatter, &m_monthFormatter, &m_timeUTCFormatter })
        formatter->setLocale(locale);
    m_timeUTCFormatter.setCalendar(calendars.calendarForUTC());
    m_dateIntervalFormatter.setLocale(locale);
    m_dateIntervalFormatter.setTimeZone(zone);
    m_dateFormatter.setTimeZone(zone);
    m_dateComponentsFormatter.setLocale(locale);
    // Custom formats take the POSIX variant of the locale in force, like every other formatter here.
    m_datePosixFormatter.setLocale(platform::Locale::posixIdentifier(locale));
    m_datePosixFormatter.setTimeZone(zone);
    m_datePosixFormatter.setCalendar(calendars.calendar());
    m_timeFormatter.setTimeZone(zone);
    m_timeFormatterMB.setTimeZone(zone);
    m_monthFormatter.setTimeZone(zone);
    // Read only after the locale has been set above, otherwise the symbols of the previous
    // language would be cached.
    m_amSymbol = m_timeFormatter.amSymbol();
    m_pmSymbol = m_timeFormatter.pmSymbol();
    // Must come before translateToLocaleStrings, which looks up its words by the language code
    // stored here.
    defineLocalIdentifier();
    translateToLocaleStrings();
}

// Keeps the language without the region, because the comparisons in this class are with bare codes
// such as "he" or "ja".
void QXDateTimeFormatter::defineLocalIdentifier()
{
    m_localeIdentifier = platform::Locale::languageCode(engine().locale());
}

void QXDateTimeFormatter::translateToLocaleStrings()
{
    // A local formatter, so that relative formatting and standalone capitalization do not leak
    // into the shared ones. A medium style with relative dates makes it print words for the days
    // next to now; the words are then kept until the next refresh.
    DateFormatter relative;
    relative.setLocale(engine().locale());
    relative.setTimeZone(engine().currentTimeZone());
    relative.setDateStyle(DateFormatter::Style::Medium);
    relative.setDoesRelativeDateFormatting(true);
    relative.setCapitalizationForStandalone(true);
    const Date now = platform::Clock::current().now();
    m_localizedToday = relative.stringFromDate(now);
    m_localizedTomorrow = relative.stringFromDate(now + 86400);
    m_localizedYesterday = relative.stringFromDate(now - 86400);
    m_localizedSameDay = QXMessagesObject::translateSameDayToLocalStringsForLanguageCode(m_localeIdentifier);
    m_localizedTheDayAfter
        = QXMessagesObject::translateDayAfterToLocalStringsForLanguageCode(m_localeIdentifier);
    m_localizedTheDayBefore
        = QXMessagesObject::translateDayBeforeToLocalStringsForLanguageCode(m_localeIdentifier);
}

// Time of a clock.

QString QXDateTimeFormatter::timeForForCalendarWithOptionsIncludeSeconds(
    Date date, const Calendar& calendar, quint32 options, bool includeSeconds)
{
    // Stored and copied numbers: always "." whatever the user's locale.
    if (options & UnixTime)
        return QString::number(date.timeIntervalSince1970(), 'f', 0);
    // Like the Unix time above, this returns before any clock formatting, and Unix time wins if
    // both options are set. OverrideSeconds raises the precision from 3 to 5 decimals.
    if (options & MarsSolDate)
        return QString::number(ZVMars::marsSolDate(date), 'f', (options & OverrideSeconds) ? 5 : 3);
    // The two override options together force seconds on even when the caller passed
    // includeSeconds as false; otherwise both the caller and ShowSeconds must agree. The digit
    // builder repeats this test, so the two must change together or Hebrew would differ from other
    // languages.
    const bool seconds = ((options & OverrideActive) && (options & OverrideSeconds))
        || (includeSeconds && (options & ShowSeconds));
    // For Hebrew with AM/PM the formatter prints the whole time, symbol included, instead of the
    // digits being assembled here.
    if ((options & ShowAMPM) && m_localeIdentifier == QStringLiteral("he")) {
        // The formatter is shared between clocks, so it takes the zone of the given calendar on
        // each call.
        m_timeFormatterMB.setTimeZone(calendar.timeZone());
        m_timeFormatterMB.setDateFormat(seconds ? QStringLiteral("h:mm:ss a") : QStringLiteral("h:mm a"));
        return m_timeFormatterMB.stringFromDate(date);
    }
    QString text = digitTimeForForCalendarWithOptionsIncludeSecondsWithSeparator(
        date, calendar, options, includeSeconds, QStringLiteral(":"));
    // The symbol goes on before the military letter, so that with both options the letter ends the
    // text.
    if (options & ShowAMPM)
        text = addAMPMSymbolToTime(ampmForForCalendarWithOptions(date, calendar, options), text);
    if (options & MilitaryLetter)
        text += fromTimeZoneToMilitaryZone(calendar.timeZone());
    return text;
}

QString QXDateTimeFormatter::stringLabelTimeForForCalendarWithOptions(
    Date date, const Calendar& calendar, quint32 options)
{
    return timeForForCalendarWithOptionsIncludeSeconds(date, calendar, options, false);
}

QString QXDateTimeFormatter::stringLabelTimeForCalendarWithOptionsWithSeconds(
    Date date, const Calendar& calendar, quint32 options)
{
    return timeForForCalendarWithOptionsIncludeSeconds(date, calendar, options, true);
}

QString QXDateTimeFormatter::stringLabelTime(Date date)
{
    return timeForForCalendarWithOptionsIncludeSeconds(date, engine().calendar(), globalOptions(), false);
}

QString QXDateTimeFormatter::digitTimeForForCalendarWithOptionsIncludeSecondsWithSeparator(
    Date date, const Calendar& calendar, quint32 options, bool includeSeconds, const QString& separator)
{
    const DateComponents c = engine().timeComponentsForDateForCalendar(date, calendar);
    // HideSeparators empties the separator everywhere, whatever the caller passed: 14:05 becomes
    // "1405" in the 24-hour form.
    const QString sep = (options & HideSeparators) ? QString() : separator;
    int hour = c.hour.value_or(0);
    QString text;
    if (options & Use24Hour) {
        text = convertDigitToLocaleWithMinimumIntegerDigit(static_cast<float>(hour), 2);
    } else {
        // The 12-hour form has no zero: hour 0 prints as 12, 13 as 1, and 12 stays. The hour is
        // not padded here, so 00:05 gives "12:05" and 13:05 gives "1:05", while the 24-hour form
        // above pads to "00:05" and "13:05".
        if (hour > 12)
            hour -= 12;
        else if (hour == 0)
            hour = 12;
        text = convertDigitToLocaleWithMinimumIntegerDigit(static_cast<float>(hour), 1);
    }
    text += sep + convertDigitToLocaleWithMinimumIntegerDigit(static_cast<float>(c.minute.value_or(0)), 2);
    const bool seconds = ((options & OverrideActive) && (options & OverrideSeconds))
        || (includeSeconds && (options & ShowSeconds));
    if (seconds)
        text
            += sep + convertDigitToLocaleWithMinimumIntegerDigit(static_cast<float>(c.second.value_or(0)), 2);
    return text;
}

// Compares hour and minute written as a decimal with 12: 11:59 becomes 11.59 and is still morning,
// 12:00 becomes 12.0 and is afternoon. Dividing by 100 keeps the minutes below one whole hour.
QString QXDateTimeFormatter::ampmForForCalendarWithOptions(Date date, const Calendar& calendar, quint32)
{
    const DateComponents c = engine().timeComponentsForDateForCalendar(date, calendar);
    return c.hour.value_or(0) + c.minute.value_or(0) / 100.0 >= 12.0 ? m_pmSymbol : m_amSymbol;
}

// "J" stands for local time, so it is tested first: a zone with the same offset as the current
// zone gets "J" even when that offset is zero.
QString QXDateTimeFormatter::fromTimeZoneToMilitaryZone(const TimeZone& zone) const
{
    const qint64 offset = zone.secondsFromGMT();
    if (offset == engine().currentTimeZone().secondsFromGMT())
        return QStringLiteral("J");
    if (offset >= -3599 && offset <= 3599)
        return QStringLiteral("Z");
    // The east row skips J, which is already taken by local time. Position k - 1 belongs to k
    // whole hours from GMT.
    static const char east[] = "ABCDEFGHIKLM";
    static const char west[] = "NOPQRSTUVWXY";
    // Partial hours fall back toward zero. An offset of 19800 seconds (+5:30) lies in 18000 to
    // 21599, so k is 5 and the letter "E"; -12600 (-3:30) lies in -14399 to -10800, so k is 3 and
    // the letter "P".
    for (qint64 k = 1; k <= 12; ++k) {
        if (offset >= 3600 * k && offset <= 3600 * (k + 1) - 1)
            return QString(QLatin1Char(east[k - 1]));
        if (offset >= -3600 * (k + 1) + 1 && offset <= -3600 * k)
            return QString(QLatin1Char(west[k - 1]));
    }
    // Reached from 13 hours on in either direction, for which there is no letter; the caller then
    // appends nothing.
    return QString();
}

// Each symbol comes first with a leading space and then bare, so a search in list order meets the
// longer form first.
QStringList QXDateTimeFormatter::ampmSymbolsArray() const
{
    return { u' ' + m_amSymbol, m_amSymbol, u' ' + m_pmSymbol, m_pmSymbol };
}

// The codes are read by addAMPMSymbolToTime: 3 puts the symbol directly before the time, 4 before
// it with a space, and 2 after it with a space, as in "2:05 PM".
qint64 QXDateTimeFormatter::ampmFormatForLocale() const
{
    if (m_localeIdentifier == QStringLiteral("ja") || m_localeIdentifier == QStringLiteral("zh"))
        return 3;
    if (m_localeIdentifier == QStringLiteral("ko") || m_localeIdentifier == QStringLiteral("hi")
        || m_localeIdentifier == QStringLiteral("he"))
        return 4;
    return 2;
}

QString QXDateTimeFormatter::addAMPMSymbolToTime(const QString& symbol, const QString& time) const
{
    switch (ampmFormatForLocale()) {
    case 3:
        return symbol + time;
    case 4:
        return symbol + u' ' + time;
    default:
        return time + u' ' + symbol;
    }
}

QString QXDateTimeFormatter::stringWorkingHourTimeWithHourIntegerWithOptions(float hours, quint32 options)
{
    // The hour is read back with the UTC calendar, so neither the system zone nor a clock's zone
    // shifts a working hour.
    return timeForForCalendarWithOptionsIncludeSeconds(
        engine().workingHourKeyForInteger(hours), engine().calendarForUTC(), options, false);
}

// Locale digits.

QString QXDateTimeFormatter::convertDigitToLocaleWithMinimumIntegerDigit(float value, qint64 minimumDigits)
{
    // The number formatter is shared and keeps its minimum width, so each converter sets its own
    // before printing. A minimum of 0 is raised to 1.
    m_numberFormatter.setMinimumIntegerDigits(minimumDigits == 0 ? 1 : static_cast<int>(minimumDigits));
    // Drops the fraction toward zero instead of rounding, so 9.5 prints as 9.
    return m_numberFormatter.stringFromNumber(static_cast<qint64>(std::trunc(value)));
}

QString QXDateTimeFormatter::convertDigitToLocale(qint64 value)
{
    m_numberFormatter.setMinimumIntegerDigits(1);
    return m_numberFormatter.stringFromNumber(value);
}

QString QXDateTimeFormatter::convertDigitToLocaleTwoDigit(qint64 value)
{
    m_numberFormatter.setMinimumIntegerDigits(2);
    return m_numberFormatter.stringFromNumber(value);
}

QString QXDateTimeFormatter::convertDigitToLocaleFromDate(Date date)
{
    return convertDigitToLocale(engine().dayForDate(date));
}

// Built-in words.

QString QXDateTimeFormatter::allDayTranslated() const
{
    // This word and those below are looked up by the language code of the last refresh, not by the
    // locale at the moment of the call.
    return QXMessagesObject::translateAllDayToLocalStringsForLanguageCode(m_localeIdentifier);
}

QString QXDateTimeFormatter::noEventsTranslated() const
{
    return QXMessagesObject::translateNoEventToLocalStringsForLanguageCode(m_localeIdentifier);
}

QString QXDateTimeFormatter::calendarWeekTranslated() const
{
    return QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode(m_localeIdentifier);
}

QString QXDateTimeFormatter::startsAtTranslated() const
{
    return QXMessagesObject::translateStartsAtLocalStringsForLanguageCode(m_localeIdentifier);
}

QString QXDateTimeFormatter::endsAtTranslated() const
{
    return QXMessagesObject::translateEndsAtLocalStringsForLanguageCode(m_localeIdentifier);
}

QString QXDateTimeFormatter::toTranslated() const
{
    return QXMessagesObject::translateToLocalStringsForLanguageCode(m_localeIdentifier);
}

// Locales and zone names.

QString QXDateTimeFormatter::localeForCountryCode(const QString& countryCode)
{
    // English for the country comes first, so "us" gives "en_US". Only if the platform lacks that
    // locale is the country's own language tried.
    const QString english = QStringLiteral("en_") + countryCode.toUpper();
    if (platform::Locale::isAvailable(english))
        return english;
    const QString best = tryFindBestIdentifierForNotFound(countryCode);
    return best.isEmpty() ? platform::Locale::currentIdentifier() : best;
}

// Takes the country code as the language code too, "fr" giving "fr_FR". This finds a locale only
// where the two codes coincide; an empty result sends the caller to the current locale.
QString QXDateTimeFormatter::tryFindBestIdentifierForNotFound(const QString& countryCode)
{
    const QString identifier = countryCode.toLower() + u'_' + countryCode.toUpper();
    return platform::Locale::isAvailable(identifier) ? identifier : QString();
}

QString QXDateTimeFormatter::localizedShortTimeZoneforTimeZoneForLocaleAtDate(
    const TimeZone& zone, const QString& locale, Date date)
{
    // The date decides between the two names, so a winter date gets the standard name even when it
    // is printed in summer.
    return zone.isDaylightSavingTime(date) ? zone.shortDaylightName(locale) : zone.shortStandardName(locale);
}

// Menu-bar line and custom formats.

QString QXDateTimeFormatter::stringLabelTimeWithDateFormMenubar(Date date)
{
    const quint32 options = globalOptions();
    // An empty string means no week number; the methods that build the line test for it instead of
    // reading the option again.
    QString week;
    if (options & ShowWeekNumber)
        week = convertDigitToLocale(engine().weekNumberForDate(date)); // in the locale's digits, as the calendar's
    if (options & CustomFormat)
        return timeAndDateCustomForDateWithWeekString(date, week);
    return timeAndDateForDateWithWeekString(date, week);
}

QString QXDateTimeFormatter::timeAndDateForDateWithWeekString(Date date, const QString& week)
{
    return timeAndDateForDateWithWeekStringWithOptions(date, week, globalOptions());
}

QString QXDateTimeFormatter::timeAndDateForDateWithWeekStringWithOptions(
    Date date, const QString& week, quint32 options)
{
    // Only the fields wanted are collected here. Their order in this string does not matter, since
    // the locale's pattern puts them in its own order.
    QString dateTemplate;
    if (options & ShowDate)
        dateTemplate = QStringLiteral("dMMM");
    if (options & ShowWeekday)
        dateTemplate += QStringLiteral("EEE");
    QString text;
    if (!dateTemplate.isEmpty()) {
        // If the locale yields no pattern, the raw template serves as one, so the date part is
        // still printed.
        QString pattern = DateFormatter::dateFormatFromTemplate(dateTemplate, m_dateFormatter.locale());
        if (pattern.isEmpty())
            pattern = dateTemplate;
        m_dateFormatter.setDateFormat(pattern);
        // Commas of the locale's pattern are dropped to keep the line short, and the first letter
        // is raised because some languages write weekdays in lower case.
        const QString datePart = upperFirst(m_dateFormatter.stringFromDate(date).remove(u','));
        const QString timePart
            = timeForForCalendarWithOptionsIncludeSeconds(date, engine().calendar(), globalOptions(), true);
        text = addDateToTime(datePart, timePart);
        // addDateToTime sets two spaces between date and time in most languages. After a lone
        // weekday one is enough, so "Mon  14:05" becomes "Mon 14:05".
        if (dateTemplate == QStringLiteral("EEE"))
            text.replace(QStringLiteral("  "), QStringLiteral(" "));
    } else {
        text = timeForForCalendarWithOptionsIncludeSeconds(date, engine().calendar(), options, true);
    }
    // The week goes on before the city, which therefore ends up in front: "Rome: (23) Mon 14:05".
    if (!week.isEmpty())
        text = u'(' + week + QStringLiteral(") ") + text;
    if ((options & ShowCityName) && !m_currentReferenceTimeZoneCity.isEmpty())
        text = m_currentReferenceTimeZoneCity + QStringLiteral(": ") + text;
    return text;
}

QString QXDateTimeFormatter::timeAndDateCustomForDateWithWeekString(Date date, const QString& week)
{
    // Without a custom pattern the standard line is printed, and only there is the week string
    // used; a custom pattern carries its own fields.
    const QString& pattern = m_customFormatDateString;
    if (pattern.isEmpty())
        return timeAndDateForDateWithWeekString(date, week);
    // Positions of the AM/PM fields in the printed text, filled by whichever branch prints it and
    // used at the end to replace just those places.
    FieldRanges amPm;
    QString text;
    if (pattern.toLower().contains(u'q')) {
        text = customText(date, m_datePosixFormatter, pattern, &amPm);
    } else {
        m_datePosixFormatter.setDateFormat(pattern);
        text = m_datePosixFormatter.stringFromDate(date, &amPm);
    }
    // The prefix moves the printed text to the right, so the recorded fields must move by the same
    // length: "Rome: " shifts them by 6. Without this the correction would touch the wrong
    // characters.
    if ((globalOptions() & ShowCityName) && !m_currentReferenceTimeZoneCity.isEmpty()) {
        const QString prefix = m_currentReferenceTimeZoneCity + QStringLiteral(": ");
        text = prefix + text;
        for (auto& range : amPm)
            range.first += prefix.size();
    }
    return correctAMPMSignFromDateStrForDate(text, date, amPm);
}

QString QXDateTimeFormatter::stringFromDateWithFormatterAndInputFormat(
    Date date, DateFormatter& formatter, const QString& pattern)
{
    return customText(date, formatter, pattern, nullptr);
}

QString QXDateTimeFormatter::customText(
    Date date, DateFormatter& formatter, const QString& pattern, FieldRanges* amPm)
{
    // Quoted pieces (odd indexes) stay literal; in the others quarter letters become marks and
    // week letters the program's own week number.
    QStringList pieces = pattern.split(u'\'');
    // Splitting at quotes puts text outside them at even indexes. A doubled quote adds an empty
    // piece and so keeps the alternation, which is why a step of two is enough.
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        QString& piece = pieces[i];
        if (piece.contains(u'q') || piece.contains(u'Q')) {
            QString replaced;
            for (const QChar ch : piece) {
                if (ch == u'q' || ch == u'Q')
                    replaced += kQuarterMark;
                else
                    replaced += ch;
            }
            piece = replaced;
            if (piece.contains(u'w') || piece.contains(u'W')) {
                piece.replace(u'W', u'w');
                // One pass only halves a run, so it repeats: "wwww" becomes "ww" and then "w". A
                // run of week letters thus prints the number once, not once per letter.
                while (piece.contains(QStringLiteral("ww")))
                    piece.replace(QStringLiteral("ww"), QStringLiteral("w"));
                piece.replace(u'w', convertDigitToLocale(engine().weekNumberForDate(date)));
            }
        }
    }
    // Each piece gets its quote back, and the last one gets a quote as well. The final segment
    // after the split is therefore never empty, which the loop below relies on to print a quarter
    // at the very end of a pattern.
    QString joined;
    for (const QString& piece : pieces)
        joined += piece + u'\'';

    // Only the quarter fields use this moved date. The rest of the pattern prints the real one, or
    // the month and day would come out wrong.
    const Date quarterDate = adjustedDateToQuarter(date);
    const QStringList segments = joined.split(kQuarterMark);
    QString text;
    QString pendingQuarter;
    const auto print = [&](const QString& segmentPattern, Date when) {
        formatter.setDateFormat(segmentPattern);
        FieldRanges ranges;
        // Fields are asked for only when the caller wants them; their positions count from the
        // start of this segment. They are shifted by the length of the text so far, which must
        // happen before the segment is appended.
        const QString printed = formatter.stringFromDate(when, amPm ? &ranges : nullptr);
        for (const auto& range : ranges)
            amPm->append({ range.first + text.size(), range.second });
        text += printed;
    };
    // N marks split the pattern into N + 1 segments, and one "Q" is gathered for each mark passed.
    // For "yyyy QQ" the segments are "yyyy ", an empty one and the closing quote: the first is
    // printed and leaves "Q", the empty one makes it "QQ", and the last prints "QQ" with the
    // quarter date before itself. Gathering the run keeps its length, which selects the quarter's
    // style.
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        if (segment.isEmpty()) {
            pendingQuarter += u'Q';
            continue;
        }
        if (!pendingQuarter.isEmpty()) {
            print(pendingQuarter, quarterDate);
            pendingQuarter.clear();
        }
        print(segment, date);
        if (i + 1 < segments.size())
            pendingQuarter += u'Q';
    }
    return text;
}

// Falls back to the date itself when the engine can give no adjusted one.
Date QXDateTimeFormatter::adjustedDateToQuarter(Date date) const
{
    return engine().adjustedDateForQuarter(date).value_or(date);
}

QString QXDateTimeFormatter::correctAMPMSignFromDateStrForDate(
    const QString& text, Date date, const FieldRanges& amPmFields)
{
    // This overwrites the pattern of the shared formatter, so the text must have been printed
    // before this method is called.
    m_datePosixFormatter.setDateFormat(QStringLiteral("a"));
    const QString mark = m_datePosixFormatter.stringFromDate(date).toUpper();
    // Afternoon is decided by the hour, not by the mark reading "PM": POSIX variants of other
    // languages print their own marks.
    const bool afternoon
        = engine().timeComponentsForDateForCalendar(date, engine().calendar()).hour.value_or(0) >= 12;
    const QString replacement = afternoon ? m_pmSymbol : m_amSymbol;
    QString result = text;
    // Only inside the AM/PM fields: a city name or quoted word that contains the mark stays.
    FieldRanges ranges = amPmFields;
    // Works from the last field to the first, because a replacement of another length shifts
    // everything after it and would make the later positions stale.
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [start, length] : ranges) {
        // A range that does not fit the text is passed over, which keeps the replacement within
        // bounds.
        if (start < 0 || start + length > result.size())
            continue;
        QString field = result.mid(start, length);
        field.replace(mark, replacement, Qt::CaseInsensitive);
        result.replace(start, length, field);
    }
    return result;
}

// The result is read by addDateToTime: 1, for Hindi, joins date and time with one space, 2 with
// two.
qint64 QXDateTimeFormatter::dateTimeFormatForLocale() const
{
    return m_localeIdentifier == QStringLiteral("hi") ? 1 : 2;
}

QString QXDateTimeFormatter::addDateToTime(const QString& date, const QString& time) const
{
    return dateTimeFormatForLocale() == 1 ? date + u' ' + time : date + QStringLiteral("  ") + time;
}

// Forces the date on while keeping the user's other options, and passes an empty week so that no
// week number appears.
QString QXDateTimeFormatter::stringLabelTimeWithDateForMoonPhase(Date date)
{
    return timeAndDateForDateWithWeekStringWithOptions(date, QString(), globalOptions() | ShowDate);
}

// Names of weekdays and months.

QString QXDateTimeFormatter::stringWeekDayFromInteger(qint64 weekday) const
{
    const QStringList symbols = m_dateFormatter.shortWeekdaySymbols();
    // Weekday 1 is the first symbol. Other numbers wrap: 8 gives index 0, and 0 gives -1, since
    // the remainder keeps its sign, which is then raised to 6.
    qint64 index = (weekday - 1) % 7;
    if (index < 0)
        index += 7;
    return index < symbols.size() ? symbols.at(index) : QString();
}

QString QXDateTimeFormatter::stringFullWeekDayFromInteger(qint64 weekday) const
{
    const QStringList symbols = m_dateFormatter.weekdaySymbols();
    qint64 index = (weekday - 1) % 7;
    if (index < 0)
        index += 7;
    return index < symbols.size() ? symbols.at(index) : QString();
}

// Unlike weekdays, months count from 0 here: 0 is the first name, 11 the last, 12 wraps to 0 and
// -1 to 11.
QString QXDateTimeFormatter::stringMonthFromInteger(qint64 month) const
{
    const QStringList symbols = m_dateFormatter.monthSymbols();
    qint64 index = month % 12;
    if (index < 0)
        index += 12;
    return index < symbols.size() ? symbols.at(index) : QString();
}

QString QXDateTimeFormatter::stringWeekDayFromDate(Date date) const
{
    return stringWeekDayFromInteger(engine().weekDayForDate(date));
}

// Labels from templates.

QString QXDateTimeFormatter::stringLabelTimeFromDateWithFormat(Date date, const QString& dateTemplate)
{
    // The template names only the fields; their order and punctuation come from the locale. It
    // stays set in the shared formatter until the next call replaces it.
    m_timeFormatter.setLocalizedDateFormatFromTemplate(dateTemplate);
    return m_timeFormatter.stringFromDate(date);
}

// Prints from the first day of the month, so that all dates of one month give the same label; the
// date itself is used if that day cannot be found.
QString QXDateTimeFormatter::stringLabelFromDateFirstDayWithFormat(Date date, const QString& dateTemplate)
{
    return stringLabelFromDateWithFormat(
        engine().firstDayOfTheMonthForDate(date).value_or(date), dateTemplate);
}

QString QXDateTimeFormatter::stringLabelFromDateWithFormat(Date date, const QString& dateTemplate)
{
    m_monthFormatter.setLocalizedDateFormatFromTemplate(dateTemplate);
    return m_monthFormatter.stringFromDate(date);
}

QString QXDateTimeFormatter::stringLabelShortMonthFromDate(Date date)
{
    return stringLabelFromDateFirstDayWithFormat(date, QStringLiteral("MMM"));
}

QString QXDateTimeFormatter::stringLabelShortMonthYearFromDate(Date date)
{
    return stringLabelFromDateFirstDayWithFormat(date, QStringLiteral("MMM yyyy"));
}

QString QXDateTimeFormatter::stringLabelMonthYearFromDate(Date date)
{
    return stringLabelFromDateFirstDayWithFormat(date, QStringLiteral("MMMM yyyy"));
}

QString QXDateTimeFormatter::stringLabelYearOnlyFromDate(Date date)
{
    return stringLabelFromDateFirstDayWithFormat(date, QStringLiteral("yyyy"));
}

QString QXDateTimeFormatter::stringLabelDayFromDate(Date date)
{
    return stringLabelTimeFromDateWithFormat(date, QStringLiteral("d"));
}

QString QXDateTimeFormatter::stringLabelDate(Date date)
{
    return stringLabelTimeFromDateWithFormat(date, QStringLiteral("EEE d MMM"));
}

QString QXDateTimeFormatter::stringLabelTimeMinutes(Date date)
{
    return stringLabelTimeFromDateWithFormat(date, QStringLiteral("mm"));
}

QString QXDateTimeFormatter::stringLabelShortMonthDate(Date date)
{
    return stringLabelTimeFromDateWithFormat(date, QStringLiteral("E d"));
}

QString QXDateTimeFormatter::stringLabelShortWeekDate(Date date)
{
    return stringLabelTimeFromDateWithFormat(date, QStringLiteral("E"));
}

QString QXDateTimeFormatter::stringLabelDayAccessibilityFromDate(Date date)
{
    return stringLabelTimeFromDateWithFormat(date, QStringLiteral("EEE d"));
}

// Other labels.

QString QXDateTimeFormatter::stringLabelDateLocalFormatForDate(Date date)
{
    // The styles take the place of the template left by an earlier month label; the next such
    // label sets its template again.
    m_monthFormatter.setDateStyle(DateFormatter::Style::Full);
    m_monthFormatter.setTimeStyle(DateFormatter::Style::None);
    return m_monthFormatter.stringFromDate(date);
}

QString QXDateTimeFormatter::stringLabelDateAndTime(Date date)
{
    return stringLabelDate(date) + u' ' + stringLabelTime(date);
}

QString QXDateTimeFormatter::stringLabelRangeDateAndTimeEndDate(Date start, Date end)
{
    const Calendar& calendar = engine().calendar();
    // Compares year, month and day in the current calendar. On the same day the date is printed
    // once, before the start time; otherwise both ends carry their date, as for an event that runs
    // past midnight.
    if (engine().yearmonthdayForDateForCalendar(start, calendar)
        == engine().yearmonthdayForDateForCalendar(end, calendar))
        return QStringList { stringLabelDate(start), stringLabelTime(start), toTranslated(),
            stringLabelTime(end) }
            .join(u' ');
    return QStringList { stringLabelDateAndTime(start), toTranslated(), stringLabelDateAndTime(end) }.join(
        u' ');
}

QString QXDateTimeFormatter::stringLabelDateForForCalendarForFormatter(
    Date date, const Calendar&, DateFormatter& formatter)
{
    // Only the template is set, so locale and zone are those the caller gave the formatter, and
    // the formatter keeps this template afterwards.
    formatter.setLocalizedDateFormatFromTemplate(QStringLiteral("EEEdMMM"));
    return formatter.stringFromDate(date);
}

QString QXDateTimeFormatter::stringForHourIntervalFromDateToDate(Date start, Date end)
{
    return m_dateIntervalFormatter.stringFromDate(start, end);
}

QString QXDateTimeFormatter::timeIntervalToString(double seconds)
{
    return m_dateComponentsFormatter.stringFromTimeInterval(seconds);
}

// Time differences.

qint64 QXDateTimeFormatter::integerDiffTimeZoneAFromTimezoneBAtDate(
    const TimeZone& a, const TimeZone& b, std::optional<Date> date)
{
    // Both zones are measured at one instant, now if no date is given, because their difference
    // can change with daylight saving. The result is positive when a is ahead of b.
    const Date when = date.value_or(platform::Clock::current().now());
    return qint64(a.secondsFromGMT(when)) - b.secondsFromGMT(when);
}

QString QXDateTimeFormatter::diffTimeZoneAFromTimezoneBAtDate(
    const TimeZone& a, const TimeZone& b, std::optional<Date> date)
{
    const qint64 d = integerDiffTimeZoneAFromTimezoneBAtDate(a, b, date);
    // Division drops toward zero, so hours and rest keep the sign of the difference: 19800 gives
    // 330 minutes, 5 hours and 30, printed "+5:30"; -12600 gives -210, -3 and -30, printed
    // "-3:30".
    const qint64 m = d / 60;
    const qint64 h = m / 60;
    const qint64 r = m - 60 * h;
    // The sign comes from the whole difference, since the hours alone lose it: -1800 has 0 hours
    // and must print "-0:30".
    const QString hours = (d < 0 ? u'-' : u'+') + QString::number(std::llabs(h));
    if (r != 0)
        return hours + u':' + QString::number(std::llabs(r));
    // With no minutes left, anything under an hour counts as no difference and gives an empty
    // string.
    return std::llabs(d) >= 3600 ? hours : QString();
}

QString QXDateTimeFormatter::diffTimeZoneAFromTimezoneB(const TimeZone& a, const TimeZone& b)
{
    return diffTimeZoneAFromTimezoneBAtDate(a, b, std::nullopt);
}

qint64 QXDateTimeFormatter::diffIntegerTimeFromReferenceTimezoneAtDate(
    const TimeZone& zone, std::optional<Date> date) const
{
    return integerDiffTimeZoneAFromTimezoneBAtDate(zone, engine().currentTimeZone(), date);
}

QString QXDateTimeFormatter::diffTimeFromReferenceTimezoneAtDate(
    const TimeZone& zone, std::optional<Date> date)
{
    return stringFromTimeInterval(
        static_cast<double>(diffIntegerTimeFromReferenceTimezoneAtDate(zone, date)));
}

QString QXDateTimeFormatter::diffTimeFromReferenceTimezone(const TimeZone& zone)
{
    return diffTimeFromReferenceTimezoneAtDate(zone, std::nullopt);
}

QString QXDateTimeFormatter::stringFromTimeInterval(double seconds)
{
    const qint64 d = static_cast<qint64>(std::trunc(seconds));
    const qint64 sign = d < 0 ? -1 : 1;
    const qint64 hours = d / 3600;
    // Hours and minutes both keep the sign: -5400 gives -1 hour and -90 + 60 = -30 minutes. The
    // sign is passed on separately because the hours are 0 for differences under an hour.
    const qint64 minutes = d / 60 - 60 * (d / 3600);
    return translateTimeDiffSignHourAndMinuteToLocalStringsForLanguageCode(
        sign, hours, minutes, m_localeIdentifier);
}

QString QXDateTimeFormatter::translateTimeDiffSignHourAndMinuteToLocalStringsForLanguageCode(
    qint64 sign, qint64 hours, qint64 minutes, const QString& code)
{
    // Equal zones, or ones less than a minute apart, give an empty string rather than a phrase
    // with zeros.
    if (hours == 0 && minutes == 0)
        return QString();
    // The digits are made from absolute values, as the choice between the ahead and behind phrases
    // already expresses the sign.
    const QString h = convertDigitToLocale(std::llabs(hours));
    const QString m = convertDigitToLocale(std::llabs(minutes));
    if (minutes != 0) {
        return sign < 0 ? QXMessagesObject::translateHoursBehindStringMinutesStringForLocaleCode(h, m, code)
                        : QXMessagesObject::translateHoursAheadStringMinutesStringForLocaleCode(h, m, code);
    }
    if (sign < 0) {
        // The singular is tested against -1 because the hours arrive signed. It applies only to
        // exactly one hour; with minutes the phrase above is used.
        return hours == -1 ? QXMessagesObject::translateHourBehindStringForLocaleCode(h, code)
                           : QXMessagesObject::translateHoursBehindStringForLocaleCode(h, code);
    }
    return hours == 1 ? QXMessagesObject::translateHourAheadStringForLocaleCode(h, code)
                      : QXMessagesObject::translateHoursAheadStringForLocaleCode(h, code);
}
