#pragma once

#include <QString>

namespace platform {

// Locale helpers over ICU. The "current locale" is ICU's default locale, which the platform's
// system-event watcher resets when the user's locale changes; every call reads it afresh.
// Identifiers use ICU's form ("fr_CA", "en_US_POSIX", "sr_Latn_RS").
class Locale {
public:
    static QString currentIdentifier();
    // The language part: the text before the first "_" or "-" ("fr" for "fr_CA").
    static QString languageCode(const QString& identifier);
    // The country part ("CA" for "fr_CA"); empty when the identifier has none.
    static QString countryCode(const QString& identifier);
    // "<language>_<country>_POSIX" with "US" as the country when the identifier has none.
    static QString posixIdentifier(const QString& identifier);
    // Whether ICU has data for exactly this language and country.
    static bool isAvailable(const QString& identifier);
    // The country's name for a two-letter code, in the language of `displayLocale` (current when empty).
    static QString countryDisplayName(const QString& countryCode, const QString& displayLocale = {});
    // The user's first preferred language as a BCP 47 tag ("fr-CA"): the first entry of $LANGUAGE,
    // else the current locale's language and country.
    static QString firstPreferredLanguage();
    // The locale the desktop formats times with: the first of $LC_ALL, $LC_TIME and $LANG that is
    // set, in ICU's form without codeset or modifier ("de_DE" for "de_DE.UTF-8@euro"); "C" for the
    // C and POSIX locales and when none is set.
    static QString timeFormatIdentifier();
    // Whether times in that locale read on a 24-hour clock: ICU's hour cycle for it is 0-23 or
    // 1-24. The C and POSIX locales write "%H:%M", so they do too.
    static bool uses24HourClock(const QString& identifier);
    // Replaces ICU's default locale; the system-event watcher and tests call it.
    static void setCurrentIdentifier(const QString& identifier);
};

} // namespace platform
