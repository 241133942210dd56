#pragma once

#include "platform/core/Date.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform {

// One record of the private record database: a type, the zone it lives in, an identifier the
// database generates, and its fields (strings, numbers, data).
struct CloudRecord {
    QString recordID;
    QString recordType;
    QString zone;
    QVariantMap fields;
    Date creationDate;
    Date modificationDate;
};

// The private record database of the signed-in user, kept on this computer: zones, records,
// queries, modify operations (saves and deletes together) and zone subscriptions. Everything
// happens at once on the calling thread; a subscription is told through zoneDidChange after each
// modify operation of its zone. With a file path the database is read from it on creation and
// written back (atomically) after every change; an unreadable file gives an empty database.
class CloudRecordDatabase : public QObject {
    Q_OBJECT
public:
    using Predicate = std::function<bool(const CloudRecord&)>;

    explicit CloudRecordDatabase(const QString& filePath = QString(), QObject* parent = nullptr);

    void saveZone(const QString& zone);
    bool hasZone(const QString& zone) const { return m_zones.contains(zone); }

    // The records of that type in the zone that the predicate accepts (all without one), in the
    // order they were first saved; an error text for an unknown zone.
    std::optional<QList<CloudRecord>> performQuery(const QString& recordType, const QString& zone,
        const Predicate& predicate = {}, QString* error = nullptr) const;

    // Saves the given records (a record without identifier is new and gets one; one with an
    // identifier replaces the stored one) and deletes the listed identifiers, all or nothing.
    // Answers the error text, null on success; `saved` receives the records as stored.
    QString modifyRecords(const QString& zone, const QList<CloudRecord>& recordsToSave,
        const QStringList& recordIDsToDelete, QList<CloudRecord>* saved = nullptr);

    // A subscription to every change of records of the type in the zone; null on success.
    QString saveSubscription(const QString& subscriptionID, const QString& zone, const QString& recordType);
    QStringList subscriptionIDs() const;

signals:
    void zoneDidChange(const QString& subscriptionID, const QString& zone);

private:
    struct Subscription {
        QString id;
        QString zone;
        QString recordType;
    };
    void load();
    void save() const;

    QString m_filePath;
    QStringList m_zones;
    QList<CloudRecord> m_records;
    QList<Subscription> m_subscriptions;
    quint64 m_nextID = 1;
};

} // namespace platform
