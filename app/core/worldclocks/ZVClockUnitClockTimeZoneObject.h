#pragma once

#include "platform/time/Calendar.h"
#include "platform/core/Date.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/TimeZone.h"
#include "app/core/worldclocks/LedStatus.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// What the views of one world clock need to compute its local time without rebuilding anything per
// tick (its zone, calendars and formatters on that zone, the Mars zone of a clock on Mars), and the
// working-hours status of the clock at an instant. Made by the world-clock model at each load and
// replaced, never updated, at the next. Main thread only.
class ZVClockUnitClockTimeZoneObject {
public:
    static constexpr const char* usPosixPlusLocale = "en_US";

    ZVClockUnitClockTimeZoneObject();
    ZVClockUnitClockTimeZoneObject(const ZVClockUnitClockTimeZoneObject&) = delete;
    ZVClockUnitClockTimeZoneObject& operator=(const ZVClockUnitClockTimeZoneObject&) = delete;

    // Stores the clock id (null: none) and builds every other property from its record.
    void setBundleIdentifier(const QString& identifier);
    QString bundleIdentifier() const { return m_bundleIdentifier; }

    // The clock's zone (UTC for a clock on Mars; the system zone when its name is unknown).
    const platform::TimeZone& unitClockTimeZone() const { return m_unitClockTimeZone; }
    const platform::Calendar& unitClockCalendar() const { return m_unitClockCalendar; }
    const platform::Calendar& unitClockCalendarGregorian() const { return m_unitClockCalendarGregorian; }
    // Formatters on the clock's zone; their users set locale and format as they need.
    platform::DateFormatter& unitClockDateFormatter() { return m_unitClockDateFormatter; }
    platform::DateFormatter& unitClockUSPosixFormatter() { return m_unitClockUSPosixFormatter; }
    // On the clock's zone with a Gregorian calendar and the locale "en_US".
    platform::DateFormatter& unitClockUSPosixFormatterPlus() { return m_unitClockUSPosixFormatterPlus; }
    // The Mars zone or site of a clock on Mars; null otherwise.
    QString unitClockMarsTimeZone() const { return m_unitClockMarsTimeZone; }

    // The clock's record, read live from the world-clock model: the fallback record for a null id,
    // an empty record for an id the model does not know.
    QVariantMap modelData() const;

    // Working-hours status: 2 on a day off of the clock's own zone; otherwise the status of the
    // half hour in the clock's table (0 when the table has no entry), raised to 2 on a holiday of
    // the reference zone's day.
    LedStatus::Value ledColorForDate(double secondsSince1970) const;
    // Whether the weekday of the date in the clock's own calendar is one of its days off.
    bool isDayOff(platform::Date date) const;
    // Whether the reference-zone day that contains the instant is one of the clock's holidays.
    bool isHoliday(double secondsSince1970) const;

private:
    QString m_bundleIdentifier;
    platform::TimeZone m_unitClockTimeZone;
    platform::Calendar m_unitClockCalendar;
    platform::Calendar m_unitClockCalendarGregorian;
    platform::DateFormatter m_unitClockDateFormatter;
    platform::DateFormatter m_unitClockUSPosixFormatter;
    platform::DateFormatter m_unitClockUSPosixFormatterPlus;
    QString m_unitClockMarsTimeZone;
};
