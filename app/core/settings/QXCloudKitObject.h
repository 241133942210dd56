#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QTimer;
namespace platform {
class CloudRecordDatabase;
struct CloudRecord;
} // namespace platform

// What the record component tells the settings store: whether the cloud can be reached, and the
// values that came down from it (settings key -> value).
class QXCloudKitObjectDelegateProtocol {
public:
    virtual ~QXCloudKitObjectDelegateProtocol() = default;
    virtual void checkCloudAvailability(bool available) = 0;
    virtual void externalUpdateCloudPreferences(const QVariantMap& preferences) = 0;
};

// Keeps settings in step through the private record database: one record of type "zonavia" per
// settings key in the zone "preferences", local changes sent in batches 10 seconds after the last
// one, remote changes read back (the newest record of each key wins, the others are deleted) and
// handed to the delegate. The database is the one of the cloud container folder; without that
// folder the component is unavailable and only queues. Nothing happens while the master switch
// is off. Main thread only.
// Despite its name no online service is involved: the database is a file in a folder the user named.
class QXCloudKitObject : public QObject {
    Q_OBJECT
public:
    static constexpr const char* recordType = "zonavia";
    static constexpr const char* zoneName = "preferences";
    static constexpr const char* subscriptionID = "preferencesDidUpdate";
    static constexpr const char* recordNameField = "recordName";
    static constexpr const char* stringValueField = "stringValue";
    static constexpr const char* integerValueField = "integerValue";
    static constexpr const char* dataValueField = "dataValue";
    static constexpr const char* creationDateField = "creationDate";
    static constexpr double batchDelay = 10.0;
    static constexpr double readDelay = 2.0;

    using CompletionHandler = std::function<void(const QString& error)>;

    explicit QXCloudKitObject(QObject* parent = nullptr);
    ~QXCloudKitObject() override;

    bool isiCloudSyncActive() const { return m_isiCloudSyncActive; }
    void setIsiCloudSyncActive(bool active) { m_isiCloudSyncActive = active; }
    bool isCloudKitAvailable() const { return m_isCloudKitAvailable; }
    bool isNotificationSubscriptionActive() const { return m_isNotificationSubscriptionActive; }
    QXCloudKitObjectDelegateProtocol* delegate() const { return m_delegate; }
    void setDelegate(QXCloudKitObjectDelegateProtocol* delegate) { m_delegate = delegate; }
    platform::CloudRecordDatabase* databasePrivate() const { return m_database.get(); }

    const QStringList& cachedLocalItemsToDeleteFromCloud() const { return m_toDelete; }
    const QVariantMap& cachedLocalItemsToSendToCloud() const { return m_toSend; }
    const QVariantMap& cachedLocalItemsSendingToCloud() const { return m_sending; }
    bool isBatchTimerPending() const;

    void checkCloudAvailability();

    void updateCloudStringForkey(const QString& value, const QString& key);
    void updateCloudIntegerForkey(qint64 value, const QString& key);
    void updateCloudArrayForkey(const QVariantList& value, const QString& key);
    void updateCloudDicoForkey(const QVariantMap& value, const QString& key);
    // An invalid value marks the key as emptied (never sent).
    void addItemsToUpdateForkey(const QVariant& value, const QString& key);

    void startBufferToCloudTimer();
    void endBufferToCloudTimer();
    void timerBufferToCloudOut();
    void saveCloudBatchCompletionHandler(const QVariantMap& batch, const CompletionHandler& handler);

    void updatePreferencesAtInit();
    // Per key the value of its newest record.
    static QVariantMap dicoOfPreferencesAtInit(const QList<platform::CloudRecord>& records);
    void checkIfCloudNeedCleanUp(const QList<platform::CloudRecord>& records);
    void addSubscriptionForDatabaseChangeNotification();
    void syncedRemotePreferencesDidUpdateWith(const QVariantMap& notice);
    void removeCloudForKeyCompletionHandler(const QString& key, const CompletionHandler& handler);
    // Sends a pending batch at once (before the computer sleeps).
    void workspaceWillSleep();
    void someDataStillNotSync() { }

private:
    // The kept record of each key: the newest, the first seen on a tie.
    static QList<platform::CloudRecord> keptRecords(const QList<platform::CloudRecord>& records);

    bool m_isiCloudSyncActive = false;
    bool m_isCloudKitAvailable = false;
    bool m_isNotificationSubscriptionActive = false;
    QXCloudKitObjectDelegateProtocol* m_delegate = nullptr;
    std::unique_ptr<platform::CloudRecordDatabase> m_database;
    QStringList m_toDelete;
    QVariantMap m_toSend;
    QVariantMap m_sending;
    QVariantMap m_cloudToLocal;
    QTimer* m_updateToCloudTimer = nullptr;
};
