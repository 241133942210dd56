/*
 * Feeds a string to a text layer and keeps that layer in step with the view. Setting the string
 * updates the layer and then invalidates the intrinsic size, which is measured from the layer's
 * string. Resizing refits the layer's frame, and a change of window or screen refreshes its scale.
 */
#include "app/interfacekit/text/QXTextSubPxText.h"

#include "app/interfacekit/text/QXTextLayer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QResizeEvent>

QXTextSubPxText::QXTextSubPxText(QWidget* parent)
    : QXViewLight(parent)
{
    // Comes before the first use of layer() below, which is dereferenced unchecked.
    qxWantsLayer(true);
    // The platform view owns its layer, so the text layer is its one sublayer, kept the size of
    // the bounds.
    m_textLayer = new QXTextLayer;
    m_textLayer->setParentView(this);
    layer()->addSublayer(m_textLayer);
    m_textLayer->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

QXTextSubPxText::~QXTextSubPxText()
{
    if (m_textLayer)
        m_textLayer->setParentView(nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXTextSubPxText::setAttributedStringValue(const std::optional<QXAttributedString>& value)
{
    m_attributedStringValue = value;
    m_textLayer->setString(value);
    invalidateIntrinsicContentSize();
}

QSizeF QXTextSubPxText::intrinsicContentSize() const
{
    if (!m_textLayer || !m_textLayer->string())
        return QSizeF(0, 0);
    const QSizeF size = m_textLayer->string()->boundingSize();
    // The same 4 points the layer adds when it places text, so at a whole-number intrinsic width
    // centred text starts at x = 0.
    return QSizeF(size.width() + 4.0, size.height());
}

void QXTextSubPxText::updateContentScale()
{
    const double scale = window() ? window()->devicePixelRatioF() : layerContentScale();
    if (m_textLayer && m_textLayer->contentsScale() != scale) {
        m_textLayer->setContentsScale(scale);
        // Text placement depends on the scale, and setting the scale does not itself request a
        // redraw.
        m_textLayer->setNeedsDisplay();
    }
}

void QXTextSubPxText::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    if (m_textLayer)
        m_textLayer->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}
