#include "platform/time/ScopedLocaleAndTimeZone.h"

#include "platform/time/IcuString.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace platform {

ScopedLocaleAndTimeZone::ScopedLocaleAndTimeZone(const QString& locale, const QString& zone)
    : m_previousLocale(std::make_unique<icu::Locale>(icu::Locale::getDefault()))
    , m_previousZone(icu::TimeZone::createDefault())
{
    if (!locale.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icuconv::toIcuLocale(locale), status);
    }
    if (!zone.isEmpty())
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icuconv::toIcu(zone)));
}

ScopedLocaleAndTimeZone::~ScopedLocaleAndTimeZone()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(*m_previousLocale, status);
    icu::TimeZone::adoptDefault(m_previousZone.release());
}

} // namespace platform
