/*
 * Turns icon paths looked up by number into layers that are mirrored, scaled or rotated to suit
 * their button. The arrow and chevron layers leave path building to their mini-icon base and only
 * set its flip or transform. The others fetch a path themselves, adjust it and hand it to the
 * shape layer. Geometry that depends on the bounds is computed when a method is called, so it has
 * to be applied again after a resize.
 */
#include "app/interfacekit/buttons/QXButtonLayers.h"

#include "app/core/geometry/QXBezierPath.h"
#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QTransform>
#include <cmath>

namespace {
constexpr qint32 arrowIcon = 14;
constexpr qint32 openCloseIcon = 17;
constexpr qint32 moreIcon = 12;
constexpr qint32 trashIcon = 5;
} // namespace

QXArrowButtonLayer::QXArrowButtonLayer(QObject* parent)
    : QXCALayerMiniIcons(parent)
{
}

void QXArrowButtonLayer::setIsFacingLeft(bool facingLeft)
{
    m_isFacingLeft = facingLeft;
    setIsHorizontalFlipped(facingLeft);
}

QXOpenCloseButtonLayer::QXOpenCloseButtonLayer(QObject* parent)
    : QXCALayerMiniIcons(parent)
{
    setIconPath(openCloseIcon);
    updateContentScale();
    // Turns happen about the middle, so the chevron rotates in place instead of swinging around a
    // corner.
    setAnchorPoint(QPointF(0.5, 0.5));
    setCollapsingPercentage(0);
}

void QXOpenCloseButtonLayer::updateContentScale()
{
    // Layer contents are drawn at the device's own pixel ratio, so a scale change only redraws.
    setNeedsDisplay();
}

void QXOpenCloseButtonLayer::setCollapsingPercentage(float percentage)
{
    m_collapsingPercentage = percentage;
    // Both directions start at 90 degrees and turn opposite ways: 0.25 gives 0.75 * 90 = 67.5
    // left-to-right and 1.25 * 90 = 112.5 right-to-left. The percentage is a fraction and is not
    // clamped, so values outside 0 to 1 turn past the end positions.
    const float turn = QXViewLight::isInterfaceRightToLeft() ? 1.0f + percentage : 1.0f - percentage;
    m_arrowRotation = turn * 90.0f;
    QTransform transform;
    transform.rotateRadians(m_arrowRotation * static_cast<float>(M_PI) / 180.0f);
    setTransform(transform);
}

QXGearPrefButtonLayer::QXGearPrefButtonLayer(QObject* parent)
    : QXShapeLayer(parent)
{
    updateShapePath();
}

void QXGearPrefButtonLayer::updateShapePath()
{
    // Begins from the looked-up icon rather than the path already set, so repeated calls do not
    // mirror it back. An unknown icon leaves the current path in place.
    std::optional<QXBezierPath> path = QXMiniIconsPaths::bezierPathFor(moreIcon);
    if (!path)
        return;
    // Mirrored within the layer once it has its width: mirrored within no width, the dots would lie
    // left of the layer, out of sight, until the next layout.
    if (QXViewLight::isInterfaceRightToLeft() && bounds().width() > 0)
        path->flipHorizontalXByYByWithWidth(1.0, 1.0, static_cast<float>(bounds().width()));
    setPath(path->painterPath());
}

QXAboutButtonLayer::QXAboutButtonLayer(QObject* parent)
    : QXShapeLayer(parent)
{
    setAnchorPoint(QPointF(0, 0));
    setGeometryFlipped(true);
    setBackgroundColor(Qt::transparent);
}

void QXAboutButtonLayer::setIconPath(qint32 iconId)
{
    // Stored before the lookup so that a layout pass or a flip change can rebuild the path from
    // the same number.
    m_iconPath = iconId;
    std::optional<QXBezierPath> path = QXMiniIconsPaths::bezierPathFor(iconId);
    if (!path)
        return;
    // The path is taken as drawn on a 24 by 24 grid: a layer 36 wide and 12 high scales it by 1.5
    // across and 0.5 down. Empty bounds scale it to nothing until this runs again with a real
    // size.
    const double sx = bounds().width() / 24.0;
    const double sy = bounds().height() / 24.0;
    if (m_isHorizontalFlipped)
        path->flipHorizontalXByYByWithWidth(sx, sy, static_cast<float>(bounds().width()));
    else
        path->transformScaleXByYBy(sx, sy);
    setPath(path->painterPath());
}

void QXAboutButtonLayer::setPathColor(const QColor& color)
{
    m_pathColor = color;
    setFillColor(color);
}

void QXAboutButtonLayer::setIsHorizontalFlipped(bool flipped)
{
    m_isHorizontalFlipped = flipped;
    // The flip is built into the path itself, so changing the flag means rebuilding it.
    setIconPath(m_iconPath);
}

QXDeleteTrashLayer::QXDeleteTrashLayer(QObject* parent)
    : QXShapeLayer(parent)
{
    setAnchorPoint(QPointF(0, 0));
    setFillColor(QXColor::whiteColor());
    setFillRule(Qt::OddEvenFill);
    if (std::optional<QXBezierPath> path = QXMiniIconsPaths::bezierPathFor(trashIcon))
        setPath(path->painterPath());
}

void QXDeleteTrashLayer::setTrashBounds(const QRectF& rect)
{
    setBounds(rect);
    updateTransform();
}

void QXDeleteTrashLayer::updateTransform()
{
    // With a scale of 2, the point (3, 4) goes to (6, -8).
    setTransform(QTransform::fromScale(m_scale, -m_scale));
}
