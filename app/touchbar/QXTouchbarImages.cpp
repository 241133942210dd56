/*
 * Paints small white line pictograms in memory and returns the one that fits a name. Each helper
 * draws one picture in a square of 20 by 20 points with the painter that imageNamed has prepared,
 * so pen, smoothing and scale are decided in one place. The helpers that take a flag change the
 * picture for names ending in "On".
 */
#include "app/touchbar/QXTouchbarImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Helper coordinates are in points; 20 points at scale 2 make an image of 40 by 40 pixels.
constexpr int pointSize = 20;
constexpr int scale = 2;

void calendar(QPainter& p, bool on)
{
    const QRectF page(3, 4, 14, 13);
    if (on)
        p.fillRect(QRectF(3, 4, 14, 4), Qt::white);
    p.drawRoundedRect(page, 2, 2);
    p.drawLine(QPointF(3, 8), QPointF(17, 8));
    p.drawLine(QPointF(7, 2), QPointF(7, 5));
    p.drawLine(QPointF(13, 2), QPointF(13, 5));
}

void slider(QPainter& p, bool on)
{
    p.drawLine(QPointF(2, 10), QPointF(18, 10));
    const QRectF knob(7, 6, 6, 8);
    if (on)
        p.setBrush(Qt::white);
    p.drawRoundedRect(knob, 2, 2);
    p.setBrush(Qt::NoBrush);
}

void trash(QPainter& p, bool on)
{
    if (on)
        p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 6, 10, 11));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(3, 5), QPointF(17, 5));
    p.drawLine(QPointF(8, 3), QPointF(12, 3));
}

void plus(QPainter& p, bool on)
{
    // No brush is set here, so the "on" look is a ring around the plus and not a filled disc.
    if (on)
        p.drawEllipse(QRectF(2, 2, 16, 16));
    p.drawLine(QPointF(10, 5), QPointF(10, 15));
    p.drawLine(QPointF(5, 10), QPointF(15, 10));
}

void cup(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 7, 9, 9), 2, 2);
    // Qt counts arc angles in sixteenths of a degree: from -90 degrees (the bottom) over 180
    // degrees, through the right side up to the top, which makes the handle.
    p.drawArc(QRectF(11, 9, 5, 5), -90 * 16, 180 * 16);
    p.drawLine(QPointF(7, 3), QPointF(7, 5));
    p.drawLine(QPointF(10, 3), QPointF(10, 5));
}

void share(QPainter& p)
{
    p.drawRect(QRectF(5, 9, 10, 9));
    p.drawLine(QPointF(10, 2), QPointF(10, 13));
    p.drawLine(QPointF(7, 5), QPointF(10, 2));
    p.drawLine(QPointF(13, 5), QPointF(10, 2));
}

void cancel(QPainter& p)
{
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

void info(QPainter& p)
{
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.drawLine(QPointF(10, 9), QPointF(10, 15));
    p.drawPoint(QPointF(10, 6));
}

void selectDay(QPainter& p)
{
    // The calendar must come before the white brush is set, or its page would be filled and the
    // day mark lost in it.
    calendar(p, false);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 11, 3, 3));
}

} // namespace

QImage QXTouchbarImages::imageNamed(const QString& name)
{
    QImage image(pointSize * scale, pointSize * scale, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the painter works in points.
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const bool on = name.endsWith(QLatin1String("On"));
    // This longer prefix must be tested before "pictoCalendar", which would match the same names.
    if (name.startsWith(QLatin1String("pictoCalendarSelectDay")))
        selectDay(p);
    else if (name.startsWith(QLatin1String("pictoCalendar")))
        calendar(p, on);
    else if (name.startsWith(QLatin1String("pictoMeetingPlanner")) || name == QLatin1String("pictoSlider"))
        slider(p, on);
    else if (name.startsWith(QLatin1String("pictoDelete")))
        trash(p, on);
    else if (name.startsWith(QLatin1String("pictoAdd")))
        plus(p, on);
    else if (name.startsWith(QLatin1String("pictoTakeaBreak")))
        cup(p);
    else if (name == QLatin1String("pictoShare"))
        share(p);
    else if (name == QLatin1String("pictoCancel"))
        cancel(p);
    else if (name == QLatin1String("getInfo"))
        info(p);
    else
        return QImage();
    return image;
}
