/*
 * Adds and removes world clocks in the preferences, which hold a map of records by identifier and
 * a separate array for their order. An add or a removal reads both, saves the map, then the order,
 * and posts the list notice last, so that observers read the two in step. The save methods post
 * nothing themselves, so code that calls them directly must announce the change. The default hours
 * table is also built here, for new clocks that bring none.
 */
#include "app/core/worldclocks/ZVUCPreferences.h"

#include "app/core/support/ZVNotices.h"
#include "platform/core/NotificationCenter.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/worldclocks/LedStatus.h"
#include "app/core/support/WorldClockRecord.h"

namespace {

QString clocksKey()
{
    return QString::fromLatin1(QXPreferencesDB::worldClocksKey);
}

QString orderKey()
{
    return QString::fromLatin1(QXPreferencesDB::worldClocksOrderingKey);
}

void postListDidUpdate()
{
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::worldClocksListDidUpdate));
}

} // namespace

void ZVUCPreferences::unitClockAddNewCityWithDico(const QVariantMap& cityEntry)
{
    if (cityEntry.isEmpty())
        return;
    // One clock is added per call: the entry with the lowest key is taken and further entries are
    // ignored.
    const QString identifier = cityEntry.firstKey();
    QVariantMap record = cityEntry.first().toMap();

    // These inserts overwrite what the entry carries, so a new clock starts hidden from the menu
    // bar, with no alias, holidays or time format of its own.
    record.insert(QString::fromLatin1(WorldClockRecord::showDaysOffKey), false);
    record.insert(QString::fromLatin1(WorldClockRecord::showInMenuBarKey), false);
    record.insert(QString::fromLatin1(WorldClockRecord::cityAliasKey), QString(""));
    record.insert(QString::fromLatin1(WorldClockRecord::customHolidaysKey), QVariantMap());
    // A table is kept only if it really is a map. A missing value or one of another type leads to
    // the default hours, while an empty map counts as present and stays empty.
    const QVariant ownHours = record.value(QString::fromLatin1(WorldClockRecord::workingHoursKey));
    const std::optional<QVariantMap> hours = ownHours.typeId() == QMetaType::QVariantMap
        ? std::optional<QVariantMap>(ownHours.toMap())
        : std::nullopt;
    record.insert(QString::fromLatin1(WorldClockRecord::workingHoursKey), defaultBusinessHours(hours));
    record.insert(QString::fromLatin1(WorldClockRecord::timeFormatOverwriteKey), QString(""));

    updatePreferencesWithNewCity(QVariantMap { { identifier, record } });
}

void ZVUCPreferences::updatePreferencesWithNewCity(const QVariantMap& clock)
{
    if (clock.isEmpty())
        return;
    const QString identifier = clock.firstKey();
    QVariantMap clocks = getDicoOfClocksUnit();
    // An identifier already stored leaves the record and the order untouched and posts no notice,
    // so adding a city twice does not reset its settings.
    if (clocks.contains(identifier))
        return;
    clocks.insert(identifier, clock.first());
    saveDicoOfClocksUnit(clocks);

    QVariantList order = getClocksUnitOrder();
    // An empty order is rebuilt from the map, which already holds the new clock. With b and c
    // stored and a added, no order gives a, b, c by sorted key, while the order c, b becomes c, b,
    // a.
    if (order.isEmpty()) {
        for (const QString& id : clocks.keys())
            order.append(id);
    } else {
        order.append(identifier);
    }
    saveClocksUnitOrder(order);
    postListDidUpdate();
}

void ZVUCPreferences::removeCityWithIdentifier(const QString& identifier)
{
    QVariantMap clocks = getDicoOfClocksUnit();
    if (identifier.isNull() || !clocks.contains(identifier))
        return;
    clocks.remove(identifier);
    saveDicoOfClocksUnit(clocks);

    QVariantList order = getClocksUnitOrder();
    // Removes each occurrence, should the identifier be listed twice. The type check keeps
    // elements that are not strings but would convert to the same text.
    order.removeIf(
        [&](const QVariant& id) { return id.typeId() == QMetaType::QString && id.toString() == identifier; });
    saveClocksUnitOrder(order);
    postListDidUpdate();
}

QVariantMap ZVUCPreferences::getDicoOfClocksUnit()
{
    return QXPreferencesDB::sharedInstance().dicoForKey(clocksKey());
}

void ZVUCPreferences::saveDicoOfClocksUnit(const QVariantMap& clocks)
{
    QXPreferencesDB::sharedInstance().updateDicoForkey(clocks, clocksKey());
}

QVariantList ZVUCPreferences::getClocksUnitOrder()
{
    return QXPreferencesDB::sharedInstance().arrayForKey(orderKey());
}

void ZVUCPreferences::saveClocksUnitOrder(const QVariantList& order)
{
    QXPreferencesDB::sharedInstance().updateArrayForkey(order, orderKey());
}

QVariantMap ZVUCPreferences::defaultBusinessHours(const std::optional<QVariantMap>& workingHours)
{
    // The caller's table is returned as it is, even when empty or incomplete.
    if (workingHours)
        return *workingHours;
    QVariantMap table;
    // Two keys per hour, from 0 to 23.5, make 48 half hours. The value put in here is provisional,
    // as buildDefaultWorkingHours sets the status from the key.
    for (int hour = 0; hour < 24; ++hour) {
        table.insert(WorldClockRecord::workingHoursKeyForHours(hour), qlonglong(LedStatus::DoNotDisturb));
        table.insert(
            WorldClockRecord::workingHoursKeyForHours(hour + 0.5), qlonglong(LedStatus::DoNotDisturb));
    }
    return buildDefaultWorkingHours(table);
}

QVariantMap ZVUCPreferences::buildDefaultWorkingHours(QVariantMap workingHours)
{
    // Only values are replaced during the walk, never keys, so the iterator stays valid and the
    // map keeps its size.
    for (auto it = workingHours.begin(); it != workingHours.end(); ++it) {
        bool ok = false;
        const double hours = it.key().toDouble(&ok);
        // Keys that are not numbers, or that lie at 24 or beyond, keep the value they came with.
        if (!ok || hours >= 24.0)
            continue;
        LedStatus::Value status = LedStatus::DoNotDisturb;
        // Each range includes its start and excludes its end: 8.5 is DoNotDisturb, 9 and 16.5 are
        // BusinessHours, 17 and 19.5 are OutsideBusinessHours, and 20 is DoNotDisturb again.
        if (hours >= 9.0 && hours < 17.0)
            status = LedStatus::BusinessHours;
        else if (hours >= 17.0 && hours < 20.0)
            status = LedStatus::OutsideBusinessHours;
        it.value() = QVariant::fromValue<qlonglong>(status);
    }
    return workingHours;
}
