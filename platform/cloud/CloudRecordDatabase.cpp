/*
 * Keeps zones, records and subscriptions in memory and mirrors them to one property-list file. The
 * constructor loads that file once; each accepted change then rewrites it whole through save,
 * while queries read only the lists in memory. A zone must be saved first, since performQuery,
 * modifyRecords and saveSubscription refuse an unknown one. modifyRecords validates, deletes,
 * stores, calls save and only then signals the zone's subscriptions.
 */
#include "platform/cloud/CloudRecordDatabase.h"

#include "platform/core/Clock.h"
#include "platform/core/PropertyList.h"

#include <QSet>
#include <QUuid>

namespace platform {

namespace {
QString unknownZone(const QString& zone)
{
    return QStringLiteral("Zone not found: %1").arg(zone);
}
} // namespace

CloudRecordDatabase::CloudRecordDatabase(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    load();
}

void CloudRecordDatabase::saveZone(const QString& zone)
{
    if (zone.isEmpty() || m_zones.contains(zone))
        return;
    m_zones.append(zone);
    save();
}

std::optional<QList<CloudRecord>> CloudRecordDatabase::performQuery(
    const QString& recordType, const QString& zone, const Predicate& predicate, QString* error) const
{
    if (!hasZone(zone)) {
        if (error)
            *error = unknownZone(zone);
        return std::nullopt;
    }
    QList<CloudRecord> found;
    // No match gives an empty list; nullopt is kept for an unknown zone.
    for (const CloudRecord& record : m_records) {
        if (record.zone == zone && record.recordType == recordType && (!predicate || predicate(record)))
            found.append(record);
    }
    return found;
}

QString CloudRecordDatabase::modifyRecords(const QString& zone, const QList<CloudRecord>& recordsToSave,
    const QStringList& recordIDsToDelete, QList<CloudRecord>* saved)
{
    if (!hasZone(zone))
        return unknownZone(zone);
    // The whole batch is checked before anything is touched, so one record without a type leaves
    // both the deletions and the saves undone.
    for (const CloudRecord& record : recordsToSave) {
        if (record.recordType.isEmpty())
            return QStringLiteral("A record needs a type");
    }
    const Date now = Clock::current().now();
    const QSet<QString> deleting(recordIDsToDelete.cbegin(), recordIDsToDelete.cend());
    // Deletions come first: an identifier of this zone that is both deleted and saved in one call
    // ends up as a new record, at the end of the list and with a new creation date.
    m_records.erase(
        std::remove_if(m_records.begin(), m_records.end(),
            [&](const CloudRecord& r) { return r.zone == zone && deleting.contains(r.recordID); }),
        m_records.end());
    QList<CloudRecord> stored;
    // Works on a copy, since the caller's zone and dates are overwritten: the zone argument wins
    // over the record's own.
    for (CloudRecord record : recordsToSave) {
        record.zone = zone;
        record.modificationDate = now;
        // The search covers records appended earlier in this loop, so an identifier given twice
        // keeps the later record in the database, while `saved` lists both.
        auto existing = std::find_if(m_records.begin(), m_records.end(), [&](const CloudRecord& r) {
            return !record.recordID.isEmpty() && r.recordID == record.recordID;
        });
        if (existing != m_records.end()) {
            record.creationDate = existing->creationDate;
            *existing = record;
        } else {
            // An identifier chosen by the caller is kept even when nothing is stored under it yet.
            if (record.recordID.isEmpty())
                record.recordID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            record.creationDate = now;
            m_records.append(record);
        }
        stored.append(record);
    }
    save();
    if (saved)
        *saved = stored;
    // Signals go out after the lists and `saved` are updated, so a directly connected slot that
    // queries sees the new state.
    for (const Subscription& subscription : std::as_const(m_subscriptions)) {
        if (subscription.zone == zone)
            emit zoneDidChange(subscription.id, zone);
    }
    return {};
}

QString CloudRecordDatabase::saveSubscription(
    const QString& subscriptionID, const QString& zone, const QString& recordType)
{
    if (!hasZone(zone))
        return unknownZone(zone);
    // A known identifier has its zone and type replaced in place instead of gaining a second
    // entry.
    for (Subscription& subscription : m_subscriptions) {
        if (subscription.id == subscriptionID) {
            subscription = { subscriptionID, zone, recordType };
            save();
            return {};
        }
    }
    m_subscriptions.append({ subscriptionID, zone, recordType });
    save();
    return {};
}

QStringList CloudRecordDatabase::subscriptionIDs() const
{
    QStringList ids;
    for (const Subscription& subscription : m_subscriptions)
        ids.append(subscription.id);
    return ids;
}

void CloudRecordDatabase::load()
{
    if (m_filePath.isEmpty())
        return;
    const std::optional<QVariant> file = PropertyList::readFile(m_filePath);
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap root = file->toMap();
    // Zones are read first because the loop below drops records whose zone is not among them, as
    // well as those without an identifier.
    m_zones = root.value(QStringLiteral("zones")).toStringList();
    for (const QVariant& item : root.value(QStringLiteral("records")).toList()) {
        const QVariantMap map = item.toMap();
        CloudRecord record { map.value(QStringLiteral("id")).toString(),
            map.value(QStringLiteral("type")).toString(), map.value(QStringLiteral("zone")).toString(),
            map.value(QStringLiteral("fields")).toMap(),
            Date(map.value(QStringLiteral("created")).toDouble()),
            Date(map.value(QStringLiteral("modified")).toDouble()) };
        if (!record.recordID.isEmpty() && m_zones.contains(record.zone))
            m_records.append(record);
    }
    for (const QVariant& item : root.value(QStringLiteral("subscriptions")).toList()) {
        const QVariantMap map = item.toMap();
        m_subscriptions.append({ map.value(QStringLiteral("id")).toString(),
            map.value(QStringLiteral("zone")).toString(), map.value(QStringLiteral("type")).toString() });
    }
}

void CloudRecordDatabase::save() const
{
    // Without a path the database lives in memory only.
    if (m_filePath.isEmpty())
        return;
    QVariantList records;
    // The keys and the dates as seconds since 1970 must match what load reads; a key renamed on
    // one side would come back as an empty or zero value.
    for (const CloudRecord& record : m_records) {
        records.append(QVariantMap { { QStringLiteral("id"), record.recordID },
            { QStringLiteral("type"), record.recordType }, { QStringLiteral("zone"), record.zone },
            { QStringLiteral("fields"), record.fields },
            { QStringLiteral("created"), record.creationDate.secondsSince1970 },
            { QStringLiteral("modified"), record.modificationDate.secondsSince1970 } });
    }
    QVariantList subscriptions;
    for (const Subscription& subscription : m_subscriptions) {
        subscriptions.append(QVariantMap { { QStringLiteral("id"), subscription.id },
            { QStringLiteral("zone"), subscription.zone },
            { QStringLiteral("type"), subscription.recordType } });
    }
    PropertyList::writeFileAtomically(m_filePath,
        QVariantMap { { QStringLiteral("zones"), m_zones }, { QStringLiteral("records"), records },
            { QStringLiteral("subscriptions"), subscriptions } });
}

} // namespace platform
