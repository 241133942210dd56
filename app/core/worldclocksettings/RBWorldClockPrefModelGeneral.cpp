/*
 * Copies three fields of the edited clock's record into properties and writes each one back as
 * soon as it is set. Loading goes through the same setters, so it also stores and saves every
 * value it reads. The two flags share setUniqueFlag, which puts a uniqueness pass between the
 * store and the save, while the name takes the base class's plain store and save.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"

#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"

void RBWorldClockPrefModelGeneral::loadPreferencesForEditedWorldClock()
{
    // A copy taken once: the saves set off by the first setters cannot change what the later lines
    // read.
    const QVariantMap record = modelData();
    setIsShowDaysOff(WorldClockRecord::integerValue(record, WorldClockRecord::showDaysOffKey));
    setIsCityInMenubar(WorldClockRecord::integerValue(record, WorldClockRecord::showInMenuBarKey));
    setCityAliasName(WorldClockRecord::stringValue(record, WorldClockRecord::cityAliasKey));
}

void RBWorldClockPrefModelGeneral::setIsShowDaysOff(qint64 value)
{
    setUniqueFlag(m_isShowDaysOff, value, WorldClockRecord::showDaysOffKey,
        &RBWorldClockPrefModelGeneral::isShowDaysOffChanged);
}

void RBWorldClockPrefModelGeneral::setIsCityInMenubar(qint64 value)
{
    setUniqueFlag(m_isCityInMenubar, value, WorldClockRecord::showInMenuBarKey,
        &RBWorldClockPrefModelGeneral::isCityInMenubarChanged);
}

void RBWorldClockPrefModelGeneral::setCityAliasName(const QString& value)
{
    const QString alias = value.isNull() ? QString("") : value;
    // Qt compares a null string equal to an empty one, so the null test makes the first call
    // announce even an empty name. After that the field is never null.
    const bool changed = alias != m_cityAliasName || m_cityAliasName.isNull();
    m_cityAliasName = alias;
    if (changed)
        emit cityAliasNameChanged();
    storeInModelDataAndSave(alias, WorldClockRecord::cityAliasKey);
}

void RBWorldClockPrefModelGeneral::setUniqueFlag(
    qint64& field, qint64 value, const char* key, void (RBWorldClockPrefModelGeneral::*changed)())
{
    const bool differs = field != value;
    field = value;
    if (differs)
        emit(this->*changed)();
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    model.setModelDataValueForKey(QVariant::fromValue<qlonglong>(value), QString::fromLatin1(key));
    // Runs after the store, so it sees the new value, and before the save, so flags cleared on
    // other clocks are saved with it.
    model.checkUnicityOfSettingName(QString::fromLatin1(key));
    saveWorldClocks();
}
