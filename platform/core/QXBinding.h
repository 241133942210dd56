#pragma once

#include <QObject>
#include <QString>

// The program-wide binding pair: ties a property of the receiver (named by `name`, e.g.
// "windowColor", "value", "enabled") to a dotted key path of properties of `object`. The receiver
// takes the current value at once and again after every change of any object along the key path;
// an edit of an editable control's value is written back. One binding per receiver and name:
// binding a bound name replaces the former binding. Bindings end with unbind or when either
// side is destroyed. Main thread only.
bool qxbindToObjectWithKeyPath(QObject* receiver, const QString& name, QObject* object, const QString& keyPath);
// Removes the receiver's binding of that name; `object` and `keyPath` are not used.
void qxunbindToObjectWithKeyPath(QObject* receiver, const QString& name, QObject* object = nullptr,
                                 const QString& keyPath = QString());
