#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    QObject* object = nullptr; // the sender, may be null
    QVariantMap userInfo;
};

// The in-process notice centre: notices are posted by name and delivered synchronously, on the
// posting thread, to every observer registered for that name (and for that sender, when one was
// given), in registration order. Observers are keyed by a receiver object and removed
// automatically when it is destroyed. Used from the main thread.
class NotificationCenter final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Registers `handler` for notices named `name` (empty: every notice) from `sender` (null: any).
    void addObserver(QObject* receiver, const QString& name, const QObject* sender, Handler handler);
    void addObserver(QObject* receiver, const QString& name, Handler handler)
    {
        addObserver(receiver, name, nullptr, std::move(handler));
    }
    // Removes every registration of the receiver, or only those for the given name.
    void removeObserver(const QObject* receiver);
    void removeObserver(const QObject* receiver, const QString& name);

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

    int observerCount() const { return static_cast<int>(m_observers.size()); }

private:
    struct Observer {
        quint64 id;
        QPointer<QObject> receiver;
        const QObject* receiverKey;
        QString name;
        QPointer<const QObject> sender;
        bool anySender;
        Handler handler;
    };
    void trackReceiver(QObject* receiver);
    void untrackIfUnused(const QObject* receiver);

    std::vector<Observer> m_observers;
    QHash<const QObject*, QMetaObject::Connection> m_tracked; // one destruction watch per receiver
    quint64 m_nextId = 1;
};

} // namespace platform
