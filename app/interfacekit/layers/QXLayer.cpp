/*
 * Sets up a layer with the scale read at construction; a later screen scale needs another
 * updateContentScale() call.
 */
#include "app/interfacekit/layers/QXLayer.h"

#include "app/interfacekit/views/QXViewLight.h"

QXLayer::QXLayer(QObject* parent)
    : platform::Layer(parent)
{
    updateContentScale();
    setAnchorPoint(QPointF(0, 0));
}

void QXLayer::updateContentScale()
{
    m_contentsScale = QXViewLight::layerContentScale();
}

QVariantMap QXLayer::actions() const
{
    return QXViewLight::noAnimActionForLayer();
}
