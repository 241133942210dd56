/*
 * Computes sunrise and sunset by placing the Sun at about local noon and stepping half the day's
 * arc to either side of its transit. The helper turns the date into a day number, gets right
 * ascension, declination and distance through sunRADecAtDayRADeclR, which calls
 * sunposAtDayLongitudeR, and then solves for the hour angle at the requested altitude. The
 * position is computed once and serves both events.
 */
#include "app/core/astronomy/QXSunsetSunriseModel.h"

#include "app/core/astronomy/Degrees.h"

#include <cmath>

namespace {
using namespace astronomy;

double atan2d(double y, double x) { return kDegrees * std::atan2(y, x); }
double acosd(double x) { return kDegrees * std::acos(x); }
} // namespace

QXSunsetSunriseModel::RiseSet QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(
    qint32 year, qint32 month, qint32 day, double longitude, double latitude)
{
    return sunRiseSetHelperForYearMonthDayLongitudeLatitudeAltitudeUpperLimb(year, month, day, longitude, latitude,
                                                                             -35.0 / 60.0, 1);
}

QXSunsetSunriseModel::RiseSet QXSunsetSunriseModel::sunRiseSetHelperForYearMonthDayLongitudeLatitudeAltitudeUpperLimb(
    qint32 year, qint32 month, qint32 day, double longitude, double latitude, double altitude, qint32 upperLimb)
{
    // Integer divisions truncate toward zero, as the day count expects.
    const qint32 days = 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day - 730530;
    // The day number of local mean noon: longitude 90 east gives a quarter day earlier.
    const double d = days + 0.5 - longitude / 360.0;
    const double sidereal = revolution(GMST0(d) + 180.0 + longitude);

    double ra = 0, decl = 0, r = 0;
    sunRADecAtDayRADeclR(d, ra, decl, r);
    // rev180 takes the short way round, which keeps the transit within 12 hours of 12h UT. Far
    // from Greenwich an event can fall outside the day: a transit at 2h with t = 6 gives a rise of
    // -4.
    const double tsouth = 12.0 - rev180(sidereal - ra) / 15.0;
    // Lowers the target by the Sun's apparent radius, so the event is timed for its upper edge
    // rather than its centre.
    if (upperLimb != 0)
        altitude -= 0.2666 / r;

    RiseSet result;
    // Cosine of the hour angle at which the Sun reaches the altitude. Beyond 1 or -1 no such angle
    // exists; 0 gives 90 degrees, or t = 6 hours.
    const double cost = (sind(altitude) - sind(latitude) * sind(decl)) / (cosd(latitude) * cosd(decl));
    double t;
    if (cost >= 1.0) {
        result.alwaysDown = true;
        result.code = -1;
        t = 0.0;
    } else if (cost <= -1.0) {
        result.alwaysUp = true;
        result.code = 1;
        t = 12.0;
    } else {
        t = acosd(cost) / 15.0;
        result.code = 0;
    }
    result.rise = tsouth - t;
    result.set = tsouth + t;
    return result;
}

double QXSunsetSunriseModel::revolution(double x) { return x - 360.0 * std::floor(x * 0.002777777777777778); }

// Folds into -180..180, so 350 becomes -10.
double QXSunsetSunriseModel::rev180(double x) { return x - 360.0 * std::floor(x * 0.002777777777777778 + 0.5); }

double QXSunsetSunriseModel::GMST0(double d) { return revolution(818.9874 + 0.985647352 * d); }

void QXSunsetSunriseModel::sunposAtDayLongitudeR(double d, double& longitude, double& r)
{
    const double M = revolution(356.0470 + 0.9856002585 * d);
    const double w = 282.9404 + 4.70935e-5 * d;
    const double e = 0.016709 - 1.151e-9 * d;
    // A single correction step replaces iteration, which the orbit's small eccentricity allows.
    const double E = M + e * kDegrees * sind(M) * (1.0 + e * cosd(M));
    const double x = cosd(E) - e;
    const double y = std::sqrt(1.0 - e * e) * sind(E);
    r = std::sqrt(x * x + y * y);
    const double v = atan2d(y, x);
    longitude = v + w;
    if (longitude >= 360.0)
        longitude -= 360.0;
}

void QXSunsetSunriseModel::sunRADecAtDayRADeclR(double d, double& RA, double& decl, double& r)
{
    double lon = 0;
    sunposAtDayLongitudeR(d, lon, r);
    const double x = r * cosd(lon);
    double y = r * sind(lon);
    const double obliquity = 23.4393 - 3.563e-7 * d;
    // z needs the unrotated y, so it must be computed before the next statement overwrites y.
    const double z = y * sind(obliquity);
    y = y * cosd(obliquity);
    RA = atan2d(y, x);
    decl = atan2d(z, std::sqrt(x * x + y * y));
}
