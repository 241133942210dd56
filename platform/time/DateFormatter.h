#pragma once

#include "platform/time/Calendar.h"
#include "platform/core/Date.h"
#include "platform/time/TimeZone.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class DateFormat;
class DateFormatSymbols;
U_NAMESPACE_END

namespace platform {

// Formats and parses dates with an ICU pattern, a template turned into the locale's pattern, or
// date and time styles (optionally with relative day words such as "Today"). The ICU formatter
// is built once and kept until the locale, calendar or styles change, so formatting many dates
// with the same set-up is cheap. Not for concurrent use.
class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    // Starts with the current locale, the system zone, the locale's calendar and no pattern.
    DateFormatter();
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString locale() const { return m_locale; }
    void setLocale(const QString& identifier);
    TimeZone timeZone() const { return m_zone; }
    void setTimeZone(const TimeZone& zone);
    // Formats in this calendar (its kind, first weekday and minimum days); its zone is not used.
    void setCalendar(const Calendar& calendar);

    QString dateFormat() const { return m_pattern; }
    void setDateFormat(const QString& pattern);
    // Sets the locale's best pattern for a template such as "dMMMEEE".
    void setLocalizedDateFormatFromTemplate(const QString& dateTemplate);
    void setDateStyle(Style style);
    void setTimeStyle(Style style);
    // Relative day words ("Today", "Tomorrow") for dates near the platform clock's today, when a
    // date style is set.
    void setDoesRelativeDateFormatting(bool relative);
    // Capitalises words as they stand alone (a label, not the middle of a sentence).
    void setCapitalizationForStandalone(bool standalone);

    QString stringFromDate(Date date) const;
    // The same, also giving where the AM/PM fields lie in the text (start and length of each).
    QString stringFromDate(Date date, QList<std::pair<qsizetype, qsizetype>>* amPmFields) const;
    // Strict: the whole text must be one date in the pattern; none otherwise.
    std::optional<Date> dateFromString(const QString& text) const;

    QString amSymbol() const;
    QString pmSymbol() const;
    QStringList weekdaySymbols() const; // Sunday first
    QStringList shortWeekdaySymbols() const;
    QStringList monthSymbols() const; // January first
    QStringList shortMonthSymbols() const;

    // The locale's pattern for a template ("dMMM" gives "d MMM" in French); empty when ICU has
    // none. Answers are kept per locale and template.
    static QString dateFormatFromTemplate(const QString& dateTemplate, const QString& locale);

private:
    icu::DateFormat& format() const;
    const icu::DateFormatSymbols& symbols() const;
    void invalidate();
    void releaseFormat();
    bool usesPattern() const;
    QString formatKey() const;
    QString relativeDayWord(Date date) const;

    QString m_locale;
    TimeZone m_zone;
    std::optional<Calendar> m_calendar;
    QString m_pattern;
    bool m_usePattern = true;
    Style m_dateStyle = Style::None;
    Style m_timeStyle = Style::None;
    bool m_relative = false;
    bool m_standalone = false;
    mutable std::unique_ptr<icu::DateFormat> m_format;
    // What the formatter was built for, and whether another owner may take it over when this
    // one is done with it.
    mutable QString m_formatKey;
    mutable bool m_formatShared = false;
    mutable std::unique_ptr<icu::DateFormatSymbols> m_symbols;
    mutable bool m_patternDirty = false;
};

} // namespace platform
