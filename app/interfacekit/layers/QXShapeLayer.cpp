#include "QXShapeLayer.h"

#include "views/QXViewLight.h"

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
