/*
 * Serves the status item to the panel host without keeping values of its own: property reads here
 * fetch the current value from the item, and the three kinds of click go to hostClicked as a
 * point.
 */
#include "platform/ui/statusitem/StatusNotifierItemAdaptor.h"

#include "platform/ui/statusitem/DBusStatusItem.h"

namespace platform {

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(DBusStatusItem* item)
    : QDBusAbstractAdaptor(item)
    , m_item(item)
{
    // The signals here go out when emitted on the adaptor itself, not by relay from the item.
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::id() const
{
    return m_item->itemId();
}

QString StatusNotifierItemAdaptor::title() const
{
    return m_item->title();
}

SniPixmapList StatusNotifierItemAdaptor::iconPixmap() const
{
    return m_item->iconPixmaps();
}

QDBusObjectPath StatusNotifierItemAdaptor::menu() const
{
    const QString path = m_item->menuObjectPath();
    // An empty string is not a valid D-Bus object path, so an item without a menu gets a
    // placeholder.
    return QDBusObjectPath(path.isEmpty() ? QStringLiteral("/NO_DBUSMENU") : path);
}

SniToolTip StatusNotifierItemAdaptor::toolTip() const
{
    return m_item->toolTip();
}

void StatusNotifierItemAdaptor::Activate(int x, int y)
{
    m_item->hostClicked(DBusStatusItem::Click::Primary, QPoint(x, y));
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y)
{
    m_item->hostClicked(DBusStatusItem::Click::Secondary, QPoint(x, y));
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    m_item->hostClicked(DBusStatusItem::Click::Context, QPoint(x, y));
}

void StatusNotifierItemAdaptor::Scroll(int, const QString&) { }

} // namespace platform
