/*
 * Writes whole numbers in a locale's digits through ICU formatters built on demand, one per
 * minimum digit count. A new locale empties that map; a new digit count merely selects another
 * entry.
 */
#include "platform/time/NumberFormatter.h"

#include "platform/time/IcuString.h"
#include "platform/time/Locale.h"

#include <unicode/numberformatter.h>

namespace platform {

using namespace icuconv;

NumberFormatter::NumberFormatter()
    : m_locale(Locale::currentIdentifier())
{
}

NumberFormatter::~NumberFormatter() = default;

void NumberFormatter::setLocale(const QString& identifier)
{
    if (identifier == m_locale)
        return;
    m_locale = identifier;
    m_formatters.clear();
}

void NumberFormatter::setMinimumIntegerDigits(int digits)
{
    m_minimumDigits = digits < 1 ? 1 : digits;
}

QString NumberFormatter::stringFromNumber(qint64 value) const
{
    // The first use of a count inserts an empty slot, which is filled below. In Latin digits, a
    // minimum of 2 writes 7 as "07" and leaves 123 as it is.
    auto& formatter = m_formatters[m_minimumDigits];
    if (!formatter) {

        formatter = std::make_unique<icu::number::LocalizedNumberFormatter>(
            icu::number::NumberFormatter::withLocale(toIcuLocale(m_locale))
                .grouping(UNUM_GROUPING_OFF)
                .integerWidth(icu::number::IntegerWidth::zeroFillTo(m_minimumDigits))
                .precision(icu::number::Precision::integer()));
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter->formatInt(value, status).toString(status);
    // If ICU fails, the number still appears, in ASCII digits and without zero fill.
    return U_SUCCESS(status) ? fromIcu(text) : QString::number(value);
}

} // namespace platform
