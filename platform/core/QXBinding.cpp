/*
 * Forwards binding and unbinding to static methods of QXBindingObserver, keeping no state here.
 */
#include "platform/core/QXBinding.h"

#include "platform/core/QXBindingObserver.h"

bool qxbindToObjectWithKeyPath(
    QObject* receiver, const QString& name, QObject* object, const QString& keyPath)
{
    return QXBindingObserver::bind(receiver, name, object, keyPath);
}

void qxunbindToObjectWithKeyPath(QObject* receiver, const QString& name, QObject*, const QString&)
{
    // Receiver and name alone pick the binding to end.
    QXBindingObserver::unbind(receiver, name);
}
