/*
 * Traces the line between day and night across a flat world map and closes it around the pole in
 * darkness, so the path encloses the night side. The date gives the Sun's ecliptic longitude and
 * the obliquity, these give right ascension and declination, and sidereal time then turns each map
 * longitude into an hour angle and a terminator latitude.
 */
#include "app/core/astronomy/QXTerminatorModel.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / kPi; }
} // namespace

double QXTerminatorModel::julianDateFromDate(platform::Date date)
{
    return date.timeIntervalSince1970() / 86400.0 + 2440587.5;
}

double QXTerminatorModel::j2000DateFromDate(platform::Date date) { return julianDateFromDate(date) - 2451545.0; }

int QXTerminatorModel::sunEclipticPositionLambdaR(double julianDate, double& lambda, double& R)
{
    const double n = julianDate - 2451545.0;
    // fmod keeps the sign of its input, so L and g are negative for dates sufficiently far before
    // 2000. The sines and cosines do not mind, but lambda inherits the sign.
    const double L = std::fmod(280.46 + 0.9856474 * n, 360.0);
    const double g = std::fmod(357.528 + 0.9856003 * n, 360.0);
    lambda = L + 1.915 * std::sin(radians(g)) + 0.02 * std::sin(radians(2 * g));
    R = 1.00014 - 0.01671 * std::cos(radians(g)) - 0.0014 * std::cos(radians(2 * g));
    return 0;
}

double QXTerminatorModel::eclipticObliquity(double julianDate)
{
    const double n = julianDate - 2451545.0;
    const double T = n / 36525.0;
    // The coefficients are in arc seconds, hence the divisions by 3600. The nested form evaluates
    // the polynomial in T without separate powers.
    return 23.43929111
        - T * (46.836769 / 3600.0 - T * (0.0001831 / 3600.0 + T * (0.0020034 / 3600.0 - T * (0.576e-6 / 3600.0 - T * 4.34e-8 / 3600.0))));
}

int QXTerminatorModel::sunEquatorialPositionObliqAlphaDelta(double lambda, double obliquity, double& alpha, double& delta)
{
    alpha = degrees(std::atan(std::cos(radians(obliquity)) * std::tan(radians(lambda))));
    delta = degrees(std::asin(std::sin(radians(obliquity)) * std::sin(radians(lambda))));
    // atan only returns -90..90, so alpha is moved into the quadrant of lambda. With lambda = 200
    // and an obliquity of 23.44, atan gives about 18.5; the quadrants are 180 and 0, so alpha
    // becomes 198.5.
    const double lambdaQuadrant = std::floor(lambda / 90.0) * 90.0;
    const double alphaQuadrant = std::floor(alpha / 90.0) * 90.0;
    alpha = alpha + (lambdaQuadrant - alphaQuadrant);
    return 0;
}

double QXTerminatorModel::hourAngleLambdaGst(double longitude, double alpha, double gst)
{
    // gst is in hours, while longitude and alpha are in degrees. The result is not reduced to one
    // turn because latitudeR only takes its cosine.
    return (gst + longitude / 15.0) * 15.0 - alpha;
}

double QXTerminatorModel::latitudeR(double hourAngle, double delta)
{
    // As delta nears zero the quotient grows and the latitude approaches 90 or -90, so the
    // terminator runs almost along meridians.
    return degrees(std::atan(-std::cos(radians(hourAngle)) / std::tan(radians(delta))));
}

QXBezierPath QXTerminatorModel::daylightMapForForDateInBounds(platform::Date date, const QRectF& bounds)
{
    const double width = bounds.width(), height = bounds.height();
    const double jd = julianDateFromDate(date);
    const double n = jd - 2451545.0;
    const double gst = std::fmod(18.697374558 + 24.06570982441908 * n, 24.0);
    double lambda = 0, R = 0;
    sunEclipticPositionLambdaR(jd, lambda, R);
    const double obliquity = eclipticObliquity(jd);
    double alpha = 0, delta = 0;
    sunEquatorialPositionObliqAlphaDelta(lambda, obliquity, alpha, delta);

    QXBezierPath path;
    double firstY = 0, lastY = 0, lastX = 0;
    // Both ends are included, giving 361 points that reach the left and right edges of the map.
    for (int longitude = -180; longitude <= 180; ++longitude) {
        const double ha = hourAngleLambdaGst(longitude, alpha, gst);
        const double lat = latitudeR(ha, delta);
        // y grows with latitude: -90 maps to 0 and 90 to the full height. Only the size of bounds
        // is used, so the path starts from x = 0 wherever bounds lies.
        const QPointF point(width * (longitude + 180) / 360.0, height * (lat + 90.0) / 180.0);
        if (longitude == -180) {
            path.moveToPoint(point);
            firstY = point.y();
        } else {
            path.lineToPoint(point);
        }
        lastX = point.x();
        lastY = point.y();
    }

    // Before 2000 the longitude comes out negative (fmod keeps the sign), so reduce it into 0..360
    // before deciding which pole is in night.
    double reduced = std::fmod(lambda, 360.0);
    if (reduced < 0)
        reduced += 360.0;
    // From 180 to 360 degrees the Sun is south of the equator, which leaves the north pole dark,
    // so the outline closes along y = height.
    const bool northInNight = reduced >= 180.0;
    const double closingY = northInNight ? height : 0.0;
    // Longitudes -180 and 180 are the same meridian, so firstY and lastY agree apart from
    // rounding.
    const double returnY = northInNight ? firstY : lastY;
    path.lineToPoint(QPointF(lastX, closingY));
    path.lineToPoint(QPointF(0, closingY));
    path.lineToPoint(QPointF(0, returnY));
    path.closePath();
    return path;
}
