#pragma once

#include <QString>
#include <memory>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class Locale;
class TimeZone;
U_NAMESPACE_END

namespace platform {

// Sets ICU's default locale and zone (the program's "current locale" and "system zone") for the
// lifetime of the guard and restores the previous ones after; tests use it to run the same in
// any machine locale and zone. An empty argument leaves that default as it is.
class ScopedLocaleAndTimeZone {
public:
    explicit ScopedLocaleAndTimeZone(const QString& locale, const QString& zone = {});
    ~ScopedLocaleAndTimeZone();
    ScopedLocaleAndTimeZone(const ScopedLocaleAndTimeZone&) = delete;
    ScopedLocaleAndTimeZone& operator=(const ScopedLocaleAndTimeZone&) = delete;

private:
    std::unique_ptr<icu::Locale> m_previousLocale;
    std::unique_ptr<icu::TimeZone> m_previousZone;
};

} // namespace platform
