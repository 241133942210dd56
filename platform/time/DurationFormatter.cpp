/*
 * Writes a length of time as localized hours and minutes. stringFromTimeInterval() rounds the
 * seconds to minutes, splits them into at most two measures and has a lazily built ICU formatter
 * join these; changing the locale drops that formatter.
 */
#include "platform/time/DurationFormatter.h"

#include "platform/time/IcuString.h"
#include "platform/time/Locale.h"

#include <cmath>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <vector>

namespace platform {

using namespace icuconv;

DurationFormatter::DurationFormatter()
    : m_locale(Locale::currentIdentifier())
{
}

DurationFormatter::~DurationFormatter() = default;

void DurationFormatter::setLocale(const QString& identifier)
{
    if (identifier != m_locale) {
        m_locale = identifier;
        m_format.reset();
    }
}

QString DurationFormatter::stringFromTimeInterval(double seconds) const
{
    UErrorCode status = U_ZERO_ERROR;
    if (!m_format) {
        m_format = std::make_unique<icu::MeasureFormat>(toIcuLocale(m_locale), UMEASFMT_WIDTH_WIDE, status);
        if (U_FAILURE(status)) {
            m_format.reset();
            return {};
        }
    }
    // Whole minutes, rounded to the nearest as a reader of a duration expects.
    const qint64 totalMinutes = std::llround(seconds / 60.0);
    // Both parts keep the sign of the total, as C++ division truncates toward zero: 5400 seconds
    // are 90 minutes, so 1 and 30; -5400 give -1 and -30.
    const qint64 hours = totalMinutes / 60;
    const qint64 minutes = totalMinutes % 60;
    std::vector<icu::Measure> measures;
    if (hours != 0)
        measures.emplace_back(
            icu::Formattable(static_cast<int64_t>(hours)), icu::MeasureUnit::createHour(status), status);
    // Minutes stay when there are no hours, so the list is never empty: 20 seconds round to 0 and
    // read as zero minutes, while 3600 give the hour alone.
    if (minutes != 0 || hours == 0)
        measures.emplace_back(
            icu::Formattable(static_cast<int64_t>(minutes)), icu::MeasureUnit::createMinute(status), status);
    icu::UnicodeString text;
    icu::FieldPosition position;
    m_format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

} // namespace platform
