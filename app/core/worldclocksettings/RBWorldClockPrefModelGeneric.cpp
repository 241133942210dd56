/*
 * Gives the tab models their way to the edited clock's record, which lives in the shared
 * ZVWorldClocksModel. No copy is kept here, so each query reads the record as it stands, and a
 * write changes the record before it asks the model to save.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"

QVariantMap RBWorldClockPrefModelGeneric::modelData() const
{
    return ZVWorldClocksModel::sharedInstance().modelData();
}

bool RBWorldClockPrefModelGeneric::isWorldClockOnMars() const
{
    return WorldClockRecord::boolValue(modelData(), WorldClockRecord::isOnMarsKey);
}

bool RBWorldClockPrefModelGeneric::isWorldClockDynamic() const
{
    return WorldClockRecord::boolValue(modelData(), WorldClockRecord::isTimeZoneDynamicKey);
}

void RBWorldClockPrefModelGeneric::storeInModelDataAndSave(const QVariant& value, const char* key)
{
    ZVWorldClocksModel::sharedInstance().setModelDataValueForKey(value, QString::fromLatin1(key));
    saveWorldClocks();
}

void RBWorldClockPrefModelGeneric::saveWorldClocks()
{
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModelFromPreferences();
}

void RBWorldClockPrefModelGeneric::storeOwnedBitsOfCustomTimeFormat(quint32 word, quint32 mask)
{
    // Read again at save time, because another tab may have changed its own bits since this one
    // loaded.
    const auto current = static_cast<quint32>(
        WorldClockRecord::integerValue(modelData(), WorldClockRecord::customTimeFormatKey));
    // With current 0x40010, word 0x80000 and mask 0x1C0000, the old value keeps 0x10 and the
    // result is 0x80010.
    const quint32 merged = (current & ~mask) | (word & mask);
    if (merged == current)
        return;
    storeInModelDataAndSave(QVariant::fromValue<qlonglong>(merged), WorldClockRecord::customTimeFormatKey);
}
