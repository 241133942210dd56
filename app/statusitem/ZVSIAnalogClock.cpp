/*
 * Shows the time as a ring with two hands, kept as a bitmap between redraws. A new date reaches
 * dateProcessing(), whose deferred gate calls updateComplication() when the minute rule passes.
 * That stores the hour and minutes first, because updateImage() takes the hand angles from those
 * fields, and drawItem() later paints the stored bitmap.
 */
#include "app/statusitem/ZVSIAnalogClock.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "app/statusitem/ZVSIHandGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ZVSIAnalogClock::ZVSIAnalogClock(QWidget* parent)
    : ZVSICommonItem(parent)
{
}

void ZVSIAnalogClock::dateProcessing()
{
    deferMinuteRuleGate();
}

void ZVSIAnalogClock::updateComplication()
{
    auto& calendarZone = QXDateCalendarTimeZone::sharedInstance();
    const platform::DateComponents components
        = calendarZone.timeComponentsForDateForCalendar(platform::Date(date()), calendarZone.calendar());
    m_hour = float(components.hour.value_or(0));
    m_minutes = float(components.minute.value_or(0));
    setImageToDraw(updateImage());
    // The base call comes last because it emits contentDidChange, and a listener that renders the
    // module at that point must find the new bitmap.
    ZVSICommonItem::updateComplication();
}

QString ZVSIAnalogClock::accessibilityLabel() const
{
    return QXDateTimeFormatter::sharedInstance().stringLabelTimeWithDateFormMenubar(platform::Date(date()));
}

QRectF ZVSIAnalogClock::outerRect() const
{
    const QSizeF size = moduleSize();
    // In the 28 by 22 module d is min(18, 20) = 18, so the dial fills the square at (5, 2) and its
    // centre is (14, 11).
    const float d = std::min(float(size.width() - 2 - 8), float(size.height() - 2));
    return QRectF((size.width() - d) / 2, (size.height() - d) / 2, d, d);
}

QImage ZVSIAnalogClock::updateImage() const
{
    const qreal s = itemContentScale();
    const qreal f = roundBitmapFactor();
    QImage image = newBitmap(moduleSize(), s, f);
    if (image.isNull())
        return image;
    QPainter painter;
    beginBitmapPainter(painter, image, s);
    const QColor color = QXMenubarColors::sharedInstance().qxStatusLabelColor();
    const QRectF outer = outerRect();
    QPainterPath ring;
    ring.addEllipse(outer);
    // The path's default odd-even fill leaves the inner ellipse empty, which makes a ring 1.2
    // points wide.
    ring.addEllipse(outer.adjusted(1.2, 1.2, -1.2, -1.2));
    painter.fillPath(ring, color);

    QPen pen(color, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPointF centre = outer.center();
    // Negative angles turn clockwise here, since y grows upwards.
    painter.save();
    painter.translate(centre);
    painter.rotate(-ZVSIHandGeometry::minuteAngle(m_minutes));
    // At angle zero the hand points straight up. Its 7 points end inside the ring, whose inner
    // radius is 9 - 1.2 = 7.8.
    painter.drawLine(QPointF(0, 7), QPointF(0, 0));
    painter.restore();
    painter.save();
    painter.translate(centre);
    painter.rotate(-ZVSIHandGeometry::hourAngle(int(m_hour), m_minutes));
    painter.drawLine(QPointF(0, 4), QPointF(0, 0));
    painter.restore();
    return image;
}

void ZVSIAnalogClock::drawItem(QPainter& painter) const
{
    drawImageShifted(painter);
}
