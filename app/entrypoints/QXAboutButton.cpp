/*
 * Builds the button from two stacked layers, a coloured circle and a white mark, and recolours the
 * circle as the pointer enters and leaves. The layers exist only once initControl has run, so the
 * event handlers and qxlayout check for them first. The tag has to be set before initControl,
 * which is where it selects the mark.
 */
#include "app/entrypoints/QXAboutButton.h"

#include "app/interfacekit/buttons/QXButtonLayers.h"

#include "platform/ui/Layer.h"

QXAboutButton::QXAboutButton(QWidget* parent)
    : QXButton(parent)
{
}

void QXAboutButton::initControl()
{
    QXButton::initControl();
    setWantsLayer(true);
    setBordered(false);
    setButtonType(ButtonType::MomentaryChange);
    layer()->setBackgroundColor(Qt::transparent);
    // A repeated call reuses the layers instead of stacking new ones. The circle goes in first so
    // that the mark lies over it.
    if (!m_circleLayer) {
        m_circleLayer = new QXAboutButtonLayer;
        layer()->addSublayer(m_circleLayer);
        m_socialLayer = new QXAboutButtonLayer;
        layer()->addSublayer(m_socialLayer);
    }
    m_circleLayer->setIconPath(18);
    m_circleLayer->setPathColor(restColor());
    m_socialLayer->setPathColor(Qt::white);
    // Tags 200 to 203 give icons 19 to 22, so 202 gives 21. Other tags leave the mark's icon as it
    // was.
    if (tag() >= 200 && tag() <= 203)
        m_socialLayer->setIconPath(qint32(tag() - 181));
    qxlayout();
}

void QXAboutButton::layout()
{
    QXButton::layout();
    setAlphaValue(isHighlighted() ? 0.7 : 1.0);
    qxlayout();
}

void QXAboutButton::qxlayout()
{
    // A resize or layout can arrive before initControl has made the layers.
    if (!m_circleLayer)
        return;
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    // The layers hang from their corner, over the whole button; their marks are scaled from the
    // design square to the bounds, so each is drawn again for the new size.
    for (QXAboutButtonLayer* mark : { m_circleLayer, m_socialLayer }) {
        mark->setBounds(bounds);
        mark->setPosition(bounds.topLeft());
        mark->setIconPath(mark->iconPath());
    }
}

void QXAboutButton::resizeEvent(QResizeEvent* event)
{
    QXButton::resizeEvent(event);
    qxlayout();
}

void QXAboutButton::enterEvent(QEnterEvent* event)
{
    QXButton::enterEvent(event);
    if (m_circleLayer)
        m_circleLayer->setPathColor(hoverColor());
}

void QXAboutButton::leaveEvent(QEvent* event)
{
    QXButton::leaveEvent(event);
    if (m_circleLayer)
        m_circleLayer->setPathColor(restColor());
}
