#pragma once

#include <QObject>
#include <QString>

// The program-wide binding pair: ties a property of the receiver (named by `name`, e.g.
// "windowColor", "value", "enabled") to a dotted key path of properties of `object`. The receiver
// takes the current value at once and again after every change of any object along the key path;
// an edit of an editable control's value is written back. One binding per receiver and name:
// binding a bound name replaces the former binding. Bindings end with unbind or when either
// side is destroyed. Main thread only.
// An editable value is a receiver property with a NOTIFY signal: when it changes other than from
// the binding, the value goes to the last property of the key path if that one is writable, and
// what the model then holds is shown. Values are converted to the destination property's type
// (int, bool, double, qlonglong, string ...); a broken key path (an object along it is null)
// gives the receiver its type's empty value. Answers false, leaving any former binding, when the
// receiver has no such writable property or the model has no property named by the first key.
bool qxbindToObjectWithKeyPath(
    QObject* receiver, const QString& name, QObject* object, const QString& keyPath);
// Removes the receiver's binding of that name; `object` and `keyPath` are not used.
void qxunbindToObjectWithKeyPath(
    QObject* receiver, const QString& name, QObject* object = nullptr, const QString& keyPath = QString());
