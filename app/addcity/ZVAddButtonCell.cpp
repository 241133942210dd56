/*
 * Paints the add button in two parts, a rounded bezel and a plus made of two crossing bars, both
 * sized from the rectangle passed in. Colours are chosen at paint time from the background and the
 * pressed or enabled state, so a change of the enabled state only needs a redraw.
 */
#include "app/addcity/ZVAddButtonCell.h"

#include "app/interfacekit/palette/QXColor.h"

#include <QPainter>
#include <QPainterPath>

ZVAddButtonCell::ZVAddButtonCell(QWidget* parent)
    : QXButton(parent)
{
    setBordered(false);
    setAccessibleName(QStringLiteral("Add city"));
}

void ZVAddButtonCell::drawBezel(QPainter& painter, const QRectF& rect)
{
    // Together the two adjustments take 1 off each side, 3 off the top and nothing off the bottom.
    const QRectF frame = rect.adjusted(1, 2, -1, -2).adjusted(0, 1, 0, 2);
    const bool dark = QXColor::isBackgroundDark();
    QColor fill = QColor::fromRgbF(1, 1, 1, 0.05f);
    if (isHighlighted())
        fill = dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.06f);
    QPainterPath path;
    path.addRoundedRect(frame, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, dark ? 0.3f : 0.2f), 0.5));
    painter.drawPath(path);
}

void ZVAddButtonCell::drawContent(QPainter& painter, const QRectF& rect)
{
    QColor color = QXColor::qxSecondaryLabelColor();
    if (!isEnabled())
        color.setAlphaF(0.2f);
    // A height of 24 gives bars 12 long; at 12 or less there is nothing to draw.
    const double side = rect.height() - 12;
    if (side <= 0)
        return;
    const double bar = 1.2;
    const QPointF centre = rect.center();
    QPainterPath plus;
    plus.addRoundedRect(QRectF(centre.x() - bar / 2, rect.top() + 6, bar, side), 1, 1);
    plus.addRoundedRect(QRectF(centre.x() - side / 2, centre.y() - bar / 2, side, bar), 1, 1);
    // The bars overlap in the centre, where the default odd-even rule would leave a hole.
    plus.setFillRule(Qt::WindingFill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(plus, color);
}

void ZVAddButtonCell::enabledDidChange()
{
    setNeedsDisplay();
}
