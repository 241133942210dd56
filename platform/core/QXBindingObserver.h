#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

class QXBindingSource;
// One live binding between a receiver property and a key path of a model: it watches the NOTIFY
// signal of every property along the path and of the receiver's property, and carries values
// across in both directions. Made and owned by qxbindToObjectWithKeyPath; use that instead.
class QXBindingObserver final : public QObject {
    Q_OBJECT
public:
    // Makes the binding named `name` of the receiver, replacing one of the same name; false (and
    // nothing changed) when the receiver has no such writable property or the key path is unusable.
    static bool bind(QObject* receiver, const QString& name, QObject* model, const QString& keyPath);
    static void unbind(const QObject* receiver, const QString& name);
    static bool isBound(const QObject* receiver, const QString& name);

    ~QXBindingObserver() override;

private slots:
    // A change along the key path other than through a shared source: an object along it went.
    void modelChanged();
    void receiverChanged();
    void endpointDestroyed();

private:
    friend class QXBindingSource;
    // A property along the key path changed.
    void sourceChanged(QXBindingSource& source);
    // Whether the source watches the property the key path ends at, and the receiver it sets.
    bool endsAt(const QXBindingSource* source) const
    {
        return !m_path.empty() && m_path.back().source == source;
    }
    QObject* receiver() const { return m_receiver; }

    QXBindingObserver(QObject* receiver, const QString& name, const QMetaProperty& receiverProperty,
        QObject* model, const QStringList& keys);
    void start();
    // Cuts every connection and deletes the observer, at once or, when it is in the middle of
    // carrying a value (whose side effects ended the binding), as soon as it is done.
    void dispose();

    struct Link {
        QPointer<QObject> object;
        QXBindingSource* source = nullptr; // watches the step's property; kept while this watches
        QMetaObject::Connection destroyed;
    };

    // Walks the key path, re-attaching to the objects along it, and answers the value at its end
    // (invalid when the path is broken).
    QVariant retarget();
    QVariant readStep(QObject* object, qsizetype step);
    void disconnectPath();
    void pushToReceiver(const QVariant& value);
    // Whether the receiver holds the value already (of the receiver property's type).
    bool receiverHolds(const QVariant& value);
    void writeBack();
    QObject* lastHolder() const;
    void enter() { ++m_busy; }
    void leave();

    const QObject* m_receiverKey;
    QString m_name;
    QPointer<QObject> m_receiver;
    QMetaProperty m_receiverProperty;
    // The receiver property's type, and the metacall of the class declaring it with the index there
    // (null: go through QMetaProperty), looked up once: every tick pushes through these.
    QMetaType m_receiverType;
    void (*m_receiverAccess)(QObject*, QMetaObject::Call, int, void**) = nullptr;
    int m_receiverIndex = -1;
    QPointer<QObject> m_model;
    QStringList m_keys;
    // The key path in the form property lookups take, and per step the property last found for the
    // object's class: ticks push through bindings many times a second, and a lookup by name walks
    // the class's properties each time.
    QList<QByteArray> m_keyNames;
    struct StepProperty {
        const QMetaObject* metaObject = nullptr;
        int index = -1;
    };
    std::vector<StepProperty> m_stepProperties;
    std::vector<Link> m_path;
    // The receiver's notify signal and both ends' destruction.
    QMetaObject::Connection m_endpointConnections[3];
    int m_busy = 0;
    bool m_disposed = false;
    bool m_writingReceiver = false;
    bool m_writingModel = false;
};
