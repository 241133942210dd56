/*
 * Shows the week number of the item's date inside a rounded outline. An update fetches the number,
 * turns it into the locale's digits, rebuilds the frame image and places the text. Painting lays
 * the text over that image, so the digits are never part of the bitmap.
 */
#include "app/statusitem/ZVSIWeeks.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
QFont weekFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(9);
    return font;
}
} // namespace

ZVSIWeeks::ZVSIWeeks(QWidget* parent)
    : ZVSICommonItem(parent)
{
}

void ZVSIWeeks::dateProcessing()
{
    deferMinuteRuleGate();
}

void ZVSIWeeks::updateComplication()
{
    const qint64 number = QXDateCalendarTimeZone::sharedInstance().weekNumberForDate(platform::Date(date()));
    m_week = QXDateTimeFormatter::sharedInstance().convertDigitToLocale(number); // the locale's digits
    setImageToDraw(updateImage());
    // The height is capped at 10 and centred in the band from 7 to 17: a font 8 high starts at 8.
    // Measuring and painting must use the same font.
    const double h = std::min(10.0, QFontMetricsF(weekFont()).height());
    m_titleTextRect = QRectF(5, 7 + (10 - h) / 2, 16, h);
    ZVSICommonItem::updateComplication();
}

QImage ZVSIWeeks::updateImage() const
{
    const qreal s = itemContentScale();
    QImage image = newBitmap(moduleSize(), s, 1.0);
    if (image.isNull())
        return image;
    QPainter painter;
    beginBitmapPainter(painter, image, s);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(5, 5, 16, 12), 3, 3);
    // The path's default odd-even fill leaves the inner rectangle empty, so the two shapes give an
    // outline 1 wide.
    frame.addRoundedRect(QRectF(6, 6, 14, 10), 2, 2);
    painter.fillPath(frame, QXMenubarColors::sharedInstance().qxStatusLabelColor());
    return image;
}

void ZVSIWeeks::drawItem(QPainter& painter) const
{
    drawBitmap(painter, QRectF(QPointF(0, 0), moduleSize()), imageToDraw());
    painter.setFont(weekFont());
    painter.setPen(QXMenubarColors::sharedInstance().qxStatusLabelColor());
    platform::View::drawText(painter, m_titleTextRect, Qt::AlignCenter, m_week);
}
