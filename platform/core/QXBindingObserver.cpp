#include "platform/core/QXBindingObserver.h"

#include "platform/core/Log.h"
#include "platform/core/QXBindingSource.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QVarLengthArray>
#include <optional>

namespace {

QMetaMethod slotNamed(const char* signature)
{
    const QMetaObject& mo = QXBindingObserver::staticMetaObject;
    return mo.method(mo.indexOfSlot(signature));
}

// The value in the form the destination property takes; an absent value (a broken key path)
// becomes the destination's empty value, as a nil does for a bound control.
std::optional<QVariant> convertedTo(const QVariant& value, QMetaType type)
{
    if (type == QMetaType::fromType<QVariant>())
        return value;
    if (!value.isValid())
        return QVariant(type);
    if (value.metaType() == type)
        return value;
    QVariant converted = value;
    if (!converted.convert(type))
        return std::nullopt;
    return converted;
}

// Receiver -> binding name -> binding. Keyed by address only while the receiver lives: a binding
// leaves when either side is destroyed.
QHash<const QObject*, QHash<QString, QXBindingObserver*>>& registry()
{
    static QHash<const QObject*, QHash<QString, QXBindingObserver*>> bindings;
    return bindings;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.metaType() == b.metaType() && a == b;
}

// QMetaProperty reaches a QObject's property through qt_metacall, which walks every class of the
// object's hierarchy down to QObject (QWidget's sixty properties included) and sums their
// property counts on each access. Bound views take a value on every clock tick, and that walk was
// most of what a tick cost, so these call the static metacall of the class that declares the
// property, as QMetaProperty itself does for the classes whose meta-object asks for it. Only for
// an object of that class (the static metacall casts to it); otherwise the general way.
QMetaObject::Data::StaticMetacallFunction staticAccess(const QObject* object, const QMetaProperty& property)
{
    const QMetaObject* declaring = property.enclosingMetaObject();
    if (!object || !declaring || !object->metaObject()->inherits(declaring))
        return nullptr;
    return declaring->d.static_metacall;
}

QVariant readProperty(const QObject* object, const QMetaProperty& property)
{
    const auto access = staticAccess(object, property);
    if (!access)
        return property.read(object);
    const QMetaType type = property.metaType();
    QVariant value;
    int status = -1;
    void* argv[] = { nullptr, &value, &status };
    if (type == QMetaType::fromType<QVariant>()) {
        argv[0] = &value;
    } else {
        value = QVariant(type, nullptr);
        argv[0] = value.data();
    }
    access(const_cast<QObject*>(object), QMetaObject::ReadProperty, property.relativePropertyIndex(), argv);
    if (status != -1)
        return value;
    if (type != QMetaType::fromType<QVariant>() && argv[0] != value.data())
        return QVariant(type, argv[0]);
    return value;
}

using Metacall = void (*)(QObject*, QMetaObject::Call, int, void**);

// Writes through the declaring class's metacall (`index` relative to it); `value` is already of the
// property's type. The setter takes its argument by value or by const reference, so the value is
// handed over without a copy of its own.
void writeThrough(QObject* object, Metacall access, int index, QMetaType type, const QVariant& value)
{
    int status = -1;
    int flags = 0;
    auto* data = const_cast<void*>(type == QMetaType::fromType<QVariant>() ? &value : value.constData());
    void* argv[] = { data, const_cast<QVariant*>(&value), &status, &flags };
    access(object, QMetaObject::WriteProperty, index, argv);
}

void writeProperty(QObject* object, const QMetaProperty& property, const QVariant& value)
{
    const auto access = staticAccess(object, property);
    if (!access || !property.isWritable() || value.metaType() != property.metaType()) {
        property.write(object, value);
        return;
    }
    writeThrough(object, access, property.relativePropertyIndex(), property.metaType(), value);
}

// Reads a property of a plain arithmetic type through its declaring class's metacall and compares
// it with the value (of that type): no variant, no type-erased construction or comparison. Answers
// nothing when the metacall answered in some other way.
template <typename T>
std::optional<bool> holdsPlain(QObject* receiver, Metacall access, int index, const QVariant& value)
{
    T held {};
    QVariant unused;
    int status = -1;
    void* argv[] = { &held, &unused, &status };
    access(receiver, QMetaObject::ReadProperty, index, argv);
    if (status != -1 || argv[0] != &held)
        return std::nullopt;
    return held == *static_cast<const T*>(value.constData());
}

} // namespace

