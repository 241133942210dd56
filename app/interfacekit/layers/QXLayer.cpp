#include "app/interfacekit/layers/QXLayer.h"

#include "app/interfacekit/views/QXViewLight.h"

QXLayer::QXLayer(QObject* parent)
    : platform::Layer(parent)
{
    updateContentScale();
    setAnchorPoint(QPointF(0, 0));
    setActions(QXViewLight::noAnimActionForLayer());
}

void QXLayer::updateContentScale()
{
    setContentsScale(QXViewLight::layerContentScale());
}
