#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(
    QObject* receiver, const QString& name, const QObject* sender, Handler handler)
{
    if (!receiver || !handler)
        return;
    const quint64 id = m_nextId++;
    // A null name and an empty one both mean every notice.
    const QString key = name.isNull() ? QString(QLatin1String("")) : name;
    m_byName[key].emplace(id, Observer { receiver, sender, sender == nullptr, std::move(handler) });
    Receiver& entry = m_receivers[receiver];
    if (!entry.destroyedWatch)
        entry.destroyedWatch
            = connect(receiver, &QObject::destroyed, this, [this, receiver] { removeObserver(receiver); });
    entry.registrations.emplace_back(key, id);
    ++m_count;
}

void NotificationCenter::removeObserver(const QObject* receiver)
{
    removeRegistrations(receiver, nullptr);
}

void NotificationCenter::removeObserver(const QObject* receiver, const QString& name)
{
    const QString key = name.isNull() ? QString(QLatin1String("")) : name;
    removeRegistrations(receiver, &key);
}

void NotificationCenter::removeRegistrations(const QObject* receiver, const QString* name)
{
    const auto found = m_receivers.find(receiver);
    if (found == m_receivers.end())
        return;
    auto& registrations = found->registrations;
    const auto kept = std::remove_if(registrations.begin(), registrations.end(),
        [&](const std::pair<QString, quint64>& registration) {
            if (name && registration.first != *name)
                return false;
            const auto bucket = m_byName.find(registration.first);
            if (bucket != m_byName.end()) {
                bucket->erase(registration.second);
                if (bucket->empty())
                    m_byName.erase(bucket);
            }
            --m_count;
            return true;
        });
    registrations.erase(kept, registrations.end());
    // A receiver that observes and stops again (a view refreshing its observers) must not leave a
    // destruction watch behind each time.
    if (registrations.empty()) {
        disconnect(found->destroyedWatch);
        m_receivers.erase(found);
    }
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    post(Notification { name, object, userInfo });
}

void NotificationCenter::post(const Notification& notification)
{
    // Deliver, in registration order, to the observers registered now that are still registered
    // when their turn comes: the named ones merged with those of every notice.
    static const QString everyNotice = QStringLiteral("");
    std::vector<std::pair<quint64, bool>> ids; // (id, registered for every notice)
    const auto collect = [&](const QString& key, bool every) {
        const auto bucket = m_byName.constFind(key);
        if (bucket == m_byName.cend())
            return;
        for (const auto& [id, observer] : *bucket) {
            if (!observer.anySender
                && (observer.sender.isNull() || observer.sender.data() != notification.object))
                continue;
            ids.emplace_back(id, every);
        }
    };
    collect(notification.name, notification.name.isEmpty());
    const std::size_t named = ids.size();
    if (!notification.name.isEmpty()) {
        collect(everyNotice, true);
        std::inplace_merge(ids.begin(), ids.begin() + std::ptrdiff_t(named), ids.end());
    }

    for (const auto& [id, every] : ids) {
        const auto bucket = m_byName.find(every ? everyNotice : notification.name);
        if (bucket == m_byName.end())
            continue;
        const auto it = bucket->find(id);
        if (it == bucket->end() || it->second.receiver.isNull())
            continue;
        Handler handler = it->second.handler; // the observer may remove itself while running
        handler(notification);
    }
}

} // namespace platform
