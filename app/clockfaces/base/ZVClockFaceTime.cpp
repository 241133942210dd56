/*
 * Converts an Earth date to the one a Mars clock draws, and a drawn date to the spoken text, both
 * by the same option bits.
 */
#include "app/clockfaces/base/ZVClockFaceTime.h"

#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/time/ZVMars.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"

using namespace ZVClockFaceOptions;

namespace ZVClockFaceTime {

platform::Date marsDateForEarthDate(const platform::Date& earth, quint32 option, const QVariantMap& record)
{
    const ZVMars& mars = ZVMars::sharedInstance();
    // Wrapped in a lambda so that only the two solar-time branches look the longitude up; a record
    // without one gives 0.
    const auto longitude
        = [&record] { return record.value(QString::fromLatin1(WorldClockRecord::longitudeKey)).toFloat(); };
    // Tested before true solar time, so mean time is used if both bits are set.
    if (option & ZVTimeFormatOptions::MarsLocalMeanSolarTime)
        return mars.LMSTatEarthDateWithMarsExactLongitude(earth, longitude());
    if (option & ZVTimeFormatOptions::MarsLocalTrueSolarTime)
        return mars.LTSTatEarthDateWithMarsExactLongitude(earth, longitude());
    return mars.LMZTatEarthDateWithMarsTimeZone(
        earth, WorldClockRecord::stringValue(record, WorldClockRecord::timeZoneKey));
}

QString faceDescription(
    const ZVClockUnitClockTimeZoneObject* object, quint32 option, double date, const platform::Date& shown)
{
    if (!object)
        return QString();
    // The formatter works out the sol from the Earth date, so passing the Mars-adjusted one would
    // convert it twice.
    return QXDateTimeFormatter::sharedInstance().stringLabelTimeForForCalendarWithOptions(
        (option & ZVTimeFormatOptions::MarsSolDate) ? platform::Date(date) : shown,
        object->unitClockCalendar(), option);
}

} // namespace ZVClockFaceTime
