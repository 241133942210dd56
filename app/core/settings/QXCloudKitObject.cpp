/*
 * Mirrors settings into a record database in the cloud container folder and reads them back.
 * checkCloudAvailability comes first, with the switch on: it opens the database, subscribes to
 * changes and plans the first read. Local changes gather in m_toSend until the timer fires, and
 * then replace the records of their keys. A change in the zone leads to a delayed read, which
 * hands the newest value of each key to the delegate and deletes the older records. Sending a
 * batch and cleaning up both block the database's signals, or their own writes could set off
 * another read.
 */
#include "app/core/settings/QXCloudKitObject.h"

#include "platform/cloud/CloudRecordDatabase.h"
#include "platform/cloud/UbiquityContainer.h"
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"

#include <QDir>
#include <QTimer>

namespace {
QString field(const char* name)
{
    return QString::fromLatin1(name);
}

// The one value field of a record or pending item.
QVariant valueOf(const QVariantMap& fields)
{
    // The first field present wins, in the order string, integer, data. No field, or data that
    // cannot be decoded, gives an invalid value, which dicoOfPreferencesAtInit leaves out.
    if (fields.contains(field(QXCloudKitObject::stringValueField)))
        return fields.value(field(QXCloudKitObject::stringValueField));
    if (fields.contains(field(QXCloudKitObject::integerValueField)))
        return fields.value(field(QXCloudKitObject::integerValueField));
    if (fields.contains(field(QXCloudKitObject::dataValueField))) {
        const auto decoded = platform::KeyedArchive::decode(
            fields.value(field(QXCloudKitObject::dataValueField)).toByteArray());
        return decoded ? *decoded : QVariant();
    }
    return {};
}
} // namespace

QXCloudKitObject::QXCloudKitObject(QObject* parent)
    : QObject(parent)
    , m_updateToCloudTimer(new QTimer(this))
{
    // Single shot, so one run of changes gives one batch; the next change starts the timer again.
    m_updateToCloudTimer->setSingleShot(true);
    connect(m_updateToCloudTimer, &QTimer::timeout, this, &QXCloudKitObject::timerBufferToCloudOut);
}

QXCloudKitObject::~QXCloudKitObject() = default;

bool QXCloudKitObject::isBatchTimerPending() const
{
    return m_updateToCloudTimer->isActive();
}

void QXCloudKitObject::checkCloudAvailability()
{
    if (!m_isiCloudSyncActive)
        return;
    const QString container = platform::UbiquityContainer::containerFolder();
    // Without a container folder the database is dropped along with its signal connection. Items
    // in m_toSend stay queued.
    if (container.isNull()) {
        m_database.reset();
        m_isCloudKitAvailable = false;
        if (m_delegate)
            m_delegate->checkCloudAvailability(false);
        return;
    }
    QDir(container).mkpath(QStringLiteral("CloudKit"));
    // Replaces the database of an earlier check. Destroying that one also ends its connection, so
    // repeated checks do not pile up reads.
    m_database = std::make_unique<platform::CloudRecordDatabase>(
        QDir(container).filePath(QStringLiteral("CloudKit/preferences.plist")));
    m_database->saveZone(field(zoneName));
    // Connected after saveZone, so a signal sent during that call starts no read. The arguments
    // are ignored because the whole zone is read anyway.
    connect(m_database.get(), &platform::CloudRecordDatabase::zoneDidChange, this,
        [this](const QString&, const QString&) { syncedRemotePreferencesDidUpdateWith({}); });
    m_isCloudKitAvailable = true;
    if (m_delegate)
        m_delegate->checkCloudAvailability(true);
    platform::Dispatch::after(readDelay, this, [this] { updatePreferencesAtInit(); });
    addSubscriptionForDatabaseChangeNotification();
}

void QXCloudKitObject::updateCloudStringForkey(const QString& value, const QString& key)
{
    // A null string means the setting was emptied. An empty string that is not null is still sent
    // as a value.
    addItemsToUpdateForkey(value.isNull() ? QVariant() : QVariant(value), key);
}

void QXCloudKitObject::updateCloudIntegerForkey(qint64 value, const QString& key)
{
    addItemsToUpdateForkey(QVariant::fromValue<qlonglong>(value), key);
}

void QXCloudKitObject::updateCloudArrayForkey(const QVariantList& value, const QString& key)
{
    addItemsToUpdateForkey(value, key);
}

void QXCloudKitObject::updateCloudDicoForkey(const QVariantMap& value, const QString& key)
{
    addItemsToUpdateForkey(value, key);
}

