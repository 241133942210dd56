// The cloud settings records: one record per key in the private record database, local changes
// sent in batches, the newest record of a key winning when they are read back.
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/QXCloudKitObject.h"
#include "platform/cloud/CloudRecordDatabase.h"
#include "platform/cloud/UbiquityContainer.h"
#include "platform/core/Clock.h"

#include <QTemporaryDir>

namespace {

// Delegate that keeps each callback in order of arrival, so tests can check how often the cloud
// object reported as well as what it said.
class RecordingStore : public QXCloudKitObjectDelegateProtocol {
public:
    QList<bool> availability;
    QList<QVariantMap> updates;
    void checkCloudAvailability(bool available) override { availability.append(available); }
    void externalUpdateCloudPreferences(const QVariantMap& preferences) override
    {
        updates.append(preferences);
    }
};

// A failed query gives an empty list here, the same as an empty database. Assert the size before
// using an element.
QList<platform::CloudRecord> recordsOf(QXCloudKitObject& cloud)
{
    return cloud.databasePrivate()
        ->performQuery("zonavia", "preferences")
        .value_or(QList<platform::CloudRecord>());
}

} // namespace

// Gives each test a cloud object with sync on and a temporary folder as its container. Members are
// destroyed in reverse order, so m_cloud goes first, while its delegate and the folder still
// exist.
class CloudKitObjectTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        platform::UbiquityContainer::setOverrideForTesting(m_container.path());
        m_cloud.setDelegate(&m_store);
        m_cloud.setIsiCloudSyncActive(true);
    }
    void TearDown() override
    {
        // An empty optional lifts the override. An override holding an empty QString is something
        // else: it stands for a machine without a container.
        platform::UbiquityContainer::setOverrideForTesting(std::nullopt);
        SettingsFixture::TearDown();
    }

    QTemporaryDir m_container;
    RecordingStore m_store;
    QXCloudKitObject m_cloud;
};

TEST_F(CloudKitObjectTest, ChangesOfOneKeyWithinABatchSendOneRecordWithTheLaterValue)
{
    m_cloud.checkCloudAvailability();
    ASSERT_TRUE(m_cloud.isCloudKitAvailable());
    EXPECT_EQ(m_store.availability, QList<bool> { true });
    EXPECT_TRUE(m_cloud.isNotificationSubscriptionActive());

    m_cloud.updateCloudIntegerForkey(1, "zvBackgroundColor");
    m_cloud.updateCloudIntegerForkey(3, "zvBackgroundColor");
    m_cloud.updateCloudArrayForkey({ "tokyo" }, "com.korvane.combinedwindow.worldclocksordering");
    // An empty string is queued as a deletion rather than as a value to send, so this key yields
    // no record.
    m_cloud.updateCloudStringForkey(QString(), "zvCustomFormatDateString");
    EXPECT_TRUE(m_cloud.isBatchTimerPending());
    EXPECT_EQ(m_cloud.cachedLocalItemsToDeleteFromCloud(), QStringList { "zvCustomFormatDateString" });
    // Called directly in place of waiting for the batch timer. Four calls leave two records: the
    // colour with 3, the later value, and the ordering list.
    m_cloud.timerBufferToCloudOut();

    const auto records = recordsOf(m_cloud);
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(m_cloud.cachedLocalItemsToSendToCloud().isEmpty());
    EXPECT_EQ(QXCloudKitObject::dicoOfPreferencesAtInit(records),
        (QVariantMap { { "zvBackgroundColor", QVariant::fromValue<qlonglong>(3) },
            { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "tokyo" } } }));

    // A second batch of the same key replaces its record.
    m_cloud.updateCloudIntegerForkey(0, "zvBackgroundColor");
    m_cloud.timerBufferToCloudOut();
    // Still 2: treating the 0 as a deletion would leave 1, and adding a record beside the old one
    // would give 3.
    EXPECT_EQ(recordsOf(m_cloud).size(), 2);
}

