#include "platform/core/NotificationCenter.h"

#include <QThread>

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: objects destroyed at exit (a window that dies mid-resize posts on its way
    // out, a receiver removes itself) may still reach it after static destructors ran.
    static NotificationCenter* const center = new NotificationCenter;
    return *center;
}

int NotificationCenter::slotForName(const QString& name)
{
    // Slots are never given back: the program uses a few dozen names, each for its whole run.
    const auto found = m_slots.constFind(name);
    if (found != m_slots.cend())
        return *found;
    const int slot = int(m_observers.size());
    m_observers.emplace_back();
    m_slots.insert(name, slot);
    return slot;
}

void NotificationCenter::addObserver(
    QObject* receiver, const QString& name, const QObject* sender, Handler handler)
{
    if (!receiver || !handler)
        return;
    const quint64 id = m_nextId++;
    const int slot = slotForName(name); // a null name and an empty one both mean every notice
    m_observers[std::size_t(slot)].emplace(
        id, Observer { receiver, sender, sender == nullptr, std::move(handler) });
    Receiver& entry = m_receivers[receiver];
    if (!entry.destroyedWatch)
        entry.destroyedWatch = connect(receiver, &QObject::destroyed, this, [this, receiver] {
            removeRegistrations(receiver, std::nullopt);
            m_receivers.remove(receiver);
        });
    entry.registrations.emplace_back(slot, id);
    ++m_count;
}

void NotificationCenter::removeObserver(const QObject* receiver)
{
    removeRegistrations(receiver, std::nullopt);
}

void NotificationCenter::removeObserver(const QObject* receiver, const QString& name)
{
    const auto found = m_slots.constFind(name);
    if (found != m_slots.cend())
        removeRegistrations(receiver, *found);
}

void NotificationCenter::removeRegistrations(const QObject* receiver, std::optional<int> slot)
{
    const auto found = m_receivers.find(receiver);
    if (found == m_receivers.end())
        return;
    auto& registrations = found->registrations;
    const auto kept = std::remove_if(
        registrations.begin(), registrations.end(), [&](const std::pair<int, quint64>& registration) {
            if (slot && registration.first != *slot)
                return false;
            m_observers[std::size_t(registration.first)].erase(registration.second);
            --m_count;
            return true;
        });
    registrations.erase(kept, registrations.end());
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    post(Notification { name, object, userInfo });
}

void NotificationCenter::post(const Notification& notification)
{
    // Observers run on the centre's thread: a notice posted on another thread goes there, in
    // order with the other notices posted from that thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, notification] { post(notification); }, Qt::QueuedConnection);
        return;
    }
    // Deliver, in registration order, to the observers registered now that are still registered
    // when their turn comes: the named ones merged with those of every notice.
    std::vector<std::pair<quint64, int>> ids; // (id, slot)
    const auto collect = [&](const QString& key) {
        const auto found = m_slots.constFind(key);
        if (found == m_slots.cend())
            return;
        const int slot = *found;
        for (const auto& [id, observer] : m_observers[std::size_t(slot)]) {
            if (!observer.anySender
                && (observer.sender.isNull() || observer.sender.data() != notification.object))
                continue;
            ids.emplace_back(id, slot);
        }
    };
    collect(notification.name);
    if (!notification.name.isEmpty()) {
        const std::size_t named = ids.size();
        collect(QString());
        std::inplace_merge(ids.begin(), ids.begin() + std::ptrdiff_t(named), ids.end());
    }

    for (const auto& [id, slot] : ids) {
        auto& observers = m_observers[std::size_t(slot)];
        const auto it = observers.find(id);
        if (it == observers.end() || it->second.receiver.isNull())
            continue;
        Handler handler = it->second.handler; // the observer may remove itself while running
        handler(notification);
    }
}

} // namespace platform
