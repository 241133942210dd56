/*
 * Paints the land of the world map and stacks a night overlay and a pins view over it, both
 * filling its bounds. initCustomControl creates the two subviews and removeCustomControl deletes
 * them; outside that span the forwarding setters find null pointers and reach no subview. A size
 * change runs from resizeEvent to qxlayout, which reframes both and has the cards placed again.
 */
#include "app/worldmap/QXMapMap.h"

#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/worldmap/QXEquirectangularWorldMapBezier.h"
#include "app/worldmap/QXMapDaylight.h"
#include "app/worldmap/QXMapPins.h"

#include <QPainter>
#include <QResizeEvent>

QXMapMap::QXMapMap(QWidget* parent)
    : QXViewLightPlus(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
}

QXMapMap::~QXMapMap() = default;

void QXMapMap::initCustomControl(QXTimer* timer)
{
    // Non-zero fill: the inland seas drawn the other way stay empty.
    m_landPath = QXEquirectangularWorldMapBezier::equirectangularWorldMapBezier().painterPath();
    m_landPath.setFillRule(Qt::WindingFill);
    m_cachedLayerPathBoundingRect = QRectF();
    // Created before the pins, because Qt stacks later siblings above earlier ones.
    auto* daylight = new QXMapDaylight(this);
    daylight->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_daylightView = daylight;
    daylight->show();
    daylight->initCustomControl(timer);
    auto* pins = new QXMapPins(this);
    m_pinsView = pins;
    pins->show();
    // The flag may have been set before the pins view existed, so the stored value is handed over
    // here.
    pins->setIsLargeContainerVisible(m_isLargeContainerVisible);
    // Colours and frames come last, since both calls skip a subview that does not exist yet.
    qxUINeedRefresh();
    qxlayout();
}

void QXMapMap::removeCustomControl()
{
    if (m_daylightView) {
        m_daylightView->removeCustomControl();
        m_daylightView->removeFromSuperview();
        // Deletion turns the QPointer null, so later calls skip the view.
        delete m_daylightView.data();
    }
    if (m_pinsView) {
        m_pinsView->removeCustomControl();
        m_pinsView->removeFromSuperview();
        delete m_pinsView.data();
    }
    // With an empty path drawRect returns early, so the repaint draws no land.
    m_landPath = QPainterPath();
    setNeedsDisplay();
}

void QXMapMap::addPinWithIdentifier(const QString& id)
{
    if (m_pinsView)
        m_pinsView->addPinWithIdentifier(id);
}

void QXMapMap::removePinWithIdentifier(const QString& id)
{
    if (m_pinsView)
        m_pinsView->removePinWithIdentifier(id);
}

QRectF QXMapMap::layerPathBoundingRect()
{
    if (m_cachedLayerPathBoundingRect.isNull())
        m_cachedLayerPathBoundingRect = QXEquirectangularWorldMapBezier::mapBounds();
    return m_cachedLayerPathBoundingRect;
}

// A cached 0 means not computed yet. A zero width is answered with 0 but not stored, so the next
// call tries again. Bounds of 960 x 480 give 0.5.
float QXMapMap::mapAspectRatio()
{
    if (m_cachedAspectRatio != 0)
        return m_cachedAspectRatio;
    const QRectF rect = layerPathBoundingRect();
    if (rect.width() == 0)
        return 0;
    m_cachedAspectRatio = float(rect.height()) / float(rect.width());
    return m_cachedAspectRatio;
}

void QXMapMap::setIsInBackgroundModeOnly(bool on)
{
    // A repeated value must not start, or count, another fade.
    if (on == m_isInBackgroundModeOnly)
        return;
    m_isInBackgroundModeOnly = on;
    if (m_pinsView)
        m_pinsView->setIsInBackgroundModeOnly(on);
    if (m_daylightView)
        m_daylightView->setIsInBackgroundModeOnly(on);
    ++m_backgroundFades;
    QPointer<QXMapMap> self(this);
    // The map dims to 0.1 and stays faintly visible, while the pins view fades itself to 0. The
    // QPointer covers a map deleted before the block runs.
    QXAnimator::animateWithDurationAnimation(0.25, [self, on] {
        if (self)
            QXAnimator::animatorProxyFor(self).setAlphaValue(on ? 0.1 : 1.0);
    });
}

void QXMapMap::setIsLargeContainerVisible(bool visible)
{
    m_isLargeContainerVisible = visible;
    if (m_pinsView)
        m_pinsView->setIsLargeContainerVisible(visible);
}

void QXMapMap::setIsInitCompleted(bool completed)
{
    m_isInitCompleted = completed;
    if (m_pinsView)
        m_pinsView->setIsInitCompleted(completed);
}

void QXMapMap::setIsAddRemoveAnimated(bool animated)
{
    // The flag is kept by the pins view alone, so a call counts only while that view exists.
    if (m_pinsView)
        m_pinsView->setIsAddRemoveAnimated(animated);
}

void QXMapMap::setMapLandColor(const QColor& color)
{
    m_mapLandColor = color;
    setNeedsDisplay();
}

void QXMapMap::qxUINeedRefresh()
{
    // This replaces a colour set through setMapLandColor, which therefore lasts only until the
    // next refresh.
    setMapLandColor(QXColor::qxNonaryLabelColor());
    if (m_daylightView)
        m_daylightView->setNightColor(
            QXColor::isBackgroundDark() ? QXColor::qxInvNonaryLabelColor() : QXColor::qxDenaryLabelColor());
}

void QXMapMap::qxlayout()
{
    const QRectF all(QPointF(0, 0), bounds().size());
    if (m_daylightView)
        m_daylightView->setFrame(all);
    if (m_pinsView) {
        // Compared before the frame is set: placement queues background work, so a layout pass at
        // an unchanged size must not request it.
        const bool resized = m_pinsView->frame() != all;
        if (resized)
            m_pinsView->setFrame(all);
        m_pinsView->layoutSubtreeIfNeeded();
        // A new size moves every pin: the cards are placed again (off the main thread).
        if (resized)
            m_pinsView->optimiseLabelPlacement();
    }
}

void QXMapMap::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF rect = layerPathBoundingRect();
    if (m_landPath.isEmpty() || rect.width() == 0)
        return;
    // The key stays 1 because the land outline does not change; the cache would keep its old
    // polygons if another path were drawn under the same key. Size and colour changes are detected
    // by the cache itself.
    m_landCache.draw(painter, bounds().size(), m_landPath, m_mapLandColor, 1, true);
}

void QXMapMap::resizeEvent(QResizeEvent* event)
{
    QXViewLightPlus::resizeEvent(event);
    qxlayout();
}
