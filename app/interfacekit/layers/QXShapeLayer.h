#pragma once

#include "platform/ui/ShapeLayer.h"

#include <QVariantMap>

// Base shape layer of the program: the contents scale of the main window's screen, never
// animating implicitly; the anchor point stays at the centre.
class QXShapeLayer : public platform::ShapeLayer {
    Q_OBJECT
public:
    explicit QXShapeLayer(QObject* parent = nullptr);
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
