/*
 * Turns the com.canonical.dbusmenu structures into D-Bus arguments and back. Each pair of
 * operators writes and reads its fields in the same order, since that order is the signature on
 * the wire: a field moved in one must move in the other. The layout item is the recursive one, as
 * its children travel as variants that wrap further nodes. Wrapping a node goes through the
 * meta-type system, so registerDBusMenuTypes() has to run before a layout with children is sent.
 */
#include "platform/ui/statusitem/DBusMenuTypes.h"

#include <QDBusMetaType>

namespace platform {

void registerDBusMenuTypes()
{
    // A function-local static is initialised once, even if several threads arrive together, so
    // later calls do nothing more.
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        // The exporter's slots and signals name the list types by these aliases, and QtDBus looks
        // a parameter's type up by the name written there: without them it skips EventGroup and
        // ItemsPropertiesUpdated, and panels built on libdbusmenu cannot click anything.
        qRegisterMetaType<DBusMenuItemPropertiesList>("platform::DBusMenuItemPropertiesList");
        qRegisterMetaType<DBusMenuItemKeysList>("platform::DBusMenuItemKeysList");
        qRegisterMetaType<DBusMenuEventList>("platform::DBusMenuEventList");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace platform

QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // The element type is given up front because an empty array needs one too: an item without
    // children is still sent with an empty `av` in third place.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const platform::DBusMenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // The loop below appends, so children left in a reused target would end up in front of the new
    // ones.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        platform::DBusMenuLayoutItem node;
        const QVariant value = child.variant();
        // A child fresh from the bus is a QDBusArgument still to be read, and reading it calls
        // this operator again, one level deeper. A variant that already holds a decoded node is
        // taken over as it is; one with anything else gives a default node with id 0.
        if (value.canConvert<QDBusArgument>())
            value.value<QDBusArgument>() >> node;
        else
            node = value.value<platform::DBusMenuLayoutItem>();
        item.children << node;
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuItemProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuItemProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuItemKeys& item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuItemKeys& item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const platform::DBusMenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::DBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}
