/*
 * Turns two dates into one localized range text through an ICU interval formatter. The setters
 * record locale, zone and styles; stringFromDate() builds the formatter from them on first use and
 * keeps it in m_format, so a setter that changes what the formatter was built from has to drop it.
 * The const call fills that cache without a lock, so one object must not be used from two threads
 * at once.
 */
#include "platform/time/DateIntervalFormatter.h"

#include "platform/time/IcuString.h"
#include "platform/time/Locale.h"

#include <unicode/dtitvfmt.h>

namespace platform {

using namespace icuconv;
using Style = DateFormatter::Style;

namespace {

// The skeleton that gives each style's fields; "j" takes the locale's 12- or 24-hour clock.
QString skeleton(Style date, Style time)
{
    // Date fields come first, then time fields: a Medium date with a Short time gives "yMMMdjm".
    // ICU orders and punctuates them for the locale.
    QString text;
    switch (date) {
    case Style::None:
        break;
    case Style::Short:
        text += QStringLiteral("yMd");
        break;
    case Style::Medium:
        text += QStringLiteral("yMMMd");
        break;
    case Style::Long:
        text += QStringLiteral("yMMMMd");
        break;
    case Style::Full:
        text += QStringLiteral("yMMMMEEEEd");
        break;
    }
    switch (time) {
    case Style::None:
        break;
    case Style::Short:
        text += QStringLiteral("jm");
        break;
    case Style::Medium:
        text += QStringLiteral("jms");
        break;
    case Style::Long:
        text += QStringLiteral("jmsz");
        break;
    case Style::Full:
        text += QStringLiteral("jmszzzz");
        break;
    }
    return text;
}

} // namespace

DateIntervalFormatter::DateIntervalFormatter()
    : m_locale(Locale::currentIdentifier())
    , m_zone(TimeZone::system())
{
}

DateIntervalFormatter::~DateIntervalFormatter() = default;

void DateIntervalFormatter::setLocale(const QString& identifier)
{
    if (identifier != m_locale) {
        m_locale = identifier;
        m_format.reset();
    }
}

void DateIntervalFormatter::setTimeZone(const TimeZone& zone)
{
    // The zone is no part of the skeleton, so an existing formatter takes it in place and need not
    // be rebuilt.
    m_zone = zone;
    if (m_format)
        m_format->setTimeZone(zone.icuZone());
}

void DateIntervalFormatter::setDateStyle(Style style)
{
    m_dateStyle = style;
    m_format.reset();
}

void DateIntervalFormatter::setTimeStyle(Style style)
{
    m_timeStyle = style;
    m_format.reset();
}

QString DateIntervalFormatter::stringFromDate(Date from, Date to) const
{
    UErrorCode status = U_ZERO_ERROR;
    if (!m_format) {
        m_format.reset(icu::DateIntervalFormat::createInstance(
            toIcu(skeleton(m_dateStyle, m_timeStyle)), toIcuLocale(m_locale), status));
        if (U_FAILURE(status) || !m_format) {
            // Dropping a failed formatter makes the next call try again instead of using it.
            m_format.reset();
            return {};
        }
        // A new ICU formatter starts in the default zone, not in m_zone.
        m_format->setTimeZone(m_zone.icuZone());
    }
    const icu::DateInterval interval(toUDate(from.secondsSince1970), toUDate(to.secondsSince1970));
    icu::UnicodeString text;
    icu::FieldPosition position;
    m_format->format(&interval, text, position, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

} // namespace platform
