#pragma once

#include <QList>

class QObject;

// Binds each pair of a table both ways; the property names are those of the control and of the
// model. Unbinding drops the same pairs again.
struct RBPrefBinding {
    QObject* control;
    const char* name;
    const char* modelProperty;
};
void rbPrefBindAll(const QList<RBPrefBinding>& bindings, QObject* model);
void rbPrefUnbindAll(const QList<RBPrefBinding>& bindings);
