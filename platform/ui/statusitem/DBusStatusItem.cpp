/*
 * Publishes a status item on the bus and decides whether the panel or a strip window shows it. The
 * constructor exports the object and the bus name, then follows the watcher service as it comes
 * and goes. A successful registration or the loss of the watcher ends in setInPanel(), which has
 * updateStrip() build or drop the strip before listeners are told. Setters keep their values
 * whatever the placement, and signal the bus only while the item is in a panel. The content widget
 * is borrowed: wherever the strip is destroyed, the widget is taken out of it first.
 */
#include "platform/ui/statusitem/DBusStatusItem.h"

#include "platform/ui/WindowHints.h"
#include "platform/ui/statusitem/DBusMenuExporter.h"
#include "platform/ui/statusitem/StatusNotifierItemAdaptor.h"
#include "platform/ui/statusitem/StatusStripWindow.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace platform {

namespace {
// The process id is the same for all items of a program, so this number keeps their bus names
// apart: process 4242 gets names ending in 4242-1, 4242-2 and so on.
int nextInstanceNumber()
{
    static int counter = 0;
    return ++counter;
}
} // namespace

DBusStatusItem::DBusStatusItem(const QString& itemId, const QDBusConnection& bus, QObject* parent)
    : StatusItem(parent)
    , m_bus(bus)
    , m_itemId(itemId)
{
    registerSniTypes();
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(nextInstanceNumber());
    // Has to exist before registerObject(), which with ExportAdaptors offers the adaptors attached
    // to this object.
    m_adaptor = new StatusNotifierItemAdaptor(this);
    if (m_bus.isConnected()) {
        // The object comes before the name, so that whoever sees the name appear finds the object
        // behind it. If the path is already taken, the name is not requested and the item stays
        // unexported.
        m_exported
            = m_bus.registerObject(QString::fromLatin1(itemPath), this, QDBusConnection::ExportAdaptors)
            && m_bus.registerService(m_serviceName);
        m_watcher = new QDBusServiceWatcher(QString::fromLatin1(watcherService), m_bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerWithWatcher(); });
        connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { watcherGone(); });
    }
    // The service watcher reports changes only, so a StatusNotifierWatcher that is already running
    // must be looked for here. In the other branch there is no content yet; the strip appears once
    // setContentWidget() brings some.
    if (m_exported && m_bus.interface()
        && m_bus.interface()->isServiceRegistered(QString::fromLatin1(watcherService)))
        registerWithWatcher();
    else
        updateStrip();
}

DBusStatusItem::~DBusStatusItem()
{
    m_menuExporter.reset();
    if (m_exported) {
        m_bus.unregisterService(m_serviceName);
        m_bus.unregisterObject(QString::fromLatin1(itemPath));
    }
    // A parent widget deletes its children, and the content does not belong to the strip.
    if (m_strip && m_content && m_content->parent() == m_strip.get())
        m_content->setParent(nullptr);
    if (!m_ownConnection.isEmpty()) {
        // QDBusConnection objects share one connection, so this member lets go of it before the
        // connection is dropped by name.
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_ownConnection);
    }
}

// Object paths are per connection: two items on a shared one would both want itemPath, and the
// second could not be exported. The name is stored after construction and tells the destructor to
// close the connection.
std::unique_ptr<DBusStatusItem> DBusStatusItem::onOwnConnection(const QString& itemId)
{
    static int connections = 0;
    const QString name = QStringLiteral("status-item-%1").arg(++connections);
    auto item = std::make_unique<DBusStatusItem>(
        itemId, QDBusConnection::connectToBus(QDBusConnection::SessionBus, name));
    item->m_ownConnection = name;
    return item;
}

void DBusStatusItem::registerWithWatcher()
{
    if (!m_exported)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(watcherService),
        QString::fromLatin1(watcherPath), QString::fromLatin1(watcherInterface),
        QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    // Asynchronous, so a slow watcher does not block the interface. An error reply counts as not
    // being in the panel, which keeps or brings back the strip.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        setInPanel(!pending->isError());
    });
}

void DBusStatusItem::watcherGone()
{
    setInPanel(false);
}

// An unchanged state still refreshes the strip but emits nothing. On a change the strip is settled
// first, so a slot of placementChanged() that asks for itemFrame() or stripWindow() gets the new
// answer.
void DBusStatusItem::setInPanel(bool inPanel)
{
    if (inPanel == m_inPanel) {
        updateStrip();
        return;
    }
    m_inPanel = inPanel;
    updateStrip();
    emit placementChanged(inPanel);
}

