#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariantMap>

namespace platform {

// One node of a menu layout as com.canonical.dbusmenu sends it: (ia{sv}av), the children being
// variants that each hold a node again.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// The properties of one item, (ia{sv}), in the answers about several items at once.
struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

// The names of properties taken from an item, (ias), in the property-change signal.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList names;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// One event of a group of events, (isvu).
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

// Registers the types with Qt's D-Bus marshalling (idempotent).
void registerDBusMenuTypes();

} // namespace platform

QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuItemKeys& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuItemKeys& item);
QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuEvent& event);

Q_DECLARE_METATYPE(platform::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(platform::DBusMenuItemProperties)
Q_DECLARE_METATYPE(platform::DBusMenuItemKeys)
Q_DECLARE_METATYPE(platform::DBusMenuEvent)
