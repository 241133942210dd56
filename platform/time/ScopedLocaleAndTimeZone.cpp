/*
 * Swaps ICU's process-wide default locale and zone in the constructor and puts the saved ones back
 * in the destructor. Since the whole process shares these defaults, nested guards must end in
 * reverse order, and other threads see the change.
 */
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include "platform/time/IcuString.h"
#include "platform/time/SystemTimeZones.h"
#include "platform/time/TimeZone.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace platform {

ScopedLocaleAndTimeZone::ScopedLocaleAndTimeZone(const QString& locale, const QString& zone)
    : m_previousLocale(std::make_unique<icu::Locale>(icu::Locale::getDefault()))
    // The first use of zones installs the machine's zone as the default: before it is saved.
    , m_previousZone((SystemTimeZones::ensureDefaultZone(), icu::TimeZone::createDefault()))
{
    if (!locale.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icuconv::toIcuLocale(locale), status);
    }
    if (!zone.isEmpty()) {
        const auto named = TimeZone::named(zone);
        // adoptDefault() takes ownership, so the shared zone is cloned first; a name that TimeZone
        // does not know goes to ICU.
        icu::TimeZone::adoptDefault(
            named ? named->icuZone().clone() : icu::TimeZone::createTimeZone(icuconv::toIcu(zone)));
    }
}

ScopedLocaleAndTimeZone::~ScopedLocaleAndTimeZone()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(*m_previousLocale, status);
    icu::TimeZone::adoptDefault(m_previousZone.release());
}

} // namespace platform
