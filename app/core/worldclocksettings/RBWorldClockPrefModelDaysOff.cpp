/*
 * Loads the edited clock's weekly days off and holidays through the setters that edits use, so a
 * load also writes both back.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"

#include "app/core/support/WorldClockRecord.h"

void RBWorldClockPrefModelDaysOff::loadPreferencesForEditedWorldClock()
{
    // One copy serves both reads, so the save in the first setter cannot alter the holidays read
    // next.
    const QVariantMap record = modelData();
    setWeeklyDaysOff(WorldClockRecord::stringValue(record, WorldClockRecord::weeklyDaysOffKey));
    setCustomHolidays(WorldClockRecord::dictionaryValue(record, WorldClockRecord::customHolidaysKey));
}

void RBWorldClockPrefModelDaysOff::setWeeklyDaysOff(const QString& value)
{
    if (m_weeklyDaysOff != value || m_weeklyDaysOff.isNull() != value.isNull()) {
        m_weeklyDaysOff = value;
        emit weeklyDaysOffChanged();
    }
    // A QVariant made from a null QString is still valid, so removal needs an explicitly invalid
    // one.
    storeInModelDataAndSave(
        value.isNull() ? QVariant() : QVariant(value), WorldClockRecord::weeklyDaysOffKey);
}

void RBWorldClockPrefModelDaysOff::setCustomHolidays(const QVariantMap& value)
{
    if (m_customHolidays != value) {
        m_customHolidays = value;
        emit customHolidaysChanged();
    }
    storeInModelDataAndSave(value, WorldClockRecord::customHolidaysKey);
}
