/*
 * Turns an icon id into the layer's path, scaled from the 24 x 24 design box to the bounds, and
 * sets the fill colour again when the window colour is set. The path is built for one size, so
 * changes of flip or frame run setIconPath again with the stored id.
 */
#include "app/interfacekit/icons/QXCALayerMiniIcons.h"

#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"

QXCALayerMiniIcons::QXCALayerMiniIcons(QObject* parent)
    : QXShapeLayer(parent)
{
    setAnchorPoint(QPointF(0, 0));
    m_windowColor = qxBindWindowColor(this);
    // The value equals the member by now, so no signal is emitted; the call is there to set the
    // fill colour.
    setWindowColor(m_windowColor);
}

QXCALayerMiniIcons::~QXCALayerMiniIcons()
{
    qxUnbindWindowColor(this);
}

void QXCALayerMiniIcons::setIconPath(qint32 iconId)
{
    m_iconPath = iconId;
    // A new path on each call, so scaling it in place does not add up over repeated layouts.
    std::optional<QXBezierPath> path = QXMiniIconsPaths::bezierPathFor(iconId);
    if (!path)
        return;
    const QRectF b = bounds();
    // The axes scale separately: bounds of 12 x 24 give sx 0.5 and sy 1, which squeezes the icon.
    const double sx = b.width() / 24.0, sy = b.height() / 24.0;
    if (m_isHorizontalFlipped)
        path->flipHorizontalXByYByWithWidth(sx, sy, static_cast<float>(b.width()));
    else
        path->transformScaleXByYBy(sx, sy);
    const std::optional<QXCGPath> cgPath = path->CGPath();
    setPath(cgPath ? cgPath->toPainterPath(fillRule()) : QPainterPath());
}

void QXCALayerMiniIcons::setIsHorizontalFlipped(bool flipped)
{
    m_isHorizontalFlipped = flipped;
    setIconPath(m_iconPath);
}

void QXCALayerMiniIcons::setPathColor(const QColor& color)
{
    m_pathColor = color;
    setFillColor(color);
}

void QXCALayerMiniIcons::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    setPathColor(QXColor::qxSecondaryLabelColor());
    setNeedsDisplay();
    if (changed)
        emit windowColorChanged(windowColor);
}

void QXCALayerMiniIcons::layoutSublayers()
{
    setIconPath(m_iconPath);
}

void QXCALayerMiniIcons::setIconFrame(const QRectF& frame)
{
    setFrame(frame);
    layoutSublayers();
}
