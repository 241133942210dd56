#pragma once

#include <QtGlobal>

class QObject;

// The window-colour binding shared by the views that follow the window colour: binds the view's
// "windowColor" property to the appearance settings and answers the current value (0 without
// settings), or releases that binding.
qint64 qxBindWindowColor(QObject* view);
void qxUnbindWindowColor(QObject* view);
