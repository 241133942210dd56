#pragma once

#include "platform/time/Calendar.h"
#include "platform/core/Date.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/DateIntervalFormatter.h"
#include "platform/time/DurationFormatter.h"
#include "platform/time/NumberFormatter.h"
#include "platform/time/TimeZone.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Every date and time text of the program: the time of a clock as its display options ask
// (12/24-hour digits, seconds, AM/PM placed per language, military zone letter, Unix time, Mars
// sol date), the menu-bar line and the user's custom date format with the program's own quarters
// and week numbers, labels of days, months and ranges, durations, time differences, locale digits
// and the relative-day words. Its formatters are built once and follow the locale, the reference
// zone and the calendar settings at each "QXFormatterToUpdate". Main thread only.
class QXDateTimeFormatter : public QObject {
    Q_OBJECT
public:
    using Date = platform::Date;
    using FieldRanges = QList<std::pair<qsizetype, qsizetype>>;

    // Bits of `clockTimeAndDateOption` these texts read.
    enum OptionBit : quint32 {
        ShowSeconds = 1u << 2,
        Use24Hour = 1u << 4,
        ShowAMPM = 1u << 5,
        HideSeparators = 1u << 6,
        MilitaryLetter = 1u << 7,
        ShowWeekday = 1u << 8,
        ShowDate = 1u << 9,
        ShowWeekNumber = 1u << 11,
        ShowCityName = 1u << 13,
        UnixTime = 1u << 14,
        OverrideActive = 1u << 15,
        OverrideSeconds = 1u << 16,
        MarsSolDate = 1u << 17,
        CustomFormat = 1u << 25,
    };

    static QXDateTimeFormatter& sharedInstance();

    void setCurrentReferenceTimeZoneCity(const QString& city); // null: no menu-bar clock

    // The menu-bar clock's options and custom pattern. The clock settings model pushes them in
    // when it loads and whenever they change; the formatter never reads the settings itself.
    static constexpr quint32 defaultGlobalOptions = 0x2; // a digital clock
    void setGlobalOptions(quint32 options) { m_globalOptions = options; }
    void setCustomFormatDateString(const QString& pattern) { m_customFormatDateString = pattern; }
    void localeCalendarTimeZoneDidChange();

    // Time of a clock; the calendar carries the clock's zone.
    QString timeForForCalendarWithOptionsIncludeSeconds(
        Date date, const platform::Calendar& calendar, quint32 options, bool includeSeconds);
    QString stringLabelTimeForForCalendarWithOptions(
        Date date, const platform::Calendar& calendar, quint32 options);
    QString stringLabelTimeForCalendarWithOptionsWithSeconds(
        Date date, const platform::Calendar& calendar, quint32 options);
    QString stringLabelTime(Date date);
    QString digitTimeForForCalendarWithOptionsIncludeSecondsWithSeparator(Date date,
        const platform::Calendar& calendar, quint32 options, bool includeSeconds, const QString& separator);
    QString ampmForForCalendarWithOptions(Date date, const platform::Calendar& calendar, quint32 options);
    QString fromTimeZoneToMilitaryZone(const platform::TimeZone& zone) const;
    QStringList ampmSymbolsArray() const;
    QString addAMPMSymbolToTime(const QString& symbol, const QString& time) const;
    qint64 ampmFormatForLocale() const;
    QString stringWorkingHourTimeWithHourIntegerWithOptions(float hours, quint32 options);

    // Numbers in the locale's digits.
    QString convertDigitToLocaleWithMinimumIntegerDigit(float value, qint64 minimumDigits);
    QString convertDigitToLocale(qint64 value);
    QString convertDigitToLocaleTwoDigit(qint64 value);
    QString convertDigitToLocaleFromDate(Date date);

    QString localeIdentifier() const { return m_localeIdentifier; }
    QString currentReferenceTimeZoneCity() const { return m_currentReferenceTimeZoneCity; }
    QString localizedToday() const { return m_localizedToday; }
    QString localizedTomorrow() const { return m_localizedTomorrow; }
    QString localizedYesterday() const { return m_localizedYesterday; }
    QString localizedSameDay() const { return m_localizedSameDay; }
    QString localizedTheDayAfter() const { return m_localizedTheDayAfter; }
    QString localizedTheDayBefore() const { return m_localizedTheDayBefore; }
    platform::DateFormatter& timeUTCFormatter() { return m_timeUTCFormatter; }
    platform::DateFormatter& timeDateFormatter() { return m_dateFormatter; }

    QString allDayTranslated() const;
    QString noEventsTranslated() const;
    QString calendarWeekTranslated() const;
    QString startsAtTranslated() const;
    QString endsAtTranslated() const;
    QString toTranslated() const;

    static QString localeForCountryCode(const QString& countryCode);
    static QString tryFindBestIdentifierForNotFound(const QString& countryCode); // empty when none
    static QString localizedShortTimeZoneforTimeZoneForLocaleAtDate(
        const platform::TimeZone& zone, const QString& locale, Date date);