bool QXBindingObserver::bind(QObject* receiver, const QString& name, QObject* model, const QString& keyPath)
{
    if (!receiver || !model || name.isEmpty())
        return false;
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    if (keys.contains(QString())) {
        platform::Log::warning(
            QStringLiteral("Binding of %1: the key path \"%2\" is not usable").arg(name, keyPath));
        return false;
    }
    const QMetaObject* mo = receiver->metaObject();
    const int index = mo->indexOfProperty(name.toUtf8().constData());
    if (index < 0 || !mo->property(index).isWritable()) {
        platform::Log::warning(QStringLiteral("Binding of %1: %2 has no such writable property")
                                   .arg(name, QLatin1String(mo->className())));
        return false;
    }
    const QByteArray firstKey = keys.first().toUtf8();
    if (model->metaObject()->indexOfProperty(firstKey.constData()) < 0
        && !model->dynamicPropertyNames().contains(firstKey)) {
        platform::Log::warning(QStringLiteral("Binding of %1: %2 has no property %3")
                                   .arg(name, QLatin1String(model->metaObject()->className()), keys.first()));
        return false;
    }
    unbind(receiver, name);
    auto* observer = new QXBindingObserver(receiver, name, mo->property(index), model, keys);
    registry()[receiver].insert(name, observer);
    // From here on the observer may end itself (a side effect of the first value can unbind it).
    observer->start();
    return true;
}

void QXBindingObserver::unbind(const QObject* receiver, const QString& name)
{
    auto it = registry().find(receiver);
    if (it == registry().end())
        return;
    if (QXBindingObserver* observer = it->value(name))
        observer->dispose();
}

bool QXBindingObserver::isBound(const QObject* receiver, const QString& name)
{
    return registry().value(receiver).contains(name);
}

QXBindingObserver::QXBindingObserver(QObject* receiver, const QString& name,
    const QMetaProperty& receiverProperty, QObject* model, const QStringList& keys)
    : m_receiverKey(receiver)
    , m_name(name)
    , m_receiver(receiver)
    , m_receiverProperty(receiverProperty)
    , m_receiverType(receiverProperty.metaType())
    , m_receiverAccess(staticAccess(receiver, receiverProperty))
    , m_receiverIndex(receiverProperty.relativePropertyIndex())
    , m_model(model)
    , m_keys(keys)
    , m_stepProperties(static_cast<std::size_t>(keys.size()))
{
    for (const QString& key : keys)
        m_keyNames.append(key.toUtf8());
    if (m_receiverProperty.hasNotifySignal())
        m_endpointConnections[0]
            = connect(receiver, m_receiverProperty.notifySignal(), this, slotNamed("receiverChanged()"));
    m_endpointConnections[1]
        = connect(receiver, &QObject::destroyed, this, &QXBindingObserver::endpointDestroyed);
    if (model != receiver)
        m_endpointConnections[2]
            = connect(model, &QObject::destroyed, this, &QXBindingObserver::endpointDestroyed);
}

void QXBindingObserver::start()
{
    enter();
    pushToReceiver(retarget());
    leave();
}

QXBindingObserver::~QXBindingObserver()
{
    disconnectPath();
}

void QXBindingObserver::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    auto it = registry().find(m_receiverKey);
    if (it != registry().end() && it->value(m_name) == this) {
        it->remove(m_name);
        if (it->isEmpty())
            registry().erase(it);
    }
    disconnectPath();
    disconnect();
    // By their handles: asking to cut every connection between a shared model (the timer) and this
    // observer searches all of the model's connections, one per bound view.
    for (const QMetaObject::Connection& connection : m_endpointConnections)
        disconnect(connection);
    if (m_busy == 0)
        delete this;
}

void QXBindingObserver::leave()
{
    if (--m_busy == 0 && m_disposed)
        delete this;
}

void QXBindingObserver::disconnectPath()
{
    for (Link& link : m_path) {
        if (link.source)
            link.source->detach(this);
        disconnect(link.destroyed);
    }
    m_path.clear();
}

// Walks the key path from the model, re-attaching to the objects along it when any of them was
// replaced, and keeps the value found at its end.
QVariant QXBindingObserver::readStep(QObject* object, qsizetype step)
{
    StepProperty& cached = m_stepProperties[static_cast<std::size_t>(step)];
    const QMetaObject* mo = object->metaObject();
    if (cached.metaObject != mo) {
        cached.metaObject = mo;
        cached.index = mo->indexOfProperty(m_keyNames[step].constData());
    }
    // A declared property reads as QObject::property would; a dynamic one goes the long way.
    if (cached.index >= 0)
        return readProperty(object, mo->property(cached.index));
    return object->property(m_keyNames[step].constData());
}

