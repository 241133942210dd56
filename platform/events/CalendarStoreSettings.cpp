/*
 * Keeps the calendar consent and the extra source paths under two keys of one preferences suite.
 * Getters ask the suite again on each call and check the type of what they find; setters change
 * one key and synchronize before returning.
 */
#include "platform/events/CalendarStoreSettings.h"

#include "platform/core/PreferencesSuite.h"

#include <QVariantMap>

namespace platform {

namespace {

const QString kAccessKey = QStringLiteral("eventsAccess");
const QString kSourcesKey = QStringLiteral("sourcePaths");

// Read and written as the program's settings are: only a regular file of a bounded size, parsed
// with the property-list reader's checks, a damaged one moved aside, each write atomic.
std::shared_ptr<PreferencesSuite> suite()
{
    return PreferencesSuite::suite(QStringLiteral("calendar-store"));
}

QVariantMap load()
{
    return suite()->dictionaryRepresentation();
}

bool store(const QString& key, const QVariant& value)
{
    const std::shared_ptr<PreferencesSuite> settings = suite();
    settings->setValue(key, value);
    return settings->synchronize();
}

} // namespace

QString CalendarStoreSettings::filePath()
{
    return suite()->filePath();
}

CalendarStoreSettings::Authorization CalendarStoreSettings::authorization()
{
    const QVariant value = load().value(kAccessKey);
    // A missing key, a boolean or a string such as "1" stops here, since toLongLong() would
    // convert the last two to 1, which means Authorized.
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
    // The number stored is the enumerator's value, which the switch in authorization() must match.
    return store(kAccessKey, qlonglong(authorization));
}

QStringList CalendarStoreSettings::sourcePaths()
{
    QStringList paths;
    for (const QVariant& item : load().value(kSourcesKey).toList()) {
        // Drops items one by one: "/a", "" and 5 give just "/a".
        if (item.typeId() == QMetaType::QString && !item.toString().isEmpty())
            paths.append(item.toString());
    }
    return paths;
}

bool CalendarStoreSettings::setSourcePaths(const QStringList& paths)
{
    // Stored as a list of string variants, the form sourcePaths() checks item by item.
    return store(kSourcesKey, QVariant(paths).toList());
}

} // namespace platform
