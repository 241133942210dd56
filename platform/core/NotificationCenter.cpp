#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::trackReceiver(QObject* receiver)
{
    if (!m_tracked.contains(receiver))
        m_tracked.insert(receiver,
            connect(receiver, &QObject::destroyed, this, [this, receiver] { removeObserver(receiver); }));
}

// A receiver that observes and stops again (a view refreshing its observers) must not leave a
// destruction watch behind each time.
void NotificationCenter::untrackIfUnused(const QObject* receiver)
{
    const bool used = std::any_of(m_observers.begin(), m_observers.end(),
        [receiver](const Observer& o) { return o.receiverKey == receiver; });
    if (!used)
        disconnect(m_tracked.take(receiver));
}

void NotificationCenter::addObserver(
    QObject* receiver, const QString& name, const QObject* sender, Handler handler)
{
    if (!receiver || !handler)
        return;
    trackReceiver(receiver);
    m_observers.push_back(
        Observer { m_nextId++, receiver, receiver, name, sender, sender == nullptr, std::move(handler) });
}

void NotificationCenter::removeObserver(const QObject* receiver)
{
    std::erase_if(m_observers, [receiver](const Observer& o) { return o.receiverKey == receiver; });
    untrackIfUnused(receiver);
}

void NotificationCenter::removeObserver(const QObject* receiver, const QString& name)
{
    std::erase_if(
        m_observers, [&](const Observer& o) { return o.receiverKey == receiver && o.name == name; });
    untrackIfUnused(receiver);
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    post(Notification { name, object, userInfo });
}

void NotificationCenter::post(const Notification& notification)
{
    // Observers may add or remove observers while being told; deliver to those registered now
    // that are still registered when their turn comes.
    std::vector<quint64> ids;
    for (const Observer& o : m_observers) {
        if (!o.name.isEmpty() && o.name != notification.name)
            continue;
        if (!o.anySender && (o.sender.isNull() || o.sender.data() != notification.object))
            continue;
        ids.push_back(o.id);
    }
    for (quint64 id : ids) {
        auto it = std::find_if(
            m_observers.begin(), m_observers.end(), [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end() || it->receiver.isNull())
            continue;
        Handler handler = it->handler; // the observer may remove itself while running
        handler(notification);
    }
}

} // namespace platform
