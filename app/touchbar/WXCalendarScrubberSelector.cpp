/*
 * Strokes a white rounded frame just inside the view's edges.
 */
#include "app/touchbar/WXCalendarScrubberSelector.h"

#include "app/interfacekit/palette/QXColor.h"

#include <QPainter>
#include <QPainterPath>

WXCalendarScrubberSelector::WXCalendarScrubberSelector(const QRectF& frame, QWidget* parent)
    : QXViewLight(frame, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WXCalendarScrubberSelector::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset of 0.75 is half the pen's width of 1.5, so the whole stroke falls inside the view
    // and no edge is cut off.
    path.addRoundedRect(QRectF(QPointF(0, 0), size()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    painter.strokePath(path, QPen(QXColor::whiteColor(), 1.5));
}
