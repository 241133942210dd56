#pragma once

#include "platform/ui/Window.h"

// The window kind of the main window (a panel); window lookups by class name find it, the layer contents
// scale among them. The shell derives its window from it.
class QXWindow : public platform::Window {
    Q_OBJECT
public:
    explicit QXWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window)
        : platform::Window(parent, flags)
    {
    }
};
