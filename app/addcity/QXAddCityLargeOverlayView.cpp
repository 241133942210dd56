/*
 * Fills its area with the background colour and accepts mouse, wheel and context-menu events
 * without acting on them, so they end here. How strongly it dims depends on the alpha value, which
 * its owner animates.
 */
#include "app/addcity/QXAddCityLargeOverlayView.h"

#include "app/interfacekit/palette/QXColor.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

QXAddCityLargeOverlayView::QXAddCityLargeOverlayView(QWidget* parent)
    : QXView(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
}

void QXAddCityLargeOverlayView::setWindowColor(qint64 windowColor)
{
    QXView::setWindowColor(windowColor);
    // The fill colour is looked up while painting, so a new window colour shows only after a
    // repaint.
    setNeedsDisplay();
}

void QXAddCityLargeOverlayView::drawRect(QPainter& painter, const QRectF& dirtyRect)
{
    painter.fillRect(dirtyRect, QXColor::backgroundColorColoredNoTransparency());
}

void QXAddCityLargeOverlayView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void QXAddCityLargeOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void QXAddCityLargeOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void QXAddCityLargeOverlayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void QXAddCityLargeOverlayView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void QXAddCityLargeOverlayView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
