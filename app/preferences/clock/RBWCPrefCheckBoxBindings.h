#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QObject;

// Binds check boxes both ways to a model: each box's state to one property and its enabled
// state to another (none when that name is empty); and drops those bindings again.
struct RBWCPrefCheckBoxBinding {
    QCheckBox* box;
    const char* value;
    const char* enabled;
};
void bindCheckBoxes(const QList<RBWCPrefCheckBoxBinding>& boxes, QObject* model);
void unbindCheckBoxes(const QList<RBWCPrefCheckBoxBinding>& boxes);
