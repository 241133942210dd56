/*
 * Checks computed sunrise and sunset, given in hours of universal time, against fixed examples,
 * polar cases, a far-east longitude and a table of reference times. Each test calls the same
 * static function with a date, then longitude before latitude, and reads a result holding a code,
 * the two times and two polar flags. The code is 0 when the sun both rises and sets, 1 when it
 * stays up and -1 when it stays down. The angle helpers that the calculation needs are tested on
 * their own.
 */
#include "tests/support/TestSupport.h"
#include "app/core/astronomy/QXSunsetSunriseModel.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <gtest/gtest.h>

TEST(SunriseSunset, WorkedExamples)
{
    struct Case {
        int year, month, day;
        double longitude, latitude;
        int code;
        double rise, set;
    };
    const Case cases[] = {
        { 2024, 6, 21, -0.1276, 51.5072, 0, 3.720, 20.362 },
        { 2024, 12, 21, -0.1276, 51.5072, 0, 8.065, 15.896 },
    };
    for (const Case& c : cases) {
        const auto r = QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(c.year, c.month, c.day,
                                                                                         c.longitude, c.latitude);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NEAR(r.rise, c.rise, 0.001) << c.month;
        EXPECT_NEAR(r.set, c.set, 0.001) << c.month;
        EXPECT_FALSE(r.alwaysUp || r.alwaysDown);
    }
}

TEST(SunriseSunset, PolarDaysAndNights)
{
    const auto summer = QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(2024, 6, 21, 0, 80);
    EXPECT_EQ(summer.code, 1);
    EXPECT_TRUE(summer.alwaysUp);
    EXPECT_FALSE(summer.alwaysDown);
    EXPECT_NEAR(summer.set - summer.rise, 24.0, 1e-9); // 12 hours either side of the meridian passage

    const auto winter = QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(2024, 12, 21, 0, 80);
    EXPECT_EQ(winter.code, -1);
    EXPECT_TRUE(winter.alwaysDown);
    EXPECT_FALSE(winter.alwaysUp);
    // A day with no sunrise has zero length, so both times fall on the same moment.
    EXPECT_DOUBLE_EQ(winter.rise, winter.set);
}

TEST(SunriseSunset, FarEastRisesOnThePreviousUniversalDay)
{
    const auto r = QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(2024, 3, 20, 180, 0);
    // Local time at 180 E is 12 hours ahead, so a sunrise near 6 h local is about -6 h. The result
    // must stay negative and not be wrapped into 0 to 24, or the date would be lost.
    EXPECT_LT(r.rise, 0.0);
}

TEST(SunriseSunset, DayNumberAndAngleHelpers)
{
    // 2000-01-01 at longitude 0 is day number 1.5: the sidereal time follows from it.
    EXPECT_DOUBLE_EQ(QXSunsetSunriseModel::GMST0(1.5), QXSunsetSunriseModel::revolution(818.9874 + 0.985647352 * 1.5));
    EXPECT_DOUBLE_EQ(QXSunsetSunriseModel::revolution(-30), 330);
    // Two full turns give 0, not 360: the upper end is outside the range.
    EXPECT_DOUBLE_EQ(QXSunsetSunriseModel::revolution(720), 0);
    EXPECT_DOUBLE_EQ(QXSunsetSunriseModel::rev180(190), -170);
    // The lower end belongs to the range, so -180 is not turned into 180.
    EXPECT_DOUBLE_EQ(QXSunsetSunriseModel::rev180(-180), -180);
}

// An independent high-precision reference (see tools/make-sun-fixture) across a year and
// latitudes 55 S to 55 N: catches sign, unit and day-number faults.
TEST(SunriseSunset, AgreesWithAnIndependentReferenceWithinTwoMinutes)
{
    QFile file(zvtest::sourcePath(QStringLiteral("tests/app/core/astronomy/fixtures/sun-reference.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    double worst = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        // Stops here on a malformed row, because the fields up to f[6] are indexed below.
        ASSERT_EQ(f.size(), 7);
        const auto r = QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(
            f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toDouble(), f[4].toDouble());
        ASSERT_EQ(r.code, 0) << line.toStdString();
        // Hours times 60 gives the error in minutes.
        const double riseError = std::abs(r.rise - f[5].toDouble()) * 60.0;
        const double setError = std::abs(r.set - f[6].toDouble()) * 60.0;
        EXPECT_LT(riseError, 2.0) << line.toStdString();
        EXPECT_LT(setError, 2.0) << line.toStdString();
        worst = std::max({ worst, riseError, setError });
        ++rows;
    }
    // Without a minimum, a file holding only comment lines would pass.
    EXPECT_GT(rows, 1000);
    RecordProperty("worstMinutes", QString::number(worst).toStdString());
}
