/*
 * Checks how locale identifiers are taken apart, judged available and named, and how the current
 * locale is found from the state of the process. The first two tests just pass identifiers in. The
 * last two change the default locale or environment variables, which the whole process shares, so
 * they undo this with scoped objects or by writing a saved value back.
 */
#include "platform/time/Locale.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using platform::Locale;

TEST(PlatformLocale, IdentifierParts)
{
    EXPECT_EQ(Locale::languageCode(QStringLiteral("fr_CA")), QStringLiteral("fr"));
    EXPECT_EQ(Locale::languageCode(QStringLiteral("zh-Hans-CN")), QStringLiteral("zh"));
    EXPECT_EQ(Locale::languageCode(QStringLiteral("he")), QStringLiteral("he"));
    EXPECT_EQ(Locale::countryCode(QStringLiteral("fr_CA")), QStringLiteral("CA"));
    // The script part in the middle must be skipped, or "Hans" would be taken for the country.
    EXPECT_EQ(Locale::countryCode(QStringLiteral("zh_Hans_CN")), QStringLiteral("CN"));
    EXPECT_EQ(Locale::posixIdentifier(QStringLiteral("fr_FR")), QStringLiteral("fr_FR_POSIX"));
    // An identifier without a country gets US before the POSIX suffix.
    EXPECT_EQ(Locale::posixIdentifier(QStringLiteral("ja")), QStringLiteral("ja_US_POSIX"));
}

TEST(PlatformLocale, AvailabilityAndCountryNames)
{
    EXPECT_TRUE(Locale::isAvailable(QStringLiteral("fr_FR")));
    // A language and country may each be valid and still not form an available locale: en_DE is
    // one, en_FR is not.
    EXPECT_TRUE(Locale::isAvailable(QStringLiteral("en_DE")));
    EXPECT_FALSE(Locale::isAvailable(QStringLiteral("en_FR")));
    EXPECT_FALSE(Locale::isAvailable(QStringLiteral("en_XX")));
    EXPECT_EQ(
        Locale::countryDisplayName(QStringLiteral("de"), QStringLiteral("en_US")), QStringLiteral("Germany"));
    // The country code is accepted in either case; the second argument sets the language of the
    // answer.
    EXPECT_EQ(Locale::countryDisplayName(QStringLiteral("DE"), QStringLiteral("fr_FR")),
        QStringLiteral("Allemagne"));
}

TEST(PlatformLocale, CurrentLocaleIsTheScopedDefault)
{
    const QString before = Locale::currentIdentifier();
    const QByteArray languages = qgetenv("LANGUAGE");
    {
        platform::ScopedLocaleAndTimeZone scope(QStringLiteral("fr_CA"));
        EXPECT_EQ(Locale::currentIdentifier(), QStringLiteral("fr_CA"));
        // With LANGUAGE empty the scoped locale decides, written with a hyphen instead of an
        // underscore.
        qputenv("LANGUAGE", "");
        EXPECT_EQ(Locale::firstPreferredLanguage(), QStringLiteral("fr-CA"));
        // LANGUAGE is a colon-separated list in order of preference, so its first entry wins over
        // the scoped fr_CA.
        qputenv("LANGUAGE", "de_AT:en");
        EXPECT_EQ(Locale::firstPreferredLanguage(), QStringLiteral("de-AT"));
        qputenv("LANGUAGE", languages);
    }
    EXPECT_EQ(Locale::currentIdentifier(), before);
}

// The hour cycle comes from the locale that formats times, found as the C library finds it:
// LC_ALL, then LC_TIME, then LANG.
TEST(PlatformLocale, TimeLocaleAndItsHourCycle)
{
    struct Case {
        const char* all;
        const char* time;
        const char* lang;
        const char* identifier;
        bool uses24Hour;
    };
    // An empty variable counts as unset and passes the choice on, so { "", "en_GB.UTF-8",
    // "en_US.UTF-8" } gives en_GB and 24 hours. Encodings and modifiers such as "@euro" are cut
    // off, and both C and POSIX come out as "C".
    const Case cases[] = {
        { "", "", "", "C", true },
        { "C.UTF-8", "", "", "C", true },
        { "", "", "POSIX", "C", true },
        { "", "", "en_GB.UTF-8", "en_GB", true },
        { "", "", "de_DE.UTF-8", "de_DE", true },
        { "", "", "de_DE@euro", "de_DE", true },
        { "", "", "en_US.UTF-8", "en_US", false },
        { "", "en_GB.UTF-8", "en_US.UTF-8", "en_GB", true },
        { "", "en_US.UTF-8", "de_DE.UTF-8", "en_US", false },
        { "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en_US", false },
        { "de_DE.UTF-8", "en_US.UTF-8", "", "de_DE", true },
    };
    for (const Case& c : cases) {
        // Has to be in place before the identifier is read, and lasts for this one case.
        const zvtest::ScopedTimeLocaleEnvironment environment(c.all, c.time, c.lang);
        SCOPED_TRACE(testing::Message() << c.all << " / " << c.time << " / " << c.lang);
        const QString identifier = Locale::timeFormatIdentifier();
        EXPECT_EQ(identifier, QString::fromLatin1(c.identifier));
        EXPECT_EQ(Locale::uses24HourClock(identifier), c.uses24Hour);
    }
}