// Brings the strip in line with m_inPanel and m_content, and can be called at any time. No strip
// exists in a panel or without content.
void DBusStatusItem::updateStrip()
{
    if (m_inPanel || !m_content) {
        if (m_strip) {
            if (m_content && m_content->parent() == m_strip.get()) {
                m_content->hide();
                m_content->setParent(nullptr);
            }
            m_strip.reset();
        }
        return;
    }
    if (!m_strip) {
        m_strip = std::make_unique<StatusStripWindow>();
        m_strip->setRememberedPosition(m_stripPosition);
        // The position is kept here, not just in the window, so that a strip built anew after the
        // panel has gone returns to the same place.
        connect(m_strip.get(), &StatusStripWindow::moved, this, [this](const QPoint& position) {
            m_stripPosition = position;
            emit stripMoved(position);
        });
    }
    m_strip->setContent(m_content);
    m_strip->show();
}

void DBusStatusItem::setStripPosition(const std::optional<QPoint>& position)
{
    m_stripPosition = position;
    if (m_strip)
        m_strip->setRememberedPosition(position);
}

void DBusStatusItem::setIcon(const QList<QImage>& images)
{
    if (images == m_icons)
        return;
    m_icons = images;
    if (announces()) {
        ++m_iconAnnouncements;
        emit m_adaptor->NewIcon();
    }
}

void DBusStatusItem::setToolTip(const QString& title, const QString& text)
{
    if (title == m_toolTipTitle && text == m_toolTipText)
        return;
    m_toolTipTitle = title;
    m_toolTipText = text;
    // The strip shows the widget's own tooltip, which has one text: the title stands in when there
    // is no other.
    if (m_content)
        m_content->setToolTip(text.isEmpty() ? title : text);
    if (announces())
        emit m_adaptor->NewToolTip();
}

void DBusStatusItem::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    if (announces()) {
        emit m_adaptor->NewTitle();
        emit m_adaptor->XAyatanaNewLabel(m_title, m_title);
    }
}

void DBusStatusItem::setMenu(QMenu* menu)
{
    // The old exporter goes before the new one is made, as both use menuPath and a path holds one
    // object per connection.
    m_menuExporter.reset();
    if (menu && m_bus.isConnected())
        m_menuExporter = std::make_unique<DBusMenuExporter>(menu, QString::fromLatin1(menuPath), m_bus);
}

QString DBusStatusItem::menuObjectPath() const
{
    return m_menuExporter && m_menuExporter->isExported() ? m_menuExporter->path() : QString();
}

void DBusStatusItem::setContentWidget(QWidget* widget)
{
    if (m_content == widget)
        return;
    if (m_strip && m_content && m_content->parent() == m_strip.get()) {
        m_content->hide();
        m_content->setParent(nullptr);
    }
    m_content = widget;
    updateStrip();
}

// Takes the best source at hand: the strip's real place, then the last click, then an estimate
// from the panel's edge. Outside a panel with neither strip nor click the result is null.
QRect DBusStatusItem::itemFrame() const
{
    if (!m_inPanel && m_strip)
        return WindowHints::placeOnScreen(m_strip.get()).value_or(m_strip->frameGeometry());
    if (!m_lastClickFrame.isNull() || !m_inPanel)
        return m_lastClickFrame;
    // A host tells the item's place only with a click: until then the panel's edge tells it.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? trayPlace(screen->geometry(), screen->availableGeometry()) : QRect();
}

QRect DBusStatusItem::trayPlace(const QRect& screen, const QRect& available)
{
    const int top = available.top() - screen.top();
    const int bottom = screen.bottom() - available.bottom();
    const int left = available.left() - screen.left();
    const int right = screen.right() - available.right();
    // With a 1920 by 1080 screen at 0,0 and a free area starting at y 32, top is 32 and the others
    // 0, which gives the point 1919,31. Equal edges are settled in the order top, bottom, left,
    // right.
    const int largest = std::max({ top, bottom, left, right });
    if (largest <= 0)
        return QRect();
    if (largest == top)
        return QRect(available.right(), available.top() - 1, 1, 1);
    if (largest == bottom)
        return QRect(available.right(), available.bottom() + 1, 1, 1);
    if (largest == left)
        return QRect(available.left(), available.bottom(), 1, 1);
    return QRect(available.right(), available.bottom(), 1, 1);
}

SniPixmapList DBusStatusItem::iconPixmaps() const
{
    SniPixmapList list;
    for (const QImage& image : m_icons)
        if (!image.isNull())
            list << SniPixmap::fromImage(image);
    return list;
}

SniToolTip DBusStatusItem::toolTip() const
{
    SniToolTip tip;
    tip.title = m_toolTipTitle;
    tip.text = m_toolTipText;
    return tip;
}

QWidget* DBusStatusItem::stripWindow() const
{
    return m_strip.get();
}

void DBusStatusItem::hostClicked(Click click, const QPoint& screenPoint)
{
    // The host tells the click in the server's device pixels.
    m_lastClickFrame = WindowHints::fromDevicePixels(QRect(screenPoint, QSize(1, 1)));
    switch (click) {
    case Click::Primary:
        emit activated(screenPoint);
        break;
    case Click::Secondary:
        emit secondaryActivated(screenPoint);
        break;
    case Click::Context:
        emit contextMenuRequested(screenPoint);
        break;
    }
}

} // namespace platform