TEST_F(CloudKitObjectTest, NewestRecordOfAKeyWinsAndTheOthersAreDeleted)
{
    m_cloud.checkCloudAvailability();
    // Writing straight to the database bypasses the batching, which would send a single record per
    // key; this is how the key comes to have two.
    platform::CloudRecordDatabase& db = *m_cloud.databasePrivate();
    platform::ScopedFakeClock fake(platform::Date(1000));
    auto record = [](const char* key, qint64 value) {
        return platform::CloudRecord { {}, "zonavia", "preferences",
            { { "recordName", key }, { "integerValue", QVariant::fromValue<qlonglong>(value) } }, {}, {} };
    };
    db.modifyRecords("preferences", { record("zvBackgroundColor", 1) }, {});
    // The clock moves from 1000 to 2000 between the writes, so the record holding 2 is clearly the
    // newer one however fast the test runs.
    fake.clock.set(platform::Date(2000));
    db.modifyRecords("preferences", { record("zvBackgroundColor", 2) }, {});
    m_store.updates.clear();

    m_cloud.updatePreferencesAtInit();
    ASSERT_EQ(m_store.updates.size(), 1);
    EXPECT_EQ(m_store.updates.first().value("zvBackgroundColor").toLongLong(), 2);
    const auto left = recordsOf(m_cloud);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().fields.value("integerValue").toLongLong(), 2);
}

TEST_F(CloudKitObjectTest, WithoutAContainerChangesWaitAndNothingIsSent)
{
    platform::UbiquityContainer::setOverrideForTesting(QString());
    m_cloud.checkCloudAvailability();
    EXPECT_FALSE(m_cloud.isCloudKitAvailable());
    EXPECT_EQ(m_store.availability, QList<bool> { false });
    m_cloud.updateCloudIntegerForkey(2, "zvBackgroundColor");
    // Without a container no timer is started, and a flush by hand keeps the change queued instead
    // of dropping it.
    EXPECT_FALSE(m_cloud.isBatchTimerPending());
    EXPECT_EQ(m_cloud.cachedLocalItemsToSendToCloud().size(), 1);
    m_cloud.timerBufferToCloudOut();
    EXPECT_EQ(m_cloud.cachedLocalItemsToSendToCloud().size(), 1);
}

TEST_F(CloudKitObjectTest, StoreHandsChangedSharedKeysToTheRecordsOnlyWhileSyncIsOn)
{
    QXPreferencesDB& db = storeWith();
    db.setCloudkitObject(&m_cloud);
    // The store has its own sync switch. It is still off here, so nothing is queued even though
    // SetUp turned sync on in m_cloud.
    db.updateIntegerForkey(2, "zvBackgroundColor");
    EXPECT_TRUE(m_cloud.cachedLocalItemsToSendToCloud().isEmpty());

    db.setIsiCloudSyncActive(true);
    db.updateIntegerForkey(3, "zvBackgroundColor");
    db.updateIntegerForkey(3, "zvBackgroundColor"); // unchanged: nothing more
    db.updateIntegerForkey(1, "zvCalendarVisible"); // this machine's own
    EXPECT_EQ(m_cloud.cachedLocalItemsToSendToCloud().keys(), QStringList { "zvBackgroundColor" });

    // Values read back from the records are merged by the store.
    m_cloud.checkCloudAvailability();
    m_cloud.timerBufferToCloudOut();
    // Set the local value to 0 after the 3 has been sent, so that the 3 found below must have been
    // read back from the records.
    db.localUpdateIntegerForkey(0, "zvBackgroundColor");
    m_cloud.updatePreferencesAtInit();
    EXPECT_EQ(db.integerForKey("zvBackgroundColor"), 3);
    // Detach before the fixture destroys m_cloud. The checks above are all EXPECT, so a failed one
    // does not skip this line.
    db.setCloudkitObject(nullptr);
}
