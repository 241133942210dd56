/*
 * Holds one outline of body and pointer and paints it: the setters and each resize rebuild the
 * path through updatePath, while drawRect only fills and strokes the stored result.
 */
#include "app/popups/QXFloatingPanelContentView.h"

#include "app/core/shell/QXOSVersion.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/popups/QXFloatingPanelGeometry.h"

#include <QPainter>

QXFloatingPanelContentView::QXFloatingPanelContentView(QWidget* parent)
    : QXView(Background::Clear, parent)
{
    // Has to be set before updatePath below, which reads the radius.
    m_borderRadius = QXOSVersion::OSVersion() < 16 ? 4 : 10;
    setAttribute(Qt::WA_TranslucentBackground);
    updatePath();
}

void QXFloatingPanelContentView::setPointerSide(int side)
{
    m_pointerSide = side;
    updatePath();
}

void QXFloatingPanelContentView::setPointerPrecentage(double fraction)
{
    // A fraction outside 0 to 1 is stored as kNoPointer (-1), which leaves the path as the body
    // alone; 0.02 is stored as 0.05.
    m_pointerPrecentage = qxfloatingpanel::clampedPointerFraction(fraction);
    updatePath();
}

void QXFloatingPanelContentView::updatePath()
{
    m_path = qxfloatingpanel::bodyAndPointerPath(
        layoutGeometry().size(), m_pointerSide, m_pointerPrecentage, m_borderRadius);
    setNeedsDisplay();
}

void QXFloatingPanelContentView::drawRect(QPainter& painter, const QRectF&)
{
    // The view is not flipped: the painter is y-up, as the path is.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(m_path, QXColor::backgroundColorColoredNoTransparency());
    painter.setPen(QPen(QXColor::isBackgroundDark() ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 0.5));
    painter.drawPath(m_path);
}

void QXFloatingPanelContentView::resizeEvent(QResizeEvent* event)
{
    QXView::resizeEvent(event);
    updatePath();
}
