#include "platform/time/Locale.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <gtest/gtest.h>

using platform::Locale;

TEST(PlatformLocale, IdentifierParts)
{
    EXPECT_EQ(Locale::languageCode(QStringLiteral("fr_CA")), QStringLiteral("fr"));
    EXPECT_EQ(Locale::languageCode(QStringLiteral("zh-Hans-CN")), QStringLiteral("zh"));
    EXPECT_EQ(Locale::languageCode(QStringLiteral("he")), QStringLiteral("he"));
    EXPECT_EQ(Locale::countryCode(QStringLiteral("fr_CA")), QStringLiteral("CA"));
    EXPECT_EQ(Locale::countryCode(QStringLiteral("zh_Hans_CN")), QStringLiteral("CN"));
    EXPECT_EQ(Locale::posixIdentifier(QStringLiteral("fr_FR")), QStringLiteral("fr_FR_POSIX"));
    EXPECT_EQ(Locale::posixIdentifier(QStringLiteral("ja")), QStringLiteral("ja_US_POSIX"));
}

TEST(PlatformLocale, AvailabilityAndCountryNames)
{
    EXPECT_TRUE(Locale::isAvailable(QStringLiteral("fr_FR")));
    EXPECT_TRUE(Locale::isAvailable(QStringLiteral("en_DE")));
    EXPECT_FALSE(Locale::isAvailable(QStringLiteral("en_FR")));
    EXPECT_FALSE(Locale::isAvailable(QStringLiteral("en_XX")));
    EXPECT_EQ(
        Locale::countryDisplayName(QStringLiteral("de"), QStringLiteral("en_US")), QStringLiteral("Germany"));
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
        qputenv("LANGUAGE", "");
        EXPECT_EQ(Locale::firstPreferredLanguage(), QStringLiteral("fr-CA"));
        qputenv("LANGUAGE", "de_AT:en");
        EXPECT_EQ(Locale::firstPreferredLanguage(), QStringLiteral("de-AT"));
        qputenv("LANGUAGE", languages);
    }
    EXPECT_EQ(Locale::currentIdentifier(), before);
}
