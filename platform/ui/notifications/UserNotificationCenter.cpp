/*
 * Tracks each notification by the program's identifier and routes it to the desktop server or to
 * an in-app window. deliver records an entry in m_shown and sends Notify without blocking; the
 * answer either files the server's id in that entry or switches to showInApp. Server signals are
 * mapped back through that id, while windows report by their own signals, so both routes end in
 * the same delivered, activated and closed signals. Entries are taken out of the tables before
 * their window closes, because later handlers read a missing entry as already dealt with.
 */
#include "platform/ui/notifications/UserNotificationCenter.h"

#include "platform/core/Log.h"
#include "platform/ui/notifications/UserNotificationWindow.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCallTimeoutMs = 3000;

QString bodyText(const UserNotification& n)
{
    QStringList lines;
    if (!n.subtitle.isEmpty())
        lines << n.subtitle;
    if (!n.informativeText.isEmpty())
        lines << n.informativeText;
    // The body may carry simple markup on some servers: keep the text literal.
    return lines.join(QLatin1Char('\n')).toHtmlEscaped();
}
} // namespace

UserNotificationCenter& UserNotificationCenter::shared()
{
    static UserNotificationCenter* center = new UserNotificationCenter; // lives as long as the process
    return *center;
}

UserNotificationCenter::UserNotificationCenter() = default;
UserNotificationCenter::~UserNotificationCenter() = default;

void UserNotificationCenter::connectToServer()
{
    // Connecting twice would run the slots twice for each signal. Without a bus the flag stays
    // false, so the next delivery tries again.
    if (m_connected)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    m_connected = true;
}

void UserNotificationCenter::deliver(const UserNotification& notification)
{
    const QString identifier = notification.identifier;
    // Read before the insert below overwrites the entry. An identifier not yet shown gives 0,
    // which asks the server for a new notification instead of a replacement.
    const uint replacesId = m_shown.value(identifier).serverId;
    // Taken out of the table first, so the destroyed handler finds nothing and does not report a
    // replaced notification as closed.
    if (auto window = m_windows.take(identifier))
        window->close();
    // Only the answer to the latest delivery under an identifier may show it.
    const quint64 delivery = ++m_deliveries;
    // The old server id stays in the entry until the answer comes, so a click or a remove in the
    // meantime still finds the notification on screen.
    m_shown.insert(identifier, Shown { notification, replacesId, delivery });

    QDBusConnection bus = QDBusConnection::sessionBus();
    // A server that started after we fell back takes over again.
    if (m_fallback && bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService))
        m_fallback = false;
    if (m_fallback || !bus.isConnected()) {
        showInApp(notification);
        return;
    }
    // Subscribed before Notify is sent, so an early click is not missed.
    connectToServer();

    // The protocol wants a flat list in which keys and labels alternate: key, label, key, label.
    QStringList actions;
    for (const auto& action : notification.actions)
        actions << action.first << action.second;
    QVariantMap hints;
    if (notification.playsSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The final -1 leaves the display time to the server.
    call << QCoreApplication::applicationName() << replacesId << QString() << notification.title << bodyText(notification)
         << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, notification, delivery] {
        watcher->deleteLater();
        QDBusPendingReply<uint> reply = *watcher;
        // Looked up afresh because the table may have changed during the call. If "a" is delivered
        // twice before an answer, its entry carries the second number, so the first answer counts
        // as out of date.
        auto it = m_shown.find(notification.identifier);
        if (it != m_shown.end() && it->delivery != delivery)
            it = m_shown.end(); // replaced while the server was still answering
        if (reply.isError()) {
            // Several calls can fail together; the flag limits the log to one line for each switch
            // to the fallback.
            if (!m_fallback)
                Log::info(QStringLiteral("No notification server answered (%1); showing notifications in the program")
                              .arg(reply.error().name()));
            m_fallback = true;
            if (it != m_shown.end())
                showInApp(notification);
            return;
        }
        if (it == m_shown.end()) {
            // Removed while the server was still answering: take it back down.
            QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                                QStringLiteral("CloseNotification"));
            close << reply.value();
            QDBusConnection::sessionBus().asyncCall(close);
            return;
        }
        // Stored before the signal, so a receiver that calls remove at once has an id to close.
        it->serverId = reply.value();
        emit delivered(notification.identifier);
    });
}

