/*
 * Builds a clock's zone, calendars and formatters once from its record, then answers status
 * questions for given instants. The zone is settled first because each calendar and formatter is
 * set to it. Status queries read the record again from the world-clock model, so edits to hours,
 * days off or holidays show without a rebuild, whereas a changed zone needs setBundleIdentifier
 * again. Days off and half hours follow the clock's own calendar, while holidays follow the day of
 * the shared engine.
 */
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"

#include "app/core/support/WorldClockRecord.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"

// Until setBundleIdentifier is called, the calendars and formatters have not been put on
// m_unitClockTimeZone.
ZVClockUnitClockTimeZoneObject::ZVClockUnitClockTimeZoneObject()
    : m_unitClockTimeZone(platform::TimeZone::system())
    , m_unitClockCalendar(platform::Calendar::current())
    , m_unitClockCalendarGregorian(platform::Calendar::gregorian())
{
}

void ZVClockUnitClockTimeZoneObject::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    // A view without a clock (the settings preview) shows the fallback Paris record: its time is
    // Paris's, as its name says, not the time of the zone the computer is in.
    const QVariantMap fields = modelData();

    const QString zoneName = WorldClockRecord::stringValue(fields, WorldClockRecord::timeZoneKey);
    std::optional<platform::TimeZone> zone;
    if (!zoneName.isEmpty())
        zone = QXDateCalendarTimeZone::timezoneWithName(zoneName);
    // An empty name and a name the lookup does not know end the same way, on the system zone.
    m_unitClockTimeZone = zone.value_or(platform::TimeZone::system());
    m_unitClockMarsTimeZone = QString();
    // On Mars the record's zone name is no zone for the calendars, so whatever the lookup gave is
    // replaced by UTC and the name is kept as text.
    if (WorldClockRecord::boolValue(fields, WorldClockRecord::isOnMarsKey)) {
        m_unitClockTimeZone = QXDateCalendarTimeZone::timezoneWithName(QStringLiteral("UTC"))
                                  .value_or(platform::TimeZone::utc());
        m_unitClockMarsTimeZone = zoneName;
    }

    m_unitClockCalendar = platform::Calendar::current();
    m_unitClockCalendar.setTimeZone(m_unitClockTimeZone);
    // Fresh formatters drop any locale or format that users set through the non-const accessors.
    // Assigning in place keeps references already handed out valid.
    m_unitClockDateFormatter = platform::DateFormatter();
    m_unitClockDateFormatter.setTimeZone(m_unitClockTimeZone);
    m_unitClockUSPosixFormatter = platform::DateFormatter();
    m_unitClockUSPosixFormatter.setTimeZone(m_unitClockTimeZone);
    m_unitClockUSPosixFormatterPlus = platform::DateFormatter();
    m_unitClockUSPosixFormatterPlus.setTimeZone(m_unitClockTimeZone);
    m_unitClockUSPosixFormatterPlus.setCalendar(platform::Calendar::gregorian());
    m_unitClockUSPosixFormatterPlus.setLocale(QString::fromLatin1(usPosixPlusLocale));
    m_unitClockCalendarGregorian = platform::Calendar::gregorian();
    m_unitClockCalendarGregorian.setTimeZone(m_unitClockTimeZone);
}

QVariantMap ZVClockUnitClockTimeZoneObject::modelData() const
{
    const ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    // The test is for null, not empty: an empty but non-null id is looked up in the model like any
    // other.
    if (m_bundleIdentifier.isNull())
        return model.dummyWorldClock();
    return model.recordForBundleIdentifier(m_bundleIdentifier).value_or(QVariantMap());
}

LedStatus::Value ZVClockUnitClockTimeZoneObject::ledColorForDate(double secondsSince1970) const
{
    const platform::Date date(secondsSince1970);
    // A day off decides the result alone, so the table and the holidays are not read.
    if (isDayOff(date))
        return LedStatus::DoNotDisturb;
    const QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
    const QString key = QXDateCalendarTimeZone::workingHoursKeyForComponents(
        engine.timeComponentsForDateForCalendar(date, m_unitClockCalendar));
    // For a known clock with an empty table, no defaults are filled in: the lookup below finds no
    // entry and gives 0, which is BusinessHours.
    QVariantMap hours = WorldClockRecord::dictionaryValue(modelData(), WorldClockRecord::workingHoursKey);
    // The fallback record has no table of its own: it lights up as a new clock of Paris would.
    if (hours.isEmpty() && m_bundleIdentifier.isNull()) {
        // Built once, since this runs for each status query of the fallback record.
        static const QVariantMap defaults = ZVUCPreferences::defaultBusinessHours(std::nullopt);
        hours = defaults;
    }
    qint64 status = WorldClockRecord::integerValue(hours.value(key));
    // The holiday lookup is skipped when the status is already DoNotDisturb, as it could not
    // change the result.
    if (status != LedStatus::DoNotDisturb && isHoliday(secondsSince1970))
        status = LedStatus::DoNotDisturb;
    return LedStatus::fromInteger(status);
}

bool ZVClockUnitClockTimeZoneObject::isDayOff(platform::Date date) const
{
    // The fallback record has no id to ask the model about, so its days-off string is parsed
    // directly.
    const std::optional<QList<qint64>> daysOff = m_bundleIdentifier.isNull()
        ? ZVWorldClocksModel::daysOffFromString(
            WorldClockRecord::stringValue(modelData(), WorldClockRecord::weeklyDaysOffKey))
        : ZVWorldClocksModel::sharedInstance().daysOffperWorldClockForBundleIdentifier(m_bundleIdentifier);
    if (!daysOff || daysOff->isEmpty())
        return false;
    // The clock's zone decides the weekday: Friday 23:00 UTC is already Saturday 08:00 for a clock
    // nine hours ahead, so a Saturday off applies.
    const qint64 weekday
        = QXDateCalendarTimeZone::sharedInstance().weekDayForDateForCalendar(date, m_unitClockCalendar);
    return daysOff->contains(weekday);
}

bool ZVClockUnitClockTimeZoneObject::isHoliday(double secondsSince1970) const
{
    const QVariantMap holidays
        = WorldClockRecord::dictionaryValue(modelData(), WorldClockRecord::customHolidaysKey);
    if (holidays.isEmpty())
        return false;
    // Rounding goes through the shared engine and not m_unitClockCalendar, so the holiday may
    // begin or end at another hour than the clock's own midnight. If no day results, the instant
    // is not a holiday.
    const std::optional<platform::Date> day
        = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(secondsSince1970));
    return day && ZVWorldClocksModel::sharedInstance().holidayKeyForDay(holidays, *day);
}