void QXCloudKitObject::addItemsToUpdateForkey(const QVariant& value, const QString& key)
{
    if (key.isNull())
        return;
    if (!value.isValid()) {
        m_toDelete.append(key);
        return;
    }
    QVariantMap item;
    switch (value.typeId()) {
    case QMetaType::QString:
        item.insert(field(stringValueField), value);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        // Numbers share one integer field: true is stored as 1, and a double keeps no fraction.
        item.insert(field(integerValueField), QVariant::fromValue<qlonglong>(value.toLongLong()));
        break;
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap: {
        const QByteArray archive = platform::KeyedArchive::encode(value);
        // A value that cannot be archived is dropped before the timer is touched, as are the types
        // that reach the default case.
        if (archive.isEmpty())
            return;
        item.insert(field(dataValueField), archive);
        break;
    }
    default:
        return;
    }
    startBufferToCloudTimer();
    item.insert(field(creationDateField), platform::Clock::current().now().secondsSince1970);
    item.insert(field(recordNameField), key);
    // Replaces an item already waiting for this key, so a batch carries just the latest value.
    m_toSend.insert(key, item);
}

void QXCloudKitObject::startBufferToCloudTimer()
{
    // While the cloud is unavailable the item just waits in m_toSend, and goes out with the batch
    // that a later change starts.
    if (!m_isCloudKitAvailable)
        return;
    // Restarting moves the deadline: changes at 0 and 6 seconds are sent together at 16 seconds.
    // Changes that keep coming less than 10 seconds apart keep putting the batch off.
    endBufferToCloudTimer();
    m_updateToCloudTimer->start(static_cast<int>(batchDelay * 1000));
}

void QXCloudKitObject::endBufferToCloudTimer()
{
    m_updateToCloudTimer->stop();
}

void QXCloudKitObject::timerBufferToCloudOut()
{
    // workspaceWillSleep calls this while the timer still runs; stopping it prevents a second
    // firing for the same batch.
    endBufferToCloudTimer();
    if (m_toSend.isEmpty())
        return;
    // Works on a copy: m_toSend is cleared key by key after success, so a failed batch loses
    // nothing and goes along with the next one.
    m_sending = m_toSend;
    saveCloudBatchCompletionHandler(m_sending, [this](const QString& error) {
        if (!error.isNull()) {
            platform::Log::warning(QStringLiteral("Batch not saved need to check error and retry later on"));
            return;
        }
        // A key changed again while the batch was under way stays queued.
        for (auto it = m_sending.cbegin(); it != m_sending.cend(); ++it) {
            const QVariantMap sent = it.value().toMap();
            const QVariantMap waiting = m_toSend.value(it.key()).toMap();
            // Compares the values and not the whole items, since setting the same value again
            // changes creationDate.
            if (valueOf(sent) == valueOf(waiting))
                m_toSend.remove(it.key());
        }
        m_sending.clear();
    });
}

void QXCloudKitObject::saveCloudBatchCompletionHandler(
    const QVariantMap& batch, const CompletionHandler& handler)
{
    // The handler is not called in this case, so callers cannot count on an answer.
    if (!m_isCloudKitAvailable || !m_database)
        return;
    QString error;
    // Batch items are saved as new records, so the old records of the same keys must be found
    // first and deleted in the same call. With a batch of a and b and a zone of a and c, the old a
    // is deleted, a and b are saved, and c is left alone.
    const auto existing = m_database->performQuery(field(recordType), field(zoneName), {}, &error);
    if (!existing) {
        handler(error);
        return;
    }
    QList<platform::CloudRecord> toSave;
    for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
        QVariantMap fields = it.value().toMap();
        // The creation date serves the queue and is not stored. The recordName field must stay, as
        // it ties a record to its settings key.
        fields.remove(field(creationDateField));
        toSave.append({ {}, field(recordType), field(zoneName), fields, {}, {} });
    }
    QStringList toDelete;
    for (const platform::CloudRecord& record : *existing) {
        if (batch.contains(record.fields.value(field(recordNameField)).toString()))
            toDelete.append(record.recordID);
    }
    // Our own batch is no remote change: the subscription stays quiet for it.
    const QSignalBlocker quiet(m_database.get());
    // The handler runs while the signals are still blocked. A null error string means success.
    handler(m_database->modifyRecords(field(zoneName), toSave, toDelete));
}

