#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace platform {

struct UserNotification {
    // Chosen by the program; delivering a notification with the identifier of one still shown replaces it.
    QString identifier;
    QString title;
    QString subtitle;
    QString informativeText;
    // Action buttons as (key, label); the key comes back in activated().
    QList<QPair<QString, QString>> actions;
    bool playsSound = false;
    QVariantMap userInfo;
};

class UserNotificationWindow;

// User notifications: delivered to the desktop's notification server
// (org.freedesktop.Notifications on the session bus); when no server answers, shown by a small
// window of our own instead. Either way delivery is reported, and a click on the notification
// ("default") or on one of its actions comes back as activated(). Main thread only.
class UserNotificationCenter final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* defaultActionKey = "default";
    // Our own windows shown at once, at most; a newer one closes the oldest.
    static constexpr int kMaximumInAppWindows = 5;

    static UserNotificationCenter& shared();

    void deliver(const UserNotification& notification);
    void remove(const QString& identifier);
    void removeAll();
    QStringList deliveredIdentifiers() const;
    // True while notifications are shown by our own window because no server answered.
    bool isUsingFallback() const { return m_fallback; }

    // Forgets the fallback decision so the next delivery asks the server again (tests, bus restarts).
    void resetForTesting();

signals:
    void delivered(const QString& identifier);
    void activated(const QString& identifier, const QString& actionKey, const QVariantMap& userInfo);
    void closed(const QString& identifier);

private slots:
    void onActionInvoked(uint serverId, const QString& actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    UserNotificationCenter();
    ~UserNotificationCenter() override;
    void connectToServer();
    void showInApp(const UserNotification& notification);
    QString identifierForServerId(uint serverId) const;

    struct Shown {
        UserNotification notification;
        uint serverId = 0; // 0 while pending or when shown in-app
        quint64 delivery = 0;
    };
    QHash<QString, Shown> m_shown;
    QHash<QString, QPointer<UserNotificationWindow>> m_windows;
    QStringList m_windowOrder; // identifiers of our own windows, oldest first
    quint64 m_deliveries = 0;
    bool m_connected = false;
    bool m_fallback = false;
};

} // namespace platform
