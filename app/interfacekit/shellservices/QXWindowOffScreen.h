#pragma once

#include "platform/ui/Window.h"

// The window kind of an off-screen panel with no behaviour of its own, named so that lookups by class name
// accept it. The shell derives its window from it.
class QXWindowOffScreen : public platform::Window {
    Q_OBJECT
public:
    explicit QXWindowOffScreen(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window)
        : platform::Window(parent, flags)
    {
    }
};
