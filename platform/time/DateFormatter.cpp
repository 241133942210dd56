#include "platform/time/DateFormatter.h"

#include "platform/core/Clock.h"
#include "platform/time/IcuString.h"
#include "platform/time/Locale.h"

#include <QHash>
#include <functional>
#include <mutex>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/fpositer.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unordered_map>
#include <vector>

namespace platform {

using namespace icuconv;

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::None:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::Short:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

QStringList toList(const icu::UnicodeString* strings, int32_t count, int32_t first)
{
    QStringList list;
    for (int32_t i = first; i < count; ++i)
        list.append(fromIcu(strings[i]));
    return list;
}

// Building an ICU formatter loads its locale's data and parses its pattern; a copy of one built
// before for the same locale and pattern (or styles) prints the same and costs a fraction of
// that. A formatter whose owner has gone is kept for the next owner of the same key: views that
// make a formatter per text (the widgets, every render) then neither copy one nor format through
// a new one's number formatters, which ICU prepares only after a few uses. Zone and calendar are
// set by each owner; the locale identifier carries the hour cycle.
class Formats {
public:
    static Formats& shared()
    {
        // Kept to the very end: formatters that go as the process ends still give theirs back.
        static Formats* formats = new Formats;
        return *formats;
    }

    std::unique_ptr<icu::DateFormat> take(
        const QString& key, const std::function<std::unique_ptr<icu::DateFormat>()>& build)
    {
        std::shared_ptr<const icu::DateFormat> prototype;
        {
            std::lock_guard lock(m_mutex);
            if (const auto spare = m_spares.find(key); spare != m_spares.end() && !spare->second.empty()) {
                std::unique_ptr<icu::DateFormat> format = std::move(spare->second.back());
                spare->second.pop_back();
                --m_spareCount;
                return format;
            }
            prototype = m_prototypes.value(key);
        }
        if (!prototype) {
            std::unique_ptr<icu::DateFormat> built = build();
            if (!built)
                return nullptr;
            prototype = std::shared_ptr<const icu::DateFormat>(std::move(built));
            std::lock_guard lock(m_mutex);
            // Patterns come from settings and templates: few, but not bounded by the program.
            if (m_prototypes.size() >= kMaximumPrototypes)
                m_prototypes.clear();
            m_prototypes.insert(key, prototype);
        }
        return std::unique_ptr<icu::DateFormat>(prototype->clone());
    }

    // A formatter as its key built it, but for its zone (which each owner sets).
    void giveBack(const QString& key, std::unique_ptr<icu::DateFormat> format)
    {
        std::lock_guard lock(m_mutex);
        if (m_spareCount >= kMaximumSpares) {
            m_spares.clear();
            m_spareCount = 0;
        }
        auto& spares = m_spares[key];
        if (spares.size() >= kSparesPerKey)
            return;
        spares.push_back(std::move(format));
        ++m_spareCount;
    }

private:
    static constexpr qsizetype kMaximumPrototypes = 256;
    // A render's worth of formatters for each of a few keys.
    static constexpr size_t kSparesPerKey = 4;
    static constexpr size_t kMaximumSpares = 32;
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const icu::DateFormat>> m_prototypes;
    std::unordered_map<QString, std::vector<std::unique_ptr<icu::DateFormat>>> m_spares;
    size_t m_spareCount = 0;
};

} // namespace

DateFormatter::DateFormatter()
    : m_locale(Locale::currentIdentifier())
    , m_zone(TimeZone::system())
{
}

DateFormatter::~DateFormatter()
{
    releaseFormat();
}

DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;

// A formatter replaced by assignment goes rather than serving another owner: assignment is rare.
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

void DateFormatter::releaseFormat()
{
    // Only a formatter still as its key built it serves another owner: a calendar of the
    // owner's own or strict parsing stays with this one.
    if (m_format && m_formatShared)
        Formats::shared().giveBack(m_formatKey, std::move(m_format));
    m_format.reset();
}

void DateFormatter::invalidate()
{
    releaseFormat();
    m_symbols.reset();
}

bool DateFormatter::usesPattern() const
{
    // A relative formatter names days by their styles, whatever pattern it was given.
    return m_usePattern && !m_relative;
}

QString DateFormatter::formatKey() const
{
    return m_locale + QChar(0x1F) + (m_standalone ? QStringLiteral("c") : QStringLiteral("-"))
        + (usesPattern() ? QStringLiteral("p") + m_pattern
                         : QStringLiteral("s%1 %2").arg(int(m_dateStyle)).arg(int(m_timeStyle)));
}

void DateFormatter::setLocale(const QString& identifier)
{
    if (identifier == m_locale)
        return;
    m_locale = identifier;
    invalidate();
}