QList<platform::CloudRecord> QXCloudKitObject::keptRecords(const QList<platform::CloudRecord>& records)
{
    QList<platform::CloudRecord> kept;
    // Maps each key to its place in the kept list, so a newer record can take the place of an
    // older one without a search.
    QHash<QString, qsizetype> indexOfKey;
    for (const platform::CloudRecord& record : records) {
        const QString key = record.fields.value(field(recordNameField)).toString();
        const auto found = indexOfKey.constFind(key);
        if (found == indexOfKey.cend()) {
            indexOfKey.insert(key, kept.size());
            kept.append(record);
        } else if (record.modificationDate.secondsSince1970
            > kept[*found].modificationDate.secondsSince1970) {
            // For one key with dates 5, 9 and 9, the first 9 replaces the 5 and the second 9 does
            // not replace the first, because the comparison is strict.
            kept[*found] = record;
        }
    }
    return kept;
}

QVariantMap QXCloudKitObject::dicoOfPreferencesAtInit(const QList<platform::CloudRecord>& records)
{
    QVariantMap preferences;
    for (const platform::CloudRecord& record : keptRecords(records)) {
        const QVariant value = valueOf(record.fields);
        // A record without a readable value is skipped, so the delegate is not handed an invalid
        // value for that key.
        if (value.isValid())
            preferences.insert(record.fields.value(field(recordNameField)).toString(), value);
    }
    return preferences;
}

void QXCloudKitObject::updatePreferencesAtInit()
{
    // Checked again because this runs after a delay, in which the switch or the database may have
    // gone.
    if (!m_isiCloudSyncActive || !m_database)
        return;
    QString error;
    const auto records = m_database->performQuery(field(recordType), field(zoneName), {}, &error);
    // A failed query ends here, so neither the delegate nor the zone is touched on incomplete
    // knowledge.
    if (!records) {
        platform::Log::warning(QStringLiteral("ERR :%1").arg(error));
        return;
    }
    if (m_delegate)
        m_delegate->externalUpdateCloudPreferences(dicoOfPreferencesAtInit(*records));
    // Uses the same list as the delegate's values, so the record whose value was handed over is
    // the one that stays.
    checkIfCloudNeedCleanUp(*records);
}

void QXCloudKitObject::checkIfCloudNeedCleanUp(const QList<platform::CloudRecord>& records)
{
    if (!m_database)
        return;
    // Goes by record id, because duplicates share the same settings key.
    QSet<QString> kept;
    for (const platform::CloudRecord& record : keptRecords(records))
        kept.insert(record.recordID);
    QStringList duplicates;
    for (const platform::CloudRecord& record : records) {
        if (!kept.contains(record.recordID))
            duplicates.append(record.recordID);
    }
    if (duplicates.isEmpty())
        return;
    // Deleting must not wake the subscription that reads the zone back.
    const QSignalBlocker quiet(m_database.get());
    const QString error = m_database->modifyRecords(field(zoneName), {}, duplicates);
    if (!error.isNull())
        platform::Log::warning(QStringLiteral("delete :%1").arg(error));
}

void QXCloudKitObject::addSubscriptionForDatabaseChangeNotification()
{
    if (!m_database)
        return;
    const QString error
        = m_database->saveSubscription(field(subscriptionID), field(zoneName), field(recordType));
    // Failure just leaves the flag false; batches and planned reads do not depend on it.
    m_isNotificationSubscriptionActive = error.isNull();
}

void QXCloudKitObject::syncedRemotePreferencesDidUpdateWith(const QVariantMap&)
{
    // The notice is not used: the whole zone is read again after 2 seconds.
    platform::Dispatch::after(readDelay, this, [this] { updatePreferencesAtInit(); });
}

void QXCloudKitObject::removeCloudForKeyCompletionHandler(
    const QString& key, const CompletionHandler& handler)
{
    if (!m_database)
        return;
    QString error;
    // Finds all records under the key, duplicates included; otherwise an older one would remain
    // and be read back as the value.
    const auto records = m_database->performQuery(
        field(recordType), field(zoneName),
        [&key](const platform::CloudRecord& r) {
            return r.fields.value(field(recordNameField)).toString() == key;
        },
        &error);
    if (!records) {
        handler(error);
        return;
    }
    QStringList ids;
    for (const platform::CloudRecord& record : *records)
        ids.append(record.recordID);
    handler(m_database->modifyRecords(field(zoneName), {}, ids));
}

void QXCloudKitObject::workspaceWillSleep()
{
    // A running timer means changes are waiting to go. Without one, nothing is sent here and
    // queued items stay in m_toSend.
    if (m_updateToCloudTimer->isActive())
        timerBufferToCloudOut();
}
