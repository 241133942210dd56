#pragma once

#include "platform/core/Date.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// Time on Mars: the Mars Sol Date, Coordinated Mars Time, the zone time of a Mars time zone or
// named site, local mean and true solar time at a longitude, and Mars sunrise and sunset, after
// the Mars24 sunclock algorithm with its original constants.
//
// A Mars clock reading is a date whose hour, minute and second in UTC are the Mars time; it lies
// on 2 January 1970 (shifts move it a day either way). Only its time of day has meaning, so two
// readings are compared with marsTimeIntervalForDateSinceDate(), never by their difference.
class ZVMars {
public:
    static ZVMars& sharedInstance();

    // Site or zone name -> east longitude in degrees (stored as float, as the table is single precision).
    const QVariantMap& marsTimeZone() const { return m_marsTimeZone; }
    void setMarsTimeZone(const QVariantMap& table) { m_marsTimeZone = table; }

    // Days since J2000.0 in Terrestrial Time (a fixed 67.184 s over UTC).
    static double j2000DateFromDate(platform::Date date);
    static double marsSolDate(platform::Date date);

    platform::Date coordinateMarsTime(platform::Date date) const;
    // The zone of an east longitude, -11 to 12.
    static qint64 coordTmzToHour(float longitudeEast);
    // The reading at `hours` hours into the day.
    static platform::Date dateFromValue(double hours);

    platform::Date LMZTatEarthDateWithMarsTimeZone(platform::Date date, const QString& name) const;
    platform::Date LMSTatEarthDateWithMarsTimeZone(platform::Date date, const QString& name) const;
    platform::Date LTSTatEarthDateWithMarsTimeZone(platform::Date date, const QString& name) const;
    platform::Date LMSTatEarthDateWithMarsExactLongitude(platform::Date date, double longitudeEast) const;
    platform::Date LTSTatEarthDateWithMarsExactLongitude(platform::Date date, double longitudeEast) const;

    // Sunrise and sunset around the instant, as days since J2000.0; longitude positive west.
    static QList<double> sunrise_sunset_atLongitudeAndLatitudeForJDate(
        double longitudeWest, double latitude, double j2000);
    static QList<double> sunrise_sunsetAtDateForLongitudeAndLatitude(
        platform::Date date, double longitudeWest, double latitude);
    // [sunrise reading, sunset reading]; longitude positive east.
    QList<platform::Date> LMST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(
        platform::Date date, double longitudeEast, double latitude) const;
    QList<platform::Date> LTST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(
        platform::Date date, double longitudeEast, double latitude) const;
    QList<platform::Date> LMZT_sunrise_sunsetatEarthDateForLongitudeAndLatitude(
        platform::Date date, double longitudeEast, double latitude) const;

    // Seconds of the day of reading a minus those of reading b.
    static float marsTimeIntervalForDateSinceDate(platform::Date a, platform::Date b);

private:
    ZVMars();
    void populateTimeZone();
    float longitudeForName(const QString& name) const;

    QVariantMap m_marsTimeZone;
};