void DateFormatter::setTimeZone(const TimeZone& zone)
{
    m_zone = zone;
    if (m_format)
        m_format->setTimeZone(zone.icuZone());
}

void DateFormatter::setCalendar(const Calendar& calendar)
{
    m_calendar = calendar;
    m_formatShared = false;
    m_symbols.reset();
    if (m_format) {
        m_format->setCalendar(calendar.icuCalendar());
        m_format->setTimeZone(m_zone.icuZone());
    }
}

void DateFormatter::setDateFormat(const QString& pattern)
{
    if (m_usePattern && pattern == m_pattern)
        return;
    m_pattern = pattern;
    if (!usesPattern()) {
        m_usePattern = true;
        invalidate();
    } else {
        m_patternDirty = true;
    }
}

void DateFormatter::setLocalizedDateFormatFromTemplate(const QString& dateTemplate)
{
    const QString pattern = dateFormatFromTemplate(dateTemplate, m_locale);
    setDateFormat(pattern.isEmpty() ? dateTemplate : pattern);
}

void DateFormatter::setDateStyle(Style style)
{
    m_dateStyle = style;
    m_usePattern = false;
    invalidate();
}

void DateFormatter::setTimeStyle(Style style)
{
    m_timeStyle = style;
    m_usePattern = false;
    invalidate();
}

void DateFormatter::setDoesRelativeDateFormatting(bool relative)
{
    if (relative != m_relative) {
        m_relative = relative;
        invalidate();
    }
}

void DateFormatter::setCapitalizationForStandalone(bool standalone)
{
    if (standalone != m_standalone) {
        m_standalone = standalone;
        invalidate();
    }
}

icu::DateFormat& DateFormatter::format() const
{
    if (!m_format) {
        m_formatKey = formatKey();
        m_formatShared = !m_calendar;
        m_format = Formats::shared().take(m_formatKey, [&]() -> std::unique_ptr<icu::DateFormat> {
            const icu::Locale locale = toIcuLocale(m_locale);
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::DateFormat> format;
            if (usesPattern())
                format = std::make_unique<icu::SimpleDateFormat>(toIcu(m_pattern), locale, status);
            else
                format.reset(icu::DateFormat::createDateTimeInstance(
                    icuStyle(m_dateStyle), icuStyle(m_timeStyle), locale));
            if (U_FAILURE(status) || !format) {
                // An unusable pattern prints nothing rather than failing the caller.
                status = U_ZERO_ERROR;
                format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
            }
            return format;
        });
        UErrorCode status = U_ZERO_ERROR;
        if (!m_format) {
            m_format = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString(), toIcuLocale(m_locale), status);
            m_formatShared = false;
        }
        if (m_calendar)
            m_format->setCalendar(m_calendar->icuCalendar());
        m_format->setTimeZone(m_zone.icuZone());
        if (m_standalone) {
            status = U_ZERO_ERROR;
            m_format->setContext(UDISPCTX_CAPITALIZATION_FOR_STANDALONE, status);
        }
        m_patternDirty = false;
    } else if (m_patternDirty) {
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(m_format.get()))
            simple->applyPattern(toIcu(m_pattern));
        m_formatKey = formatKey();
        m_patternDirty = false;
    }
    return *m_format;
}

QString DateFormatter::stringFromDate(Date date) const
{
    icu::DateFormat& fmt = format();
    if (m_relative && m_dateStyle != Style::None) {
        const QString word = relativeDayWord(date);
        if (!word.isEmpty()) {
            if (m_timeStyle == Style::None)
                return word;
            std::unique_ptr<icu::DateFormat> time(
                icu::DateFormat::createTimeInstance(icuStyle(m_timeStyle), toIcuLocale(m_locale)));
            if (time) {
                time->setTimeZone(m_zone.icuZone());
                icu::UnicodeString text;
                time->format(toUDate(date.secondsSince1970), text);
                return word + u' ' + fromIcu(text);
            }
            return word;
        }
    }
    icu::UnicodeString text;
    fmt.format(toUDate(date.secondsSince1970), text);
    return fromIcu(text);
}

QString DateFormatter::stringFromDate(Date date, QList<std::pair<qsizetype, qsizetype>>* amPmFields) const
{
    if (!amPmFields)
        return stringFromDate(date);
    icu::UnicodeString text;
    icu::FieldPositionIterator fields;
    UErrorCode status = U_ZERO_ERROR;
    format().format(toUDate(date.secondsSince1970), text, &fields, status);
    icu::FieldPosition field;
    while (fields.next(field)) {
        if (field.getField() == UDAT_AM_PM_FIELD)
            amPmFields->append({ field.getBeginIndex(), field.getEndIndex() - field.getBeginIndex() });
    }
    return fromIcu(text);
}

