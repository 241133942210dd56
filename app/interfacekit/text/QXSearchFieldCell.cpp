/*
 * Paints a search field's translucent rounded box for a light or dark background, inset by half
 * the pen width so the outline stays inside the frame.
 */
#include "app/interfacekit/text/QXSearchFieldCell.h"

#include <QPainter>

void QXSearchFieldCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 60), 1.0));
    painter.setBrush(dark ? QColor(255, 255, 255, 20) : QColor(255, 255, 255, 200));
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.restore();
}
