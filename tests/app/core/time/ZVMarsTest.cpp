/*
 * Compares the Mars clock with known values for one instant, the start of 2024 in UTC, and with
 * the rules for zones and named sites. The converter returns its readings as ordinary Date values
 * whose time of day stands for the Mars clock, so the helpers here take only the part within a day
 * and turn it into seconds, decimal hours or text. Where only the time of day matters, intervals
 * go through marsTimeIntervalForDateSinceDate.
 */
#include "app/core/time/ZVMars.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

using platform::Date;

namespace {

const Date kNewYear2024(1704067200.0); // 2024-01-01 00:00:00 UTC

// The inner remainder is negative for a date before 1970, so a day is added and the remainder
// taken again: -1 becomes 86399, while 90000 stays 3600.
int secondsOfDay(Date reading)
{
    return static_cast<int>(
        std::floor(std::fmod(std::fmod(reading.secondsSince1970, 86400.0) + 86400.0, 86400.0)));
}

double decimalHours(Date reading)
{
    return secondsOfDay(reading) / 3600.0;
}

// Seconds are cut, not rounded, so 05:59:59 reads 05:59.
QString hhmm(Date reading)
{
    const int s = secondsOfDay(reading);
    return QStringLiteral("%1:%2")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'));
}

QString hhmmss(Date reading)
{
    const int s = secondsOfDay(reading);
    return hhmm(reading) + QStringLiteral(":%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST(ZVMars, TimeScalesOfNewYear2024)
{
    // The J2000 epoch is noon on 1 January 2000, 8765.5 days before this midnight. The 0.00078 day
    // left over is about 67 seconds.
    EXPECT_NEAR(ZVMars::j2000DateFromDate(kNewYear2024), 8765.50078, 0.000005);
    // The fraction of the sol date is the Mars clock: 0.59307 of 24 hours is 14.234 hours, the
    // 14:14 expected below.
    EXPECT_NEAR(ZVMars::marsSolDate(kNewYear2024), 53322.59307, 0.000005);
    EXPECT_EQ(hhmmss(ZVMars::sharedInstance().coordinateMarsTime(kNewYear2024)), QStringLiteral("14:14:02"));
}

TEST(ZVMars, TrueSolarTimeRunsAheadOfMeanByTheEquationOfTime)
{
    // EOT of 9.668 degrees is 38 min 40 s at 240 s per degree, at any longitude.
    auto& mars = ZVMars::sharedInstance();
    for (double longitude : { 0.0, 137.442, 226.0, 359.0 }) {
        const Date mean = mars.LMSTatEarthDateWithMarsExactLongitude(kNewYear2024, longitude);
        const Date trueTime = mars.LTSTatEarthDateWithMarsExactLongitude(kNewYear2024, longitude);
        // One second of play is allowed because readings are rounded to whole seconds.
        EXPECT_NEAR(trueTime - mean, 38 * 60 + 40, 1.0) << longitude;
    }
}

TEST(ZVMars, CuriositySunriseAndSunset)
{
    auto& mars = ZVMars::sharedInstance();
    // The list holds sunrise first and sunset last. True solar time has them at 6:00 and 18:00,
    // and mean time is about 39 minutes less, the same gap as in the test above.
    const QList<Date> mean
        = mars.LMST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(kNewYear2024, 137.442, -4.59);
    const QList<Date> trueTime
        = mars.LTST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(kNewYear2024, 137.442, -4.59);
    ASSERT_EQ(mean.size(), 2);
    ASSERT_EQ(trueTime.size(), 2);
    // To the minute: within a minute of the published times, in decimal hours.
    const double minute = 1.0 / 60.0;
    EXPECT_NEAR(decimalHours(mean.first()), 5.0 + 21.0 / 60.0, minute);
    EXPECT_NEAR(decimalHours(mean.last()), 17.0 + 21.0 / 60.0, minute);
    EXPECT_NEAR(decimalHours(trueTime.first()), 6.0, minute);
    EXPECT_NEAR(decimalHours(trueTime.last()), 18.0, minute);
    // Curiosity stands in zone +9: zone-time events are MTC plus nine hours.
    const QList<Date> zone
        = mars.LMZT_sunrise_sunsetatEarthDateForLongitudeAndLatitude(kNewYear2024, 137.442, -4.59);
    ASSERT_EQ(zone.size(), 2);
    // Sunrise minus sunset is negative when the two are in the right order.
    EXPECT_LT(ZVMars::marsTimeIntervalForDateSinceDate(zone.first(), zone.last()), 0.0f);
}

// A zone is 15 degrees wide and centred on a multiple of 15, with its upper edge included: 7.5 is
// still 0 and 7.5001 is 1. Above 187.5 the zones turn negative, so 195 is -165 degrees and gives
// -11. The input 367.6 gives 0, not the 1 that wrapping it to 7.6 would give.
TEST(ZVMars, ZonesOfLongitudes)
{
    const struct {
        float longitude;
        qint64 zone;
    } cases[] = { { 0.0f, 0 }, { 7.5f, 0 }, { 7.5001f, 1 }, { 22.5f, 1 }, { 180.0f, 12 }, { 187.5f, 12 },
        { 195.0f, -11 }, { 345.0f, -1 }, { 352.6f, 0 }, { 367.5f, 0 }, { 367.6f, 0 }, { -7.5f, 0 },
        { -7.4f, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ZVMars::coordTmzToHour(c.longitude), c.zone) << c.longitude;
}

TEST(ZVMars, SiteTable)
{
    const QVariantMap& table = ZVMars::sharedInstance().marsTimeZone();
    EXPECT_EQ(table.size(), 62); // 24 zones and 38 named sites
    EXPECT_EQ(table.value(QStringLiteral("MTC+3")).toFloat(), 45.0f);
    // Western zones are stored as east longitudes from 0 to 360: 360 - 15 is 345, and 360 - 165 is
    // 195.
    EXPECT_EQ(table.value(QStringLiteral("MTC-1")).toFloat(), 345.0f);
    EXPECT_EQ(table.value(QStringLiteral("MTC-11")).toFloat(), 195.0f);
    EXPECT_EQ(ZVMars::coordTmzToHour(table.value(QStringLiteral("MTC+12")).toFloat()), 12);
    EXPECT_EQ(ZVMars::coordTmzToHour(table.value(QStringLiteral("MTC-11")).toFloat()), -11);
    EXPECT_EQ(table.value(QStringLiteral("Hellas Planitia")), table.value(QStringLiteral("Syrtis Major")));
}

TEST(ZVMars, ZoneTimeOfNamesAndUnknownNames)
{
    auto& mars = ZVMars::sharedInstance();
    const Date mtc = mars.coordinateMarsTime(kNewYear2024);
    EXPECT_EQ(ZVMars::marsTimeIntervalForDateSinceDate(
                  mars.LMZTatEarthDateWithMarsTimeZone(kNewYear2024, QStringLiteral("MTC+3")), mtc),
        3 * 3600.0f);
    // A named site takes the hour of its zone, not of its exact longitude: 137.442 / 15 is 9.16,
    // so nine whole hours.
    EXPECT_EQ(ZVMars::marsTimeIntervalForDateSinceDate(mars.LMZTatEarthDateWithMarsTimeZone(kNewYear2024,
                                                           QStringLiteral("MSL Curiosity landing site")),
                  mtc),
        9 * 3600.0f);
    // An unknown name stands at longitude 0: zone time is MTC and mean solar time is a day before it.
    EXPECT_EQ(mars.LMZTatEarthDateWithMarsTimeZone(kNewYear2024, QStringLiteral("Nowhere")), mtc);
    const Date lmst = mars.LMSTatEarthDateWithMarsTimeZone(kNewYear2024, QStringLiteral("Nowhere"));
    EXPECT_DOUBLE_EQ(mtc - lmst, 86400.0);
    // The interval looks at the time of day only, so two readings exactly one day apart count as
    // equal.
    EXPECT_EQ(ZVMars::marsTimeIntervalForDateSinceDate(lmst, mtc), 0.0f);
}

TEST(ZVMars, ReadingsRoundSecondsAndCarry)
{
    // 59.7 seconds round up to 60, which has to carry into the minute, and at 1:59:59.6 on into
    // the hour. Without the carry the reading would show a 60.
    EXPECT_EQ(hhmmss(ZVMars::dateFromValue(1.0 + 59.7 / 3600.0)), QStringLiteral("01:01:00"));
    EXPECT_EQ(hhmmss(ZVMars::dateFromValue(1.0 + 59.3 / 3600.0)), QStringLiteral("01:00:59"));
    EXPECT_EQ(hhmmss(ZVMars::dateFromValue(1.0 + 59.0 / 60.0 + 59.6 / 3600.0)), QStringLiteral("02:00:00"));
    EXPECT_EQ(hhmmss(ZVMars::dateFromValue(13.25)), QStringLiteral("13:15:00"));
    // The interval does not go round midnight: from 23:00 to 1:00 it is -22 hours, not +2.
    EXPECT_EQ(
        ZVMars::marsTimeIntervalForDateSinceDate(ZVMars::dateFromValue(1.0), ZVMars::dateFromValue(23.0)),
        -22 * 3600.0f);
}
