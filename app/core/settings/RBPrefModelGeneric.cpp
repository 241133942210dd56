/*
 * Gives settings models their link to the shared settings store: reads pass straight through, and
 * writes pass only while the model is not loading. initModel loads the values first and then
 * subscribes to the notice of external changes. Each such notice queues another loadPreferences,
 * so the properties follow the store. The loading flag and the external update flag are the state
 * that setters and subclasses consult meanwhile.
 */
#include "app/core/settings/RBPrefModelGeneric.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVMainThread.h"
#include "app/core/support/ZVNotices.h"

#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

RBPrefModelGeneric::RBPrefModelGeneric(QObject* parent)
    : QObject(parent)
{
    ZV_ASSERT_MAIN_THREAD();
}

RBPrefModelGeneric::~RBPrefModelGeneric()
{
    // The observer registered in initModel captures this, so it must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void RBPrefModelGeneric::initModel()
{
    if (m_initialised)
        return;
    // Set before loading, so that a nested initModel call made from a load returns at once.
    m_initialised = true;
    reloadPreferences();
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::preferencesClockDidUpdateExternally),
        [this](const platform::Notification& notification) { preferencesDidUpdateExternally(notification); });
}

void RBPrefModelGeneric::reloadPreferences()
{
    beforeLoadPreferences();
    loadPreferences();
}

void RBPrefModelGeneric::preferencesDidUpdateExternally(const platform::Notification&)
{
    // Queued so that a merge on the main thread has finished all its groups before we read.
    platform::Dispatch::mainQueue(this, [this] {
        // Makes isSilentLoad answer false during this reload, unlike during the first one.
        // beforeLoadPreferences is not run again here.
        m_isExternalUpdateOnGoing = true;
        loadPreferences();
        m_isExternalUpdateOnGoing = false;
    });
}

qint64 RBPrefModelGeneric::integerForKey(const QString& key) const
{
    return QXPreferencesDB::sharedInstance().integerForKey(key);
}

QString RBPrefModelGeneric::stringForKey(const QString& key) const
{
    return QXPreferencesDB::sharedInstance().stringForKey(key);
}

QVariantList RBPrefModelGeneric::arrayForKey(const QString& key) const
{
    return QXPreferencesDB::sharedInstance().arrayForKey(key);
}

QVariantMap RBPrefModelGeneric::dicoForKey(const QString& key) const
{
    return QXPreferencesDB::sharedInstance().dicoForKey(key);
}

bool RBPrefModelGeneric::isKeyPresentLocally(const QString& key) const
{
    return QXPreferencesDB::sharedInstance().isKeyPresentLocally(key);
}

void RBPrefModelGeneric::updateIntegerForkey(qint64 value, const QString& key)
{
    ZV_ASSERT_MAIN_THREAD();
    // Loading calls the same setters as the user interface does; without this test each value just
    // read would be written back.
    if (!m_isLoadingPreferences)
        QXPreferencesDB::sharedInstance().updateIntegerForkey(value, key);
}

void RBPrefModelGeneric::updateStringForkey(const QString& value, const QString& key)
{
    if (!m_isLoadingPreferences)
        QXPreferencesDB::sharedInstance().updateStringForkey(value, key);
}

void RBPrefModelGeneric::updateArrayForkey(const std::optional<QVariantList>& value, const QString& key)
{
    if (!m_isLoadingPreferences)
        QXPreferencesDB::sharedInstance().updateArrayForkey(value, key);
}

void RBPrefModelGeneric::updateDicoForkey(const std::optional<QVariantMap>& value, const QString& key)
{
    if (!m_isLoadingPreferences)
        QXPreferencesDB::sharedInstance().updateDicoForkey(value, key);
}
