#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "app/core/settings/QXCloudKitObject.h"
#include "app/core/support/ZVSettingsKeys.h"

// The one place where the application keeps its settings: typed reads and writes of single keys
// of the application-group suite, the fixed key lists, the merge of an incoming settings
// dictionary, and the start-up import that runs once, inside the creation of the singleton.
// Every operation opens the suite by name and lets it go again; used from the main thread.
class QXPreferencesDB : public QObject, public QXCloudKitObjectDelegateProtocol {
    Q_OBJECT
public:
    static constexpr const char* worldClocksKey = ZVSettingsKeys::worldClocks;
    static constexpr const char* worldClocksOrderingKey = ZVSettingsKeys::worldClocksOrdering;
    static constexpr const char* hotKeyCombinedKey = ZVSettingsKeys::hotKeyCombined;
    static constexpr const char* lastLaunchDateKey = ZVSettingsKeys::lastLaunchDate;
    static constexpr const char* defaultSettingsResourceName = "zonaviadefaultsettings";
    static constexpr const char* backupFileType = "zvbk";

    // The store; the first call creates it (once, even under concurrent first calls) and runs the
    // start-up import before returning.
    static QXPreferencesDB& sharedInstance();
    // Tests only: forgets the store so that the next sharedInstance() creates it afresh (and runs
    // the start-up import again). Also forgets the cached preferences suites.
    static void resetSharedInstanceForTesting();

    static const QStringList& localKeys();
    static const QStringList& keysToBackup();
    static const QStringList& extraKeysFrom3();

    // Reads.
    bool isKeyPresentLocally(const QString& key) const;
    qint64 integerForKey(const QString& key) const; // 0 when absent
    QString stringForKey(const QString& key) const; // null when absent or not a string
    QVariantList arrayForKey(const QString& key) const; // empty when absent
    QVariantMap dicoForKey(const QString& key) const; // empty when absent
    bool isKeyOnlyLocal(const QString& key) const;

    // Conditional writes: write (and synchronise) only when the value differs from the stored
    // one; a null key does nothing.
    void updateIntegerForkey(qint64 value, const QString& key);
    void updateStringForkey(const QString& value, const QString& key); // null removes
    void updateArrayForkey(const std::optional<QVariantList>& value, const QString& key); // nullopt removes
    void updateDicoForkey(const std::optional<QVariantMap>& value, const QString& key); // nullopt removes

    // Raw writes: no comparison, no cloud hand-off; each synchronises the suite.
    void localUpdateIntegerForkey(qint64 value, const QString& key);
    void localUpdateStringForkey(const QString& value, const QString& key);
    void localUpdateArrayForkey(const std::optional<QVariantList>& value, const QString& key);
    void localUpdateDicoForkey(const std::optional<QVariantMap>& value, const QString& key);

    static bool isArrayEqualToArray(
        const std::optional<QVariantList>& a, const std::optional<QVariantList>& b);
    static bool isDicoEqualToDico(const std::optional<QVariantMap>& a, const std::optional<QVariantMap>& b);

    // Whole-store operations.
    QVariantMap backupedPreferences() const;
    // The merge below, written to the file once at its end.
    void restorePreferencesWithDictionary(const QVariantMap& dictionary);
    // False when merging the dictionary could make the settings file larger than the store reads
    // back; such a merge is not to be started.
    bool fitsInSettingsFileAfterMerge(const QVariantMap& dictionary) const;
    void externalUpdateCloudPreferences(const QVariantMap& dictionary) override;
    int verstionStyleAtLaunch() const { return m_verstionStyleAtLaunch; }

    // Merge groups, in the order the merge runs them.
    void externalUpdateCloudPreferencesForOthers(const QVariantMap& dictionary);
    void externalUpdateCloudPreferencesForDateAndTime(const QVariantMap& dictionary);
    void externalUpdateCloudPreferencesForWorldClocks(const QVariantMap& dictionary);

    // Start-up import.
    void checkIfNeedImportDefault();
    void restoreFromZonavia3PrefFile();

    // Cloud hooks. The record component is engaged only when one is set and the switch is on:
    // then every changed value of a key that is not machine-local is handed to it.
    bool isiCloudSyncActive() const { return m_isiCloudSyncActive; }
    void setIsiCloudSyncActive(bool active) { m_isiCloudSyncActive = active; }
    void _isiCloudSyncActive(bool available) { m_isCloudKitAvailable = available; }
    void initCloud();
    void storeDidChange() { }
    void iCloudAccountAvailabilityChanged() { }
    void checkCloudAvailability() { }
    void checkCloudAvailability(bool available) override { _isiCloudSyncActive(available); }
    void testClearLocal() { }
    QXCloudKitObject* cloudkitObject() const { return m_cloudkitObject; }
    // The store becomes the component's delegate.
    void setCloudkitObject(QXCloudKitObject* object);

private:
    QXPreferencesDB();
    ~QXPreferencesDB() override;

    // Merge helpers: each writes only a value of the type the key's owner stores.
    void localUpdateWithCheckIntegerAndOnlyLocalForDicoWithKey(
        const QVariantMap& dictionary, const QString& key);
    void localUpdateWithCheckIntegerForDicoWithKey(const QVariantMap& dictionary, const QString& key);
    void localUpdateWithCheckStringForDicoWithKey(const QVariantMap& dictionary, const QString& key);
    void localUpdateWithCheckArrayForDicoWithKey(const QVariantMap& dictionary, const QString& key);
    void localUpdateWithCheckDicoForDicoWithKey(const QVariantMap& dictionary, const QString& key);
    void writeRaw(const QString& key, const QVariant& value);
    void keepSettingsBeforeFirstLaunchDefaults();
    void followLocaleHourCycle();
    void merge(const QVariantMap& dictionary);
    void watchSettingsFile();
    void handToCloud(const QVariant& value, const QString& key);

    bool m_isInitPhase = false;
    bool m_isiCloudSyncActive = false;
    bool m_isCloudKitAvailable = false;
    QPointer<QXCloudKitObject> m_cloudkitObject;
    int m_verstionStyleAtLaunch = 0;
};
