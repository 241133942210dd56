#include "app/interfacekit/layers/QXShapeLayer.h"

#include "app/interfacekit/views/QXViewLight.h"

QXShapeLayer::QXShapeLayer(QObject* parent)
    : platform::ShapeLayer(parent)
{
    updateContentScale();
}

void QXShapeLayer::updateContentScale()
{
    setContentsScale(QXViewLight::layerContentScale());
}

QVariantMap QXShapeLayer::actions() const
{
    return QXViewLight::noAnimActionForLayer();
}
