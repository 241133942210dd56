#pragma once

#include "platform/core/Date.h"
#include "app/core/geometry/QXBezierPath.h"

#include <QRectF>

// The day/night terminator: the night side of the Earth at an instant as a closed path on an
// equirectangular map (x from 0 at longitude -180 to the width at +180, y from 0 at latitude -90
// to the height at +90). Stateless; safe on any thread.
class QXTerminatorModel {
public:
    // Only the width and height of the bounds count; the path always starts at x = 0.
    static QXBezierPath daylightMapForForDateInBounds(platform::Date date, const QRectF& bounds);

    static double julianDateFromDate(platform::Date date);
    static double j2000DateFromDate(platform::Date date);
    static int sunEclipticPositionLambdaR(double julianDate, double& lambda, double& R);
    static double eclipticObliquity(double julianDate);
    static int sunEquatorialPositionObliqAlphaDelta(double lambda, double obliquity, double& alpha, double& delta);
    static double hourAngleLambdaGst(double longitude, double alpha, double gst);
    static double latitudeR(double hourAngle, double delta);
};
