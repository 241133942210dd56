#include "platform/events/CalendarStoreSettings.h"

#include "platform/core/PropertyList.h"
#include "platform/core/StandardPaths.h"

#include <QVariantMap>

namespace platform {

namespace {

const QString kAccessKey = QStringLiteral("eventsAccess");
const QString kSourcesKey = QStringLiteral("sourcePaths");

QVariantMap load()
{
    const std::optional<QVariant> value = PropertyList::readFile(CalendarStoreSettings::filePath());
    return value && value->typeId() == QMetaType::QVariantMap ? value->toMap() : QVariantMap();
}

bool store(const QString& key, const QVariant& value)
{
    QVariantMap map = load();
    map.insert(key, value);
    return PropertyList::writeFileAtomically(CalendarStoreSettings::filePath(), map);
}

} // namespace

QString CalendarStoreSettings::filePath()
{
    return StandardPaths::configFolder() + QStringLiteral("/calendar-store.plist");
}

CalendarStoreSettings::Authorization CalendarStoreSettings::authorization()
{
    const QVariant value = load().value(kAccessKey);
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return Authorization::NotDetermined;
    switch (value.toLongLong()) {
    case 1:
        return Authorization::Authorized;
    case 2:
        return Authorization::Denied;
    case 3:
        return Authorization::Restricted;
    default:
        return Authorization::NotDetermined;
    }
}

bool CalendarStoreSettings::setAuthorization(Authorization authorization)
{
    return store(kAccessKey, qlonglong(authorization));
}

QStringList CalendarStoreSettings::sourcePaths()
{
    QStringList paths;
    for (const QVariant& item : load().value(kSourcesKey).toList()) {
        if (item.typeId() == QMetaType::QString && !item.toString().isEmpty())
            paths.append(item.toString());
    }
    return paths;
}

bool CalendarStoreSettings::setSourcePaths(const QStringList& paths)
{
    return store(kSourcesKey, QVariant(paths).toList());
}

} // namespace platform
