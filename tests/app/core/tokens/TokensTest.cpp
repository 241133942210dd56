// Date and time tokens: the sample texts of the palette and the texts rendered from copy formats.
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/tokens/QXDateTimeFormatterTokens.h"
#include "app/core/tokens/ZVTokenIdentifiersObject.h"
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Checks how lists mixing token identifiers and literal text become strings, in two ways.
// Rendering sends a fixed UTC instant through a formatter set to Tokyo, so expected texts are nine
// hours ahead of the instants written in the tests. The palette checks need no date: they turn
// identifiers into fixed samples and look the samples up again. The tests share a process-wide
// calendar object, so its reference zone is reset whenever a test starts or changes the locale.
platform::Date utcInstant(int year, int month, int day, int hour, int minute)
{
    // Qt::UTC matters: without it QDateTime would read the fields in the machine's local zone and
    // the expected texts would vary by host.
    return platform::Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

QVariantList format(std::initializer_list<const char*> elements)
{
    QVariantList list;
    for (const char* element : elements)
        list.append(QString::fromUtf8(element));
    return list;
}

class TokensTest : public ::testing::Test {
protected:
    TokensTest()
    {
        // The singleton outlives each fixture, so a reference zone left by an earlier test is
        // cleared here. Members are constructed before this body runs, so m_locale is already in
        // force.
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        // The lookup result is dereferenced unchecked, so the tests need a time zone database that
        // knows Asia/Tokyo.
        m_tokyo.setTimeZone(*platform::TimeZone::named("Asia/Tokyo"));
        m_tokyo.setLocale("en_US_POSIX");
    }

    QString render(const QVariantList& tokens, platform::Date date, const QString& name = "Tokyo")
    {
        return QXDateTimeFormatterTokens::exportStringForClockNameWithDateFormatterWithFormatForDate(
            name, m_tokyo, tokens, date);
    }

    // Declared before m_tokyo, so it is constructed first and destroyed last, and the formatter
    // lives wholly within this locale and zone.
    platform::ScopedLocaleAndTimeZone m_locale { QStringLiteral("en_US"), QStringLiteral("UTC") };
    platform::DateFormatter m_tokyo;
};

} // namespace

TEST_F(TokensTest, DefaultMeetingPlannerFormatForAClockInTokyo)
{
    // 05:05 UTC on Monday 3 March 2025 is 14:05 in Tokyo.
    EXPECT_EQ(render(RBPrefTimeFormatModel::defaultMeetingPlannerFormat(), utcInstant(2025, 3, 3, 5, 5)),
        "Tokyo: Mon/03/Mar  2:05PM");
    // This format has neither the name nor the ": " after it, so the empty name leaves no trace in
    // the text.
    EXPECT_EQ(render(RBPrefTimeFormatModel::defaultTimeStampFormat(), utcInstant(2025, 3, 3, 5, 5), ""),
        "Mon/03/Mar  2:05PM");
}

TEST_F(TokensTest, EachTokenRendersInTheFormattersZone)
{
    const platform::Date date = utcInstant(2025, 5, 7, 1, 7); // Wednesday 7 May 2025, 10:07 in Tokyo
    const struct {
        QVariantList tokens;
        QString text;
    } cases[] = {
        { format({ "token.time.hour", ":", "token.time.minute" }), "10:07" },
        { format({ "token.time.hour", "token.time.ampm" }), "10AM" },
        { format({ "token.time.ampm", " ", "token.time.hour" }), "AM 10" },
        { format({ "token.date.dayofmonth", ".", "token.date.month", ".", "token.date.year" }),
            "07.May.2025" },
        { format({ "token.date.dayoftheweek" }), "Wed" },
        { format({ "Q", "token.date.quarter" }), "Q2" },
        { format({ "W", "token.date.calendarweek" }), "W19" },
        { format({ "token.time.epoch" }), "1746580020" },
        { format({ "token.time.cityname", " (", "token.time.timezone", ")" }), "Osaka (GMT+9)" },
        { format({ "token.unknown", "literal" }), "token.unknownliteral" },
        { QVariantList(), "" },
    };
    // The name is Osaka while the formatter stays on Tokyo: the city comes from the argument, the
    // "GMT+9" from the formatter. An unrecognised identifier such as "token.unknown" is copied out
    // like a literal.
    for (const auto& c : cases)
        EXPECT_EQ(render(c.tokens, date, "Osaka"), c.text) << c.text.toStdString();
}

TEST_F(TokensTest, SamplesOfThePaletteAndTheirWayBack)
{
    EXPECT_EQ(ZVTokenIdentifiersObject::tokensList().size(), 12);
    EXPECT_EQ(
        ZVTokenIdentifiersObject::stringifyTokenArray(format({ "token.date.year", "-", "token.date.month" })),
        "2018-Mar");
    EXPECT_EQ(ZVTokenIdentifiersObject::stringifyTokenArray({}), "");

    const struct {
        const char* identifier;
        QString sample;
    } cases[] = {
        { "token.date.dayofmonth", "22" },
        { "token.date.dayoftheweek", "Thu" },
        { "token.time.hour", "04" },
        { "token.time.minute", "30" },
        { "token.time.ampm", "AM" },
        { "token.date.quarter", "Q1" },
        { "token.date.calendarweek", "5" },
        { "token.time.timezone", "GMT+7" },
        { "token.time.epoch", "1521693000" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZVTokenIdentifiersObject::displaynameForIdentifier(c.identifier), c.sample) << c.identifier;
        // The way back works only while samples are unique: if two tokens both showed "22", one of
        // them would return the other's identifier.
        EXPECT_EQ(ZVTokenIdentifiersObject::keyIdentifierForDisplayname(c.sample), c.identifier)
            << c.identifier;
    }
    // isNull is stricter than comparing with "", since Qt treats a null and an empty string as
    // equal.
    EXPECT_TRUE(ZVTokenIdentifiersObject::displaynameForIdentifier("Paris").isNull());
    EXPECT_EQ(ZVTokenIdentifiersObject::keyIdentifierForDisplayname("no such sample"), "");
    // A bare prefix of real identifiers does not count as a key.
    EXPECT_FALSE(ZVTokenIdentifiersObject::isKeyValidated("token.time"));
    EXPECT_EQ(ZVTokenIdentifiersObject::validLabelTokenDictionary().value("token.time.epoch").toString(),
        "UNIX Epoch time");
}

// The week number is written in the locale's digits, as the calendar's week column and the date
// beside it are.
TEST_F(TokensTest, TheWeekIsInTheLocalesDigits)
{
    {
        platform::ScopedLocaleAndTimeZone arabic(QStringLiteral("ar_EG"), QStringLiteral("UTC"));
        // Repeated because the constructor's call ran under en_US, before the Arabic locale was in
        // force.
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        // m_tokyo keeps its en_US_POSIX locale here, yet 19 is expected in Arabic digits, so the
        // digits must follow the scoped locale, not the formatter's.
        EXPECT_EQ(render(format({ "W", "token.date.calendarweek" }), utcInstant(2025, 5, 7, 1, 7)),
            QStringLiteral("W١٩"));
    }
    // The formatters leave the test's locale behind them.
    QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
}
