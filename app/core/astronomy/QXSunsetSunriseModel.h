#pragma once

#include <QtGlobal>

// Sunrise and sunset for one date and place, from a compact low-precision solar model. Angles are
// in degrees (longitude positive east, latitude positive north); times are hours of Universal
// Time from 0h UT of the date, not brought into 0..24. Stateless.
class QXSunsetSunriseModel {
public:
    struct RiseSet {
        int code = 0; // 0 normal day, +1 sun above the horizon all day, -1 below it all day
        double rise = 0.0;
        double set = 0.0;
        bool alwaysUp = false;
        bool alwaysDown = false;
    };

    // Rise and set of the upper limb at the refracted horizon (-35 arc minutes).
    static RiseSet sunRiseSetForYearMonthDayLongitudeLatitude(qint32 year, qint32 month, qint32 day, double longitude,
                                                              double latitude);
    static RiseSet sunRiseSetHelperForYearMonthDayLongitudeLatitudeAltitudeUpperLimb(qint32 year, qint32 month,
                                                                                     qint32 day, double longitude,
                                                                                     double latitude, double altitude,
                                                                                     qint32 upperLimb);
    static double revolution(double x);
    static double rev180(double x);
    static double GMST0(double d);
    // The sun's true ecliptic longitude (degrees) and distance (astronomical units) at day number d.
    static void sunposAtDayLongitudeR(double d, double& longitude, double& r);
    static void sunRADecAtDayRADeclR(double d, double& RA, double& decl, double& r);
};