void UserNotificationCenter::showInApp(const UserNotification& notification)
{
    const QString identifier = notification.identifier;
    if (auto shown = m_windows.take(identifier))
        shown->close();
    // A burst of notifications must not cover the screen: the oldest windows give way.
    m_windowOrder.removeAll(identifier);
    // The identifier was taken out of the order first, so showing it again does not push out
    // another window. With five others listed, the oldest goes and the new one makes five again.
    while (m_windowOrder.size() >= kMaximumInAppWindows) {
        const QString oldest = m_windowOrder.takeFirst();
        m_shown.remove(oldest);
        if (auto window = m_windows.take(oldest))
            window->close();
        emit closed(oldest);
    }
    m_windowOrder.append(identifier);
    auto* window = new UserNotificationWindow(notification);
    connect(window, &UserNotificationWindow::actionChosen, this, [this, identifier](const QString& key) {
        // The user data is looked up at the click, not captured. The window emits its choice
        // before closing, so the entry is still there.
        emit activated(identifier, key, m_shown.value(identifier).notification.userInfo);
    });
    // A window that closed by itself (time-out or click) leaves a null entry behind; one that was
    // replaced or removed was taken out of the table already.
    connect(window, &QObject::destroyed, this, [this, identifier] {
        // Qt clears the QPointer before it emits destroyed, so null means the window of this
        // entry. A newer window under the same identifier is not null and is left alone.
        if (m_windows.contains(identifier) && m_windows.value(identifier).isNull()) {
            m_windows.remove(identifier);
            m_windowOrder.removeAll(identifier);
            m_shown.remove(identifier);
            emit closed(identifier);
        }
    });
    m_windows.insert(identifier, window);
    window->show();
    emit delivered(identifier);
}

void UserNotificationCenter::remove(const QString& identifier)
{
    const auto it = m_shown.find(identifier);
    if (it == m_shown.end())
        return;
    // Copied first, since erasing ends the iterator. No closed signal follows: the server's later
    // NotificationClosed no longer finds an entry.
    const uint serverId = it->serverId;
    m_shown.erase(it);
    m_windowOrder.removeAll(identifier);
    if (auto window = m_windows.take(identifier))
        window->close();
    // An id of 0 means an in-app window or a call still pending; the answer handler in deliver
    // takes a pending one down.
    if (serverId != 0) {
        QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        close << serverId;
        QDBusConnection::sessionBus().asyncCall(close);
    }
}

void UserNotificationCenter::removeAll()
{
    // A copy of the keys, because remove changes m_shown during the loop.
    const QStringList identifiers = m_shown.keys();
    for (const QString& identifier : identifiers)
        remove(identifier);
}

QStringList UserNotificationCenter::deliveredIdentifiers() const { return m_shown.keys(); }

QString UserNotificationCenter::identifierForServerId(uint serverId) const
{
    // Pending and in-app entries share the id 0, so 0 must never match.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        if (serverId != 0 && it->serverId == serverId)
            return it.key();
    return {};
}

void UserNotificationCenter::onActionInvoked(uint serverId, const QString& actionKey)
{
    const QString identifier = identifierForServerId(serverId);
    if (identifier.isEmpty())
        return; // another program's notification
    emit activated(identifier, actionKey, m_shown.value(identifier).notification.userInfo);
}

void UserNotificationCenter::onNotificationClosed(uint serverId, uint)
{
    const QString identifier = identifierForServerId(serverId);
    if (identifier.isEmpty())
        return;
    // Removed before the signal, so a receiver may deliver the same identifier again and start
    // with a fresh entry.
    m_shown.remove(identifier);
    emit closed(identifier);
}

void UserNotificationCenter::resetForTesting()
{
    // Closing only schedules the deletion. By the time the windows are destroyed the tables are
    // empty, so no closed signals go out.
    for (auto& window : m_windows)
        if (window)
            window->close();
    m_windows.clear();
    m_windowOrder.clear();
    m_shown.clear();
    // m_connected stays set because the bus subscriptions remain. m_deliveries also runs on, so a
    // late answer cannot match a newer delivery.
    m_fallback = false;
}

} // namespace platform