QVariant QXBindingObserver::retarget()
{
    QVarLengthArray<QObject*, 4> objects;
    QVariant value;
    QObject* object = m_model;
    for (qsizetype i = 0; object && i < m_keys.size(); ++i) {
        objects.push_back(object);
        const QVariant step = readStep(object, i);
        if (i + 1 == m_keys.size())
            value = step;
        else
            object = step.value<QObject*>();
    }
    const bool same = static_cast<std::size_t>(objects.size()) == m_path.size()
        && std::equal(objects.begin(), objects.end(), m_path.begin(),
            [](QObject* o, const Link& link) { return link.object == o; });
    if (same)
        return value;
    disconnectPath();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        QObject* o = objects[i];
        Link link { o, nullptr, {} };
        const int index = o->metaObject()->indexOfProperty(m_keyNames[static_cast<qsizetype>(i)].constData());
        if (index >= 0)
            link.source = QXBindingSource::attach(o, index, this);
        // The model itself ending ends the binding; an object further along may go away while its
        // owner lives on, which then answers a different object (or none).
        if (i > 0)
            link.destroyed = connect(o, &QObject::destroyed, this, &QXBindingObserver::modelChanged);
        m_path.push_back(std::move(link));
    }
    return value;
}

QObject* QXBindingObserver::lastHolder() const
{
    if (m_path.size() != static_cast<std::size_t>(m_keys.size()))
        return nullptr;
    return m_path.back().object;
}

void QXBindingObserver::pushToReceiver(const QVariant& modelValue)
{
    if (m_disposed || !m_receiver)
        return;
    // The value as it is when it has the receiver's type already, as it mostly has.
    const QVariant* value = &modelValue;
    std::optional<QVariant> converted;
    if (m_receiverType != QMetaType::fromType<QVariant>() && modelValue.metaType() != m_receiverType) {
        converted = convertedTo(modelValue, m_receiverType);
        if (!converted) {
            platform::Log::warning(QStringLiteral("Binding of %1: cannot use a %2 value")
                                       .arg(QLatin1String(m_receiverProperty.name()),
                                           QLatin1String(modelValue.metaType().name())));
            return;
        }
        value = &*converted;
    }
    if (receiverHolds(*value))
        return;
    QScopedValueRollback<bool> writing(m_writingReceiver, true);
    if (m_receiverAccess)
        writeThrough(m_receiver, m_receiverAccess, m_receiverIndex, m_receiverType, *value);
    else
        writeProperty(m_receiver, m_receiverProperty, *value);
}

bool QXBindingObserver::receiverHolds(const QVariant& value)
{
    // The arithmetic types that bound views take on every tick (dates are seconds as doubles) are
    // read and compared as what they are; the rest, as variants.
    std::optional<bool> holds;
    const auto plain = [&](auto held) {
        return holdsPlain<decltype(held)>(m_receiver, m_receiverAccess, m_receiverIndex, value);
    };
    if (m_receiverAccess && value.metaType() == m_receiverType) {
        switch (m_receiverType.id()) {
        case QMetaType::Double:
            holds = plain(0.0);
            break;
        case QMetaType::Int:
            holds = plain(0);
            break;
        case QMetaType::Bool:
            holds = plain(false);
            break;
        case QMetaType::LongLong:
            holds = plain(qlonglong(0));
            break;
        default:
            break;
        }
    }
    return holds ? *holds : sameValue(readProperty(m_receiver, m_receiverProperty), value);
}

void QXBindingObserver::writeBack()
{
    QObject* holder = lastHolder();
    if (!holder || !m_receiver)
        return;
    const QMetaObject* mo = holder->metaObject();
    const int index = mo->indexOfProperty(m_keyNames.last().constData());
    if (index < 0 || !mo->property(index).isWritable())
        return;
    const QMetaProperty property = mo->property(index);
    const std::optional<QVariant> value
        = convertedTo(m_receiverProperty.read(m_receiver), property.metaType());
    if (!value || sameValue(property.read(holder), *value))
        return;
    {
        QScopedValueRollback<bool> writing(m_writingModel, true);
        property.write(holder, *value);
    }
    // The model may have adjusted what it was given (a clamp, a rounding): show what it holds.
    pushToReceiver(retarget());
}

void QXBindingObserver::modelChanged()
{
    if (m_disposed)
        return;
    enter();
    const QVariant value = retarget();
    if (!m_writingModel)
        pushToReceiver(value);
    leave();
}

void QXBindingObserver::sourceChanged(QXBindingSource& source)
{
    if (m_disposed)
        return;
    // A single key: the path is the model alone and stays so; only the value changed, which one
    // read serves for every binding of the source.
    if (m_keys.size() != 1 || source.object() != m_model.data()) {
        modelChanged();
        return;
    }
    enter();
    std::optional<QVariant>& value = source.changedValue();
    if (!value)
        value = readStep(m_model, 0);
    if (!m_writingModel)
        pushToReceiver(*value);
    leave();
}

void QXBindingObserver::receiverChanged()
{
    if (m_disposed || m_writingReceiver || m_writingModel)
        return;
    enter();
    writeBack();
    leave();
}

void QXBindingObserver::endpointDestroyed()
{
    dispose();
}
