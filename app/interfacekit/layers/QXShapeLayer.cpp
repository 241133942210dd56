/*
 * Reads the contents scale when the shape layer is built and again whenever updateContentScale()
 * is called, not by itself.
 */
#include "app/interfacekit/layers/QXShapeLayer.h"

#include "app/interfacekit/views/QXViewLight.h"

QXShapeLayer::QXShapeLayer(QObject* parent)
    : platform::ShapeLayer(parent)
{
    updateContentScale();
}

void QXShapeLayer::updateContentScale()
{
    m_contentsScale = QXViewLight::layerContentScale();
}

QVariantMap QXShapeLayer::actions() const
{
    return QXViewLight::noAnimActionForLayer();
}