    // Menu-bar line and custom date formats.
    QString stringLabelTimeWithDateFormMenubar(Date date);
    QString timeAndDateForDateWithWeekString(Date date, const QString& week);
    QString timeAndDateForDateWithWeekStringWithOptions(Date date, const QString& week, quint32 options);
    QString timeAndDateCustomForDateWithWeekString(Date date, const QString& week);
    QString stringFromDateWithFormatterAndInputFormat(
        Date date, platform::DateFormatter& formatter, const QString& pattern);
    Date adjustedDateToQuarter(Date date) const;
    // Turns the POSIX AM/PM marks inside the given AM/PM fields of the text into the user's symbols.
    QString correctAMPMSignFromDateStrForDate(const QString& text, Date date, const FieldRanges& amPmFields);
    QString addDateToTime(const QString& date, const QString& time) const;
    qint64 dateTimeFormatForLocale() const;
    QString stringLabelTimeWithDateForMoonPhase(Date date);

    // Names of weekdays and months.
    QString stringWeekDayFromInteger(qint64 weekday) const;
    QString stringFullWeekDayFromInteger(qint64 weekday) const;
    QString stringMonthFromInteger(qint64 month) const;
    QString stringWeekDayFromDate(Date date) const;

    // Labels from templates.
    QString stringLabelShortMonthFromDate(Date date);
    QString stringLabelShortMonthYearFromDate(Date date);
    QString stringLabelMonthYearFromDate(Date date);
    QString stringLabelYearOnlyFromDate(Date date);
    QString stringLabelDayFromDate(Date date);
    QString stringLabelDate(Date date);
    QString stringLabelTimeMinutes(Date date);
    QString stringLabelShortMonthDate(Date date);
    QString stringLabelShortWeekDate(Date date);
    QString stringLabelDayAccessibilityFromDate(Date date);
    QString stringLabelTimeFromDateWithFormat(Date date, const QString& dateTemplate);
    QString stringLabelFromDateFirstDayWithFormat(Date date, const QString& dateTemplate);
    QString stringLabelFromDateWithFormat(Date date, const QString& dateTemplate);

    // Other labels.
    QString stringLabelDateLocalFormatForDate(Date date);
    QString stringLabelDateAndTime(Date date);
    QString stringLabelRangeDateAndTimeEndDate(Date start, Date end);
    QString stringLabelDateForForCalendarForFormatter(
        Date date, const platform::Calendar& calendar, platform::DateFormatter& formatter);
    QString stringForHourIntervalFromDateToDate(Date start, Date end);
    QString timeIntervalToString(double seconds);

    // Time differences (offset of A minus offset of B, whole seconds).
    static qint64 integerDiffTimeZoneAFromTimezoneBAtDate(
        const platform::TimeZone& a, const platform::TimeZone& b, std::optional<Date> date);
    static QString diffTimeZoneAFromTimezoneBAtDate(
        const platform::TimeZone& a, const platform::TimeZone& b, std::optional<Date> date);
    static QString diffTimeZoneAFromTimezoneB(const platform::TimeZone& a, const platform::TimeZone& b);
    qint64 diffIntegerTimeFromReferenceTimezoneAtDate(
        const platform::TimeZone& zone, std::optional<Date> date) const;
    QString diffTimeFromReferenceTimezoneAtDate(const platform::TimeZone& zone, std::optional<Date> date);
    QString diffTimeFromReferenceTimezone(const platform::TimeZone& zone);
    QString stringFromTimeInterval(double seconds);
    QString translateTimeDiffSignHourAndMinuteToLocalStringsForLanguageCode(
        qint64 sign, qint64 hours, qint64 minutes, const QString& code);

private:
    QXDateTimeFormatter();
    void defineLocalIdentifier();
    void translateToLocaleStrings();
    quint32 globalOptions() const { return m_globalOptions; }
    QString customText(
        Date date, platform::DateFormatter& formatter, const QString& pattern, FieldRanges* amPm);

    platform::NumberFormatter m_numberFormatter;
    platform::DateFormatter m_timeFormatter;
    platform::DateFormatter m_timeFormatterMB;
    platform::DateFormatter m_dateFormatter;
    platform::DateFormatter m_datePosixFormatter;
    platform::DateFormatter m_monthFormatter;
    platform::DateFormatter m_timeUTCFormatter;
    platform::DateIntervalFormatter m_dateIntervalFormatter;
    platform::DurationFormatter m_dateComponentsFormatter;

    QString m_localeIdentifier;
    QString m_currentReferenceTimeZoneCity;
    QString m_localizedToday;
    QString m_localizedTomorrow;
    QString m_localizedYesterday;
    QString m_localizedSameDay;
    QString m_localizedTheDayAfter;
    QString m_localizedTheDayBefore;
    QString m_amSymbol;
    QString m_pmSymbol;
    quint32 m_globalOptions = defaultGlobalOptions;
    QString m_customFormatDateString;
};
