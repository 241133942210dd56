#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    QObject* object = nullptr; // the sender, may be null
    QVariantMap userInfo;
};

// The in-process notice centre: notices are posted by name and delivered synchronously to every
// observer registered for that name (and for that sender, when one was given), in registration
// order. Observers are keyed by a receiver object and removed automatically when it is destroyed.
// Used from the main thread; a notice posted on another thread is delivered on the centre's
// thread, once it gets there. The default centre lasts until the process ends.
//
// Observers are indexed by notice name and by receiver, so a post costs what its own observers
// cost and removing a receiver what its registrations cost, however many others there are.
// Observers may add or remove observers (themselves included) while a notice is delivered.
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

    int observerCount() const { return m_count; }

private:
    struct Observer {
        QPointer<QObject> receiver;
        QPointer<const QObject> sender;
        bool anySender;
        Handler handler;
    };
    // A receiver's registrations (name slot, id), and the one destruction watch it keeps until it
    // is destroyed, however often it observes and stops again.
    struct Receiver {
        std::vector<std::pair<int, quint64>> registrations;
        QMetaObject::Connection destroyedWatch;
    };
    int slotForName(const QString& name);
    void removeRegistrations(const QObject* receiver, std::optional<int> slot);

    // One slot per notice name ("" for every notice); each holds its observers by id, which is
    // the registration order.
    QHash<QString, int> m_slots;
    std::vector<std::map<quint64, Observer>> m_observers;
    QHash<const QObject*, Receiver> m_receivers;
    quint64 m_nextId = 1;
    int m_count = 0;
};

} // namespace platform
