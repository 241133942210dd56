#include "app/interfacekit/layers/QXShapeLayer.h"

#include "app/interfacekit/views/QXViewLight.h"

QXShapeLayer::QXShapeLayer(QObject* parent)
    : platform::ShapeLayer(parent)
{
    updateContentScale();
    setActions(QXViewLight::noAnimActionForLayer());
}

void QXShapeLayer::updateContentScale()
{
    setContentsScale(QXViewLight::layerContentScale());
}
