/*
 * Checks the moon model against known instants around January 2024 and against its rules for
 * names, early years and missing input. Calendar times become platform dates through utc(); the
 * phase and hunt functions take a Julian day made from such a date. All calls on the model are
 * static, so the tests need no setup and do not depend on each other.
 */
#include "app/core/astronomy/QXMoonIlluminationModel.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {
// Qt::UTC is needed: without it QDateTime takes the values as local time, and the results would
// shift with the zone of the machine.
platform::Date utc(int y, int mo, int d, int h, int mi)
{
    return platform::Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC));
}
} // namespace

TEST(MoonPhase, PhaseModelAtKnownInstants)
{
    // lunation is the fraction of the cycle gone by and age the same in days: 0.2497 of about
    // 29.53 days is 7.374.
    struct Case {
        platform::Date date;
        double lunation, illuminated, age;
        const char* name;
    };
    const Case cases[] = {
        { utc(2024, 1, 25, 17, 54), 0.4999, 1.0000, 14.763, "Full Moon" },
        { utc(2024, 1, 18, 3, 53), 0.2497, 0.4991, 7.374, "First Quarter" },
    };
    for (const Case& c : cases) {
        const auto p = QXMoonIlluminationModel::phase(QXMoonIlluminationModel::julianDateFromDate(c.date));
        EXPECT_NEAR(p.lunation, c.lunation, 0.0001);
        EXPECT_NEAR(p.illuminated, c.illuminated, 0.0001);
        EXPECT_NEAR(p.age, c.age, 0.001);
        // The moon waxes up to an age of 14.765 days, half a cycle. At 14.763 it is just short of
        // that.
        EXPECT_EQ(QXMoonIlluminationModel::phaseNameKey(p.illuminated, !(p.age > 14.765)), QString::fromUtf8(c.name));
    }
}

TEST(MoonPhase, NamesAtTheirThresholds)
{
    // The values sit on the edges of the bands: 0.09 is still new and 0.1 a crescent, 0.5 a
    // quarter and 0.51 gibbous. The flag picks the waxing or waning name, but does not matter at
    // full moon.
    struct Case {
        double illuminated;
        bool waxing;
        const char* name;
    };
    const Case cases[] = {
        { 0.09, true, "New Moon" },         { 0.1, true, "Waxing Crescent" }, { 0.49, false, "Waning Crescent" },
        { 0.5, true, "First Quarter" },     { 0.5, false, "Last Quarter" },   { 0.51, true, "Waxing Gibbous" },
        { 0.99, false, "Full Moon" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXMoonIlluminationModel::phaseNameKey(c.illuminated, c.waxing), QString::fromUtf8(c.name))
            << c.illuminated;
}

TEST(MoonPhase, QuartersOfTheLunationOfJanuary2024)
{
    // The 10th lies a day before the new moon, yet the result is the cycle that begins on the
    // 11th.
    const QVariantMap phases = QXMoonIlluminationModel::moonPhasesAroundDate(utc(2024, 1, 10, 12, 0));
    struct Expected {
        const char* key;
        platform::Date date;
    };
    const Expected expected[] = {
        { "New Moon Start", utc(2024, 1, 11, 11, 57) },
        { "First Quarter", utc(2024, 1, 18, 3, 52) },
        { "Full Moon", utc(2024, 1, 25, 17, 54) },
        { "Third Quarter", utc(2024, 2, 2, 23, 18) },
    };
    for (const Expected& e : expected) {
        const auto date = phases.value(QString::fromUtf8(e.key)).value<platform::Date>();
        EXPECT_NEAR(date - e.date, 0.0, 60.0) << e.key; // to the minute
    }
}

TEST(MoonPhase, YearsBefore1900AreShiftedBy1900)
{
    // 124 + 1900 = 2024, so both calls have to give the same full moon.
    const QVariantMap early = QXMoonIlluminationModel::moonPhasesAroundDate(utc(124, 1, 10, 12, 0));
    const QVariantMap later = QXMoonIlluminationModel::moonPhasesAroundDate(utc(2024, 1, 10, 12, 0));
    EXPECT_EQ(early.value(QStringLiteral("Full Moon")).value<platform::Date>(),
              later.value(QStringLiteral("Full Moon")).value<platform::Date>());
}

TEST(MoonPhase, OlderSeriesRefusesAnUnknownSelectorWithoutEndingTheProgram)
{
    EXPECT_FALSE(QXMoonIlluminationModel::truephasePhase(1200, 0.4).has_value());
    const double jd = QXMoonIlluminationModel::julianDateFromDate(utc(2024, 1, 20, 0, 0));
    const QList<double> hunt = QXMoonIlluminationModel::phasehunt(jd);
    // Fatal, since the lines below index up to 4. The first entry may equal the date asked for,
    // but the last must lie after it.
    ASSERT_EQ(hunt.size(), 5);
    EXPECT_LE(hunt[0], jd);
    EXPECT_GT(hunt[4], jd);
    // The hunt's full moon agrees with the newer series within an hour.
    EXPECT_NEAR(hunt[2], QXMoonIlluminationModel::julianDateFromDate(utc(2024, 1, 25, 17, 54)), 1.0 / 24.0);

    double y = 0, m = 0, d = 0;
    // Julian days begin at noon, so a midnight ends in .5.
    QXMoonIlluminationModel::jyearYyMmDd(2460334.5, y, m, d); // 2024-01-25
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 25);
}

TEST(MoonPhase, TooltipListsThePhasesAndEndsWithThePercentage)
{
    // No real fraction is negative, so -1 shows whether the call wrote to it.
    double illuminated = -1;
    bool waxing = false;
    EXPECT_FALSE(QXMoonIlluminationModel::moonIlluminationAtDateIllumiationWaxing(std::nullopt, illuminated, waxing));
    EXPECT_EQ(illuminated, -1); // untouched without a date

    const auto text = QXMoonIlluminationModel::moonIlluminationAtDateIllumiationWaxing(utc(2024, 1, 18, 3, 53),
                                                                                     illuminated, waxing);
    ASSERT_TRUE(text.has_value());
    EXPECT_NEAR(illuminated, 0.4991, 0.0001);
    EXPECT_TRUE(waxing);
    // Six breaks make seven lines: four for the phases, then the rule, the name and the
    // percentage.
    EXPECT_EQ(text->count(QLatin1Char('\n')), 6);
    EXPECT_TRUE(text->startsWith(QStringLiteral("New Moon: "))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("\n----------------------------------\nPhase: First Quarter\n")));
    EXPECT_TRUE(text->endsWith(QStringLiteral("Illuminated: 49.9%"))) << text->toStdString();
}
