#pragma once

#include "platform/ui/Layer.h"

// Base layer of the program: the contents scale of the main window's screen, anchored at its
// lower-left corner, never animating implicitly.
class QXLayer : public platform::Layer {
    Q_OBJECT
public:
    explicit QXLayer(QObject* parent = nullptr);
    void updateContentScale();
};