QString DateFormatter::relativeDayWord(Date date) const
{
    // "Now" is the platform clock's (which tests replace), so the words are chosen here rather
    // than by ICU's own relative format, which reads the machine's clock.
    std::unique_ptr<icu::Calendar> calendar(format().getCalendar()->clone());
    calendar->setTimeZone(m_zone.icuZone());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(Clock::current().now().secondsSince1970), status);
    const int today = calendar->get(UCAL_JULIAN_DAY, status);
    calendar->setTime(toUDate(date.secondsSince1970), status);
    const int day = calendar->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status))
        return {};
    static constexpr UDateDirection directions[] = { UDAT_DIRECTION_LAST_2, UDAT_DIRECTION_LAST,
        UDAT_DIRECTION_THIS, UDAT_DIRECTION_NEXT, UDAT_DIRECTION_NEXT_2 };
    const int offset = day - today;
    if (offset < -2 || offset > 2)
        return {};
    icu::RelativeDateTimeFormatter words(toIcuLocale(m_locale), nullptr, UDAT_STYLE_LONG,
        m_standalone ? UDISPCTX_CAPITALIZATION_FOR_STANDALONE : UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    words.format(directions[offset + 2], UDAT_ABSOLUTE_DAY, text, status);
    if (U_FAILURE(status))
        return {};
    // ICU's locale data do not capitalise these words for every language; a label always is.
    if (m_standalone && !text.isEmpty())
        text.replace(0, U16_LENGTH(text.char32At(0)), icu::UnicodeString(u_totitle(text.char32At(0))));
    return fromIcu(text);
}

std::optional<Date> DateFormatter::dateFromString(const QString& text) const
{
    icu::DateFormat& fmt = format();
    fmt.setLenient(false);
    m_formatShared = false;
    const icu::UnicodeString source = toIcu(text);
    icu::ParsePosition position(0);
    const UDate when = fmt.parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    return Date(fromUDate(when));
}

const icu::DateFormatSymbols& DateFormatter::symbols() const
{
    if (!m_symbols) {
        UErrorCode status = U_ZERO_ERROR;
        const char* type = m_calendar ? m_calendar->icuCalendar().getType() : nullptr;
        m_symbols = type ? std::make_unique<icu::DateFormatSymbols>(toIcuLocale(m_locale), type, status)
                         : std::make_unique<icu::DateFormatSymbols>(toIcuLocale(m_locale), status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            m_symbols = std::make_unique<icu::DateFormatSymbols>(status);
        }
    }
    return *m_symbols;
}

QString DateFormatter::amSymbol() const
{
    int32_t count = 0;
    const icu::UnicodeString* marks = symbols().getAmPmStrings(count);
    return count > 0 ? fromIcu(marks[0]) : QStringLiteral("AM");
}

QString DateFormatter::pmSymbol() const
{
    int32_t count = 0;
    const icu::UnicodeString* marks = symbols().getAmPmStrings(count);
    return count > 1 ? fromIcu(marks[1]) : QStringLiteral("PM");
}

QStringList DateFormatter::weekdaySymbols() const
{
    int32_t count = 0;
    const auto* days
        = symbols().getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    return toList(days, count, 1); // ICU leaves index 0 empty
}

QStringList DateFormatter::shortWeekdaySymbols() const
{
    int32_t count = 0;
    const auto* days
        = symbols().getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    return toList(days, count, 1);
}

QStringList DateFormatter::monthSymbols() const
{
    int32_t count = 0;
    const auto* months
        = symbols().getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    return toList(months, count, 0);
}

QStringList DateFormatter::shortMonthSymbols() const
{
    int32_t count = 0;
    const auto* months
        = symbols().getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    return toList(months, count, 0);
}

QString DateFormatter::dateFormatFromTemplate(const QString& dateTemplate, const QString& locale)
{
    // Pattern generators are costly to build and their answers never change for a locale.
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<icu::DateTimePatternGenerator>> generators;
    static QHash<QString, QString> answers;
    const QString key = locale + u'\x1f' + dateTemplate;
    std::lock_guard lock(mutex);
    const auto known = answers.constFind(key);
    if (known != answers.constEnd())
        return *known;
    auto& generator = generators[locale];
    UErrorCode status = U_ZERO_ERROR;
    if (!generator) {
        generator.reset(icu::DateTimePatternGenerator::createInstance(toIcuLocale(locale), status));
        if (U_FAILURE(status))
            generator.reset();
    }
    QString pattern;
    if (generator) {
        status = U_ZERO_ERROR;
        const icu::UnicodeString best = generator->getBestPattern(toIcu(dateTemplate), status);
        if (U_SUCCESS(status))
            pattern = fromIcu(best);
    }
    answers.insert(key, pattern);
    return pattern;
}

} // namespace platform
