#pragma once

#include "platform/ui/Layer.h"

#include <QVariantMap>

// Base layer of the program: the contents scale of the main window's screen, anchored at its
// lower-left corner, never animating implicitly.
class QXLayer : public platform::Layer {
    Q_OBJECT
public:
    explicit QXLayer(QObject* parent = nullptr);
    void updateContentScale();
    // The screen scale the layer was made for. Drawing follows the device's own pixel ratio, so
    // the value is kept for the program's questions only.
    double contentsScale() const { return m_contentsScale; }
    // The action table the desktop hands such layers: no action for any key. Layers here never
    // animate implicitly, so the table is answered, not kept.
    QVariantMap actions() const;

private:
    double m_contentsScale = 1.0;
};
