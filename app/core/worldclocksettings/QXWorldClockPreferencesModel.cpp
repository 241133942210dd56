/*
 * Points the six tab models at one edited clock and remembers the tab shown last. A newly chosen
 * clock is passed to ZVWorldClocksModel first, since its modelData() supplies the record, and then
 * each tab model reloads. This object keeps its own copy of the id, so the choice must be made
 * here for the two to agree.
 */
#include "app/core/worldclocksettings/QXWorldClockPreferencesModel.h"

#include "app/core/cities/ZVLocalizedCities.h"
#include "app/core/support/ZVMainThread.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelBusinessHours.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelMars.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelTimeFormat.h"

namespace {

QXWorldClockPreferencesModel*& instancePointer()
{
    static QXWorldClockPreferencesModel* instance = nullptr; // the shared one; tests may rebuild it
    return instance;
}

} // namespace

QXWorldClockPreferencesModel& QXWorldClockPreferencesModel::sharedInstance()
{
    ZV_ASSERT_MAIN_THREAD();
    QXWorldClockPreferencesModel*& instance = instancePointer();
    if (!instance)
        instance = new QXWorldClockPreferencesModel();
    return *instance;
}

void QXWorldClockPreferencesModel::resetSharedInstanceForTesting()
{
    ZV_ASSERT_MAIN_THREAD();
    delete instancePointer();
    instancePointer() = nullptr;
}

QXWorldClockPreferencesModel::QXWorldClockPreferencesModel()
    : m_generalModel(RBPrefModelGeneric::create<RBWorldClockPrefModelGeneral>(this))
    , m_businessHoursModel(RBPrefModelGeneric::create<RBWorldClockPrefModelBusinessHours>(this))
    , m_daysOffModel(RBPrefModelGeneric::create<RBWorldClockPrefModelDaysOff>(this))
    , m_timeFormatModel(RBPrefModelGeneric::create<RBWorldClockPrefModelTimeFormat>(this))
    , m_notesModel(RBPrefModelGeneric::create<RBWorldClockPrefModelNotes>(this))
    , m_marsModel(RBPrefModelGeneric::create<RBWorldClockPrefModelMars>(this))
{
    // Needs m_generalModel, which the initializer list has created by now. The member is set
    // directly, so that reading the stored tab neither emits the signal nor writes it back.
    m_lastOpenTab = m_generalModel->integerForKey(QString::fromLatin1(lastOpenTabKey));
}

QXWorldClockPreferencesModel::~QXWorldClockPreferencesModel() = default;

// The tab is written even when it has not changed. A directly connected slot runs before the write
// and must take the new value from lastOpenTab(), not from the store.
void QXWorldClockPreferencesModel::setLastOpenTab(qint64 tab)
{
    if (m_lastOpenTab != tab) {
        m_lastOpenTab = tab;
        emit lastOpenTabChanged();
    }
    m_generalModel->updateIntegerForkey(tab, QString::fromLatin1(lastOpenTabKey));
}

void QXWorldClockPreferencesModel::setBundleIdentifier(const QString& identifier)
{
    if (m_bundleIdentifier != identifier || m_bundleIdentifier.isNull() != identifier.isNull()) {
        m_bundleIdentifier = identifier;
        emit bundleIdentifierChanged();
    }
    // Must come before the reloads, which would otherwise read the record of the clock edited
    // before. They run for an unchanged id too, so choosing the same clock again refreshes the
    // tabs.
    ZVWorldClocksModel::sharedInstance().setBundleIdentifier(identifier);
    m_generalModel->loadPreferencesForEditedWorldClock();
    m_businessHoursModel->loadPreferencesForEditedWorldClock();
    m_daysOffModel->loadPreferencesForEditedWorldClock();
    m_timeFormatModel->loadPreferencesForEditedWorldClock();
    m_notesModel->loadPreferencesForEditedWorldClock();
    m_marsModel->loadPreferencesForEditedWorldClock();
}

QString QXWorldClockPreferencesModel::cityTitle() const
{
    // With no edited clock this is the fallback record, so the title is then that of Paris.
    const QVariantMap record = ZVWorldClocksModel::sharedInstance().modelData();
    const QVariant ref = record.value(QString::fromLatin1(WorldClockRecord::refKey));
    if (ref.isValid()) {
        const QString localized = ZVLocalizedCities::sharedObject().cityForRef(ref);
        if (!localized.isEmpty())
            return localized;
    }
    return WorldClockRecord::stringValue(record, WorldClockRecord::cityKey);
}
