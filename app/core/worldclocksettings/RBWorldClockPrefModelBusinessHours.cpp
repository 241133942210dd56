/*
 * Copies the edited clock's working hours out of its record and writes edits back; loading uses
 * the same setter, so it also stores the table again.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelBusinessHours.h"

#include "app/core/support/WorldClockRecord.h"

void RBWorldClockPrefModelBusinessHours::loadPreferencesForEditedWorldClock()
{
    setBusinessHours(WorldClockRecord::dictionaryValue(modelData(), WorldClockRecord::workingHoursKey));
}

void RBWorldClockPrefModelBusinessHours::setBusinessHours(const QVariantMap& value)
{
    if (m_businessHours != value) {
        m_businessHours = value;
        emit businessHoursChanged();
    }
    storeInModelDataAndSave(value, WorldClockRecord::workingHoursKey);
}
