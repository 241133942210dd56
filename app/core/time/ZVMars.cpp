/*
 * Turns Earth instants into Mars clock readings and finds Martian sunrise and sunset. An instant
 * first becomes a day count from J2000, from which the sol count, the mean time at longitude 0 and
 * the Sun's position are computed. A reading is a Date whose UTC time of day is the Mars clock
 * time; its calendar day carries no meaning. The orbital functions take longitude west, while the
 * name table and the methods returning readings use east, so 360 minus the value is taken between
 * them.
 */
#include "app/core/time/ZVMars.h"

#include <algorithm>
#include <cmath>

using platform::Date;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSecondsPerDay = 86400.0;
// Readings lie on the second day of the carrier calendar, leaving room for a day's shift either way.
constexpr double kReadingDay = 86400.0;

// Floored remainder: for positive n a negative x wraps upward, so mod(-1, 24) is 23 where
// std::fmod gives -1. lmstAt needs this when the longitude shift goes back past midnight.
double mod(double x, double n)
{
    return x - n * std::floor(x / n);
}
double rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// dt is in days since J2000, and one sol lasts 1.0274912517 of them. At dt = 4.5 the count is
// 44795.99904, whose fraction makes mtcAt return 23.97696 hours.
double msdAt(double dt)
{
    return (dt - 4.5) / 1.0274912517 + 44796.0 - 0.00096;
}
double mtcAt(double dt)
{
    return mod(24.0 * msdAt(dt), 24.0);
}
double meanAnomalyAt(double dt)
{
    return mod(19.387 + 0.52402075 * dt, 360.0);
}

struct Orbit {
    double equationOfCentre; // nu - M, degrees
    double ls; // areocentric solar longitude, degrees
    // Positive when true solar time is ahead of mean time; 7.5 degrees mean 30 minutes.
    double eot; // equation of time, degrees
};

Orbit orbitAt(double dt)
{
    static constexpr double amplitude[] = { 0.0071, 0.0057, 0.0039, 0.0037, 0.0021, 0.002, 0.0018 };
    static constexpr double tau[] = { 2.2353, 2.7543, 1.1177, 15.7866, 2.1354, 2.4694, 32.8493 };
    // The phases premultiplied by pi, as the algorithm's published tables store them.
    static constexpr double phase[] = { 155.22295142121808, 528.3310613321563, 602.6737098867051,
        68.28565791842775, 49.33557103197411, 300.11006301212575, 154.23649132799088 };
    const double m = rad(meanAnomalyAt(dt));
    const double alpha = mod(270.3863 + 0.5240384 * dt, 360.0);
    double pbs = 0.0;
    // phase already contains pi, so it is divided by 180 only: 155.223 / 180 is 0.8624 radians, or
    // 49.41 degrees. The dt term is in degrees and needs the full conversion.
    for (int i = 0; i < 7; ++i)
        pbs += amplitude[i] * std::cos((0.985626 * dt / tau[i]) * kPi / 180.0 + phase[i] / 180.0);
    const double centre = (10.691 + 0.0000003 * dt) * std::sin(m) + 0.623 * std::sin(2 * m)
        + 0.05 * std::sin(3 * m) + 0.005 * std::sin(4 * m) + 0.0005 * std::sin(5 * m) + pbs;
    const double ls = mod(alpha + centre, 360.0);
    const double lsr = rad(ls);
    const double eot
        = 2.861 * std::sin(2 * lsr) - 0.071 * std::sin(4 * lsr) + 0.002 * std::sin(6 * lsr) - centre;
    return { centre, ls, eot };
}

double lmstAt(double longitudeWest, double dt)
{
    return mod(mtcAt(dt) - longitudeWest * 0.06666666666666667, 24.0);
}

double ltstAt(double longitudeWest, double dt)
{
    return mod(lmstAt(longitudeWest, dt) + orbitAt(dt).eot / 15.0, 24.0);
}

