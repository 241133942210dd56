#include "platform/core/QXBindingSource.h"

#include "platform/core/QXBindingObserver.h"

#include <QHash>
#include <QMetaProperty>
#include <algorithm>
#include <utility>

namespace {

using Key = std::pair<const QObject*, int>;

// Keyed by address only while the object lives: every observer leaves when its object goes.
QHash<Key, QXBindingSource*>& sources()
{
    static QHash<Key, QXBindingSource*> all;
    return all;
}

QHash<Key, QXBindingSource::ReceiverFilter>& filters()
{
    static QHash<Key, QXBindingSource::ReceiverFilter> all;
    return all;
}

} // namespace

void QXBindingSource::setReceiverFilter(QObject* object, const char* property, ReceiverFilter filter)
{
    const int index = object->metaObject()->indexOfProperty(property);
    if (index < 0)
        return;
    const Key key(object, index);
    if (filter.admits)
        filters().insert(key, filter);
    else
        filters().remove(key);
    // Dropped with the object, whose address may be taken again.
    if (filter.admits)
        QObject::connect(object, &QObject::destroyed, [key] { filters().remove(key); });
    if (QXBindingSource* source = sources().value(key)) {
        source->m_filter = filter;
        source->m_admittedKnown = false;
    }
}

void QXBindingSource::receiversChanged(QObject* object, const char* property)
{
    const int index = object->metaObject()->indexOfProperty(property);
    if (QXBindingSource* source = sources().value(Key(object, index)))
        source->m_admittedKnown = false;
}

void QXBindingSource::admit()
{
    m_admitted.clear();
    for (QXBindingObserver* observer : m_observers) {
        if (observer && (!observer->endsAt(this) || m_filter.admits(observer->receiver())))
            m_admitted.push_back(observer);
    }
    m_admittedKnown = true;
}

QXBindingSource* QXBindingSource::attach(QObject* object, int propertyIndex, QXBindingObserver* observer)
{
    const QMetaProperty property = object->metaObject()->property(propertyIndex);
    if (!property.hasNotifySignal())
        return nullptr;
    QXBindingSource*& source = sources()[Key(object, propertyIndex)];
    if (!source) {
        source = new QXBindingSource(object, propertyIndex);
        source->m_filter = filters().value(Key(object, propertyIndex));
        const QMetaObject& mo = staticMetaObject;
        source->m_connection
            = connect(object, property.notifySignal(), source, mo.method(mo.indexOfSlot("changed()")));
    }
    source->m_observers.push_back(observer);
    source->m_admittedKnown = false;
    ++source->m_live;
    return source;
}

QXBindingSource::QXBindingSource(QObject* object, int propertyIndex)
    : m_object(object)
    , m_propertyIndex(propertyIndex)
{
}

QXBindingSource::~QXBindingSource()
{
    forget();
}

void QXBindingSource::forget()
{
    auto it = sources().find(Key(m_object, m_propertyIndex));
    if (it != sources().end() && *it == this)
        sources().erase(it);
}

void QXBindingSource::detach(QXBindingObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return;
    const auto admitted = std::find(m_admitted.begin(), m_admitted.end(), observer);
    if (m_dispatching) {
        *it = nullptr;
        if (admitted != m_admitted.end())
            *admitted = nullptr;
        m_hasGaps = true;
    } else {
        m_observers.erase(it);
        if (admitted != m_admitted.end())
            m_admitted.erase(admitted);
    }
    if (--m_live == 0) {
        // A later attach makes a fresh source; this one goes once its change is over.
        forget();
        disconnect(m_connection);
        if (m_dispatching)
            deleteLater();
        else
            delete this;
    }
}

void QXBindingSource::changed()
{
    // A change narrowed by the filter goes through the observers it admits, worked out again
    // only after they may have changed (not while a change is told: the list is being walked).
    const bool narrowed = m_filter.admits && !(m_filter.all && m_filter.all());
    if (narrowed && !m_admittedKnown && m_dispatching == 0)
        admit();
    const bool filtersEach = narrowed && !m_admittedKnown;
    const std::vector<QXBindingObserver*>& told = narrowed && m_admittedKnown ? m_admitted : m_observers;
    // As with connections of their own, bindings that start watching during the change are not
    // told of it (they took the value as they started).
    const std::size_t count = told.size();
    ++m_dispatching;
    Change change;
    Change* const outer = std::exchange(m_change, &change);
    for (std::size_t i = 0; i < count && i < told.size(); ++i) {
        QXBindingObserver* observer = told[i];
        if (observer && (!filtersEach || !observer->endsAt(this) || m_filter.admits(observer->receiver())))
            observer->sourceChanged(*this);
        if (change.stale) {
            change.value.reset();
            change.stale = false;
        }
    }
    m_change = outer;
    if (outer)
        outer->stale = true;
    if (--m_dispatching == 0) {
        if (m_hasGaps) {
            m_hasGaps = false;
            std::erase(m_observers, nullptr);
            std::erase(m_admitted, nullptr);
        }
    }
}