double zenithAt(double longitudeWest, double latitude, double dt)
{
    const Orbit orbit = orbitAt(dt);
    // West longitude under the Sun: at 12 h mean time with a zero equation of time, 12 * 15 + 180
    // wraps to 0, the prime meridian.
    const double subsolar = mod((mtcAt(dt) + orbit.eot * 24.0 / 360.0) * 15.0 + 180.0, 360.0);
    const double sinLs = std::sin(rad(orbit.ls));
    const double declination = std::asin(0.42565 * sinLs) + 0.004363323129985824 * sinLs;
    const double phi = rad(latitude);
    const double hourAngle = rad(longitudeWest - subsolar);
    const double cosZ
        = std::sin(declination) * std::sin(phi) + std::cos(declination) * std::cos(phi) * std::cos(hourAngle);
    // Rounding can push the cosine just past 1 or -1, where std::acos would return NaN.
    return std::acos(std::clamp(cosZ, -1.0, 1.0)) * 180.0 / kPi;
}

int strictSign(double value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Halves the bracket until half its width is below 1e-11, under a microsecond when the unit is
// days. f must change sign between lo and hi: if it keeps one sign throughout, lo moves up every
// time and the result ends beside hi, not at a root.
template <typename F> double bisect(const F& f, double lo, double hi)
{
    double mid = (lo + hi) / 2.0;
    for (int i = 0; i < 100; ++i) {
        mid = (lo + hi) / 2.0;
        const double value = f(mid);
        if (value == 0.0 || (hi - lo) / 2.0 < 1e-11)
            return mid;
        const int sign = strictSign(value);
        if (sign != 0 && sign == strictSign(f(lo)))
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

// Whole seconds into the day of a reading, as the UTC calendar reads it.
qint64 secondsOfDay(Date reading)
{
    // A reading shifted to before 1970 is negative; the floored mod still maps -1 to 86399.
    return static_cast<qint64>(std::floor(mod(reading.secondsSince1970, kSecondsPerDay)));
}

} // namespace

ZVMars& ZVMars::sharedInstance()
{
    static ZVMars instance;
    return instance;
}

ZVMars::ZVMars()
{
    populateTimeZone();
}

void ZVMars::populateTimeZone()
{
    // Longitudes are degrees east from 0 to 360, so MTC-1 is stored as 345, which coordTmzToHour
    // turns back into -1. The 180-degree zone appears once, as MTC+12.
    QVariantMap table;
    table.insert(QStringLiteral("MTC"), 0.0f);
    for (int n = 1; n <= 12; ++n)
        table.insert(QStringLiteral("MTC+%1").arg(n), static_cast<float>(15 * n));
    for (int n = 1; n <= 11; ++n)
        table.insert(QStringLiteral("MTC-%1").arg(n), static_cast<float>(360 - 15 * n));
    static const struct {
        const char* name;
        float longitude;
    } sites[] = {
        { "Olympus Mons", 226.0f },
        { "InSight site", 138.0f },
        { "MER-A Spirit landing site", 175.478f },
        { "MER-B Opportunity landing site", 354.474f },
        { "MSL Curiosity landing site", 137.442f },
        { "Mars Pathfinder site", 326.746f },
        { "Mars Phoenix site", 234.248f },
        { "Viking Lander1 site", 312.049f },
        { "Viking Lander2 site", 134.28f },
        { "Beagle 2 site", 90.5f },
        { "Mars 2 site", 58.0f },
        { "Mars 3 site", 202.0f },
        { "Mars 6 site", 340.58f },
        { "Mars Polar Lander site", 164.7f },
        { "Airy Crater", 0.0f },
        { "Albor Tholus", 150.4f },
        { "Apollinaris Patera", 174.4f },
        { "Argyre Planitia", 316.0f },
        { "Arsia Mons", 238.9f },
        { "Ascraeus Mons", 255.5f },
        { "Cassini Crater", 31.8f },
        { "Cydonia Mensae", 347.0f },
        { "Elysium Mons", 146.9f },
        { "Hellas Planitia", 70.0f },
        { "Huygens Crater", 55.4f },
        { "Isidis Planitia", 87.0f },
        { "Kepler Crater", 140.9f },
        { "Lomonosov Crater", 350.8f },
        { "Lowell Crater", 278.6f },
        { "Lyot Crater", 29.3f },
        { "Milankovic Crater", 213.3f },
        { "Newton Crater", 201.9f },
        { "Noctis Labyrinthus", 257.8f },
        { "Ophir Planum", 302.5f },
        { "Pavonis Mons", 246.6f },
        { "Solis Planum", 273.5f },
        { "Syrtis Major", 70.0f },
        { "Valles Marineris", 300.8f },
    };
    for (const auto& site : sites)
        table.insert(QString::fromUtf8(site.name), site.longitude);
    m_marsTimeZone = table;
}

float ZVMars::longitudeForName(const QString& name) const
{
    // An unknown name stands at longitude 0, so its zone time equals Coordinated Mars Time.
    return m_marsTimeZone.value(name, 0.0f).toFloat();
}

double ZVMars::j2000DateFromDate(Date date)
{
    // Unix days become Julian days, plus a fixed 67.184 seconds, counted from 2451545.0. Noon UTC
    // on 2000-01-01 is Unix day 10957.5 and gives 0.00077759.
    return date.secondsSince1970 / 86400.0 + 2440587.5 + 0.0007775925925925925 - 2451545.0;
}

double ZVMars::marsSolDate(Date date)
{
    return msdAt(j2000DateFromDate(date));
}

// Expects 0 to 24 hours. 23.9999 splits into 23 h, 59 min and 59.64 s, which rounds to 60 and
// yields 00:00:00 of the following day.
Date ZVMars::dateFromValue(double hours)
{
    const double s = hours * 3600.0;
    const double hour = std::floor(s / 3600.0);
    const double r = s - 3600.0 * std::floor(s / 3600.0);
    const double minute = std::floor(r / 60.0);
    const double second = std::round(r - 60.0 * minute); // halves away from zero; 60 carries over
    return Date(kReadingDay + hour * 3600.0 + minute * 60.0 + second);
}

Date ZVMars::coordinateMarsTime(Date date) const
{
    return dateFromValue(mtcAt(j2000DateFromDate(date)));
}

// Nearest 15-degree zone for an east longitude, upper bounds included: 137.442 lies in (127.5,
// 142.5] and gives 9, 187.5 gives 12, 190 gives 13 - 24 = -11. Values outside (-7.5, 367.5] match
// no band and give 0.
qint64 ZVMars::coordTmzToHour(float x)
{
    for (int i = 0; i <= 12; ++i) {
        if (15 * i - 7.5f < x && x <= 15 * i + 7.5f)
            return i;
    }
    for (int i = 13; i <= 24; ++i) {
        if (15 * i - 7.5f < x && x <= 15 * i + 7.5f)
            return i - 24;
    }
    return 0;
}

Date ZVMars::LMZTatEarthDateWithMarsTimeZone(Date date, const QString& name) const
{
    const qint64 zone = coordTmzToHour(longitudeForName(name));
    return coordinateMarsTime(date) + static_cast<float>(zone * 60 * 60);
}

Date ZVMars::LMSTatEarthDateWithMarsExactLongitude(Date date, double longitudeEast) const
{
    // Steps back 240 seconds per degree west, so 137.442 east is 53413.92 seconds behind
    // Coordinated Mars Time. Longitude 0 steps back a whole day, leaving the time of day
    // unchanged.
    return coordinateMarsTime(date) + (360.0 - longitudeEast) * 24.0 * 60.0 * (-60.0) / 360.0;
}

Date ZVMars::LTSTatEarthDateWithMarsExactLongitude(Date date, double longitudeEast) const
{
    const double eot = orbitAt(j2000DateFromDate(date)).eot;
    // Each degree of eot is worth 240 seconds. Unlike in ltstAt, the sum is not wrapped and may
    // cross into a neighbouring day.
    return LMSTatEarthDateWithMarsExactLongitude(date, longitudeEast) + eot * 24.0 * 60.0 * 60.0 / 360.0;
}

Date ZVMars::LMSTatEarthDateWithMarsTimeZone(Date date, const QString& name) const
{
    return LMSTatEarthDateWithMarsExactLongitude(date, longitudeForName(name));
}

Date ZVMars::LTSTatEarthDateWithMarsTimeZone(Date date, const QString& name) const
{
    return LTSTatEarthDateWithMarsExactLongitude(date, longitudeForName(name));
}

QList<double> ZVMars::sunrise_sunset_atLongitudeAndLatitudeForJDate(
    double longitudeWest, double latitude, double t0)
{
    const double m = rad(meanAnomalyAt(t0));
    const double distance = 1.523679
        * (1.00436 - 0.09309 * std::cos(m) - 0.004336 * std::cos(2 * m) - 0.00031 * std::cos(3 * m)
            - 0.00003 * std::cos(4 * m));
    const double radius = 696342000.0 / (distance * 149600000000.0) * 180.0 / kPi;
    // Positive while the Sun's upper limb is above the geometric horizon.
    const auto f = [&](double t) { return 90.0 - zenithAt(longitudeWest, latitude, t) + radius; };
    const double h = ltstAt(longitudeWest, t0);
    // The bracket is one day long with its middle near local noon: for h = 6 it runs from t0 -
    // 0.25 to t0 + 0.75, split at t0 + 0.25. Each half is searched separately because one crossing
    // rises and the other falls.
    const double a = t0 - h / 24.0;
    const double b = t0 + (24.0 - h) / 24.0;
    const double middle = (a + b) / 2.0;
    return { bisect(f, a, middle), bisect(f, middle, b) };
}

QList<double> ZVMars::sunrise_sunsetAtDateForLongitudeAndLatitude(
    Date date, double longitudeWest, double latitude)
{
    return sunrise_sunset_atLongitudeAndLatitudeForJDate(longitudeWest, latitude, j2000DateFromDate(date));
}

QList<Date> ZVMars::LMST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(
    Date date, double longitudeEast, double latitude) const
{
    const double west = 360.0 - longitudeEast;
    QList<Date> readings;
    for (double t : sunrise_sunsetAtDateForLongitudeAndLatitude(date, west, latitude))
        readings.append(dateFromValue(lmstAt(west, t)));
    return readings;
}

QList<Date> ZVMars::LTST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(
    Date date, double longitudeEast, double latitude) const
{
    const double west = 360.0 - longitudeEast;
    QList<Date> readings;
    for (double t : sunrise_sunsetAtDateForLongitudeAndLatitude(date, west, latitude))
        readings.append(dateFromValue(ltstAt(west, t)));
    return readings;
}

QList<Date> ZVMars::LMZT_sunrise_sunsetatEarthDateForLongitudeAndLatitude(
    Date date, double longitudeEast, double latitude) const
{
    const double west = 360.0 - longitudeEast;
    // The zone comes from the east longitude, while the search uses the west one.
    const qint64 zone = coordTmzToHour(static_cast<float>(longitudeEast));
    QList<Date> readings;
    for (double t : sunrise_sunsetAtDateForLongitudeAndLatitude(date, west, latitude))
        readings.append(dateFromValue(mtcAt(t)) + static_cast<double>(zone * 60 * 60));
    return readings;
}

// Compares times of day only, in whole seconds, so the result lies between -86399 and 86399: 01:00
// against 23:00 gives -79200, whichever days the readings carry.
float ZVMars::marsTimeIntervalForDateSinceDate(Date a, Date b)
{
    return static_cast<float>(secondsOfDay(a) - secondsOfDay(b));
}
