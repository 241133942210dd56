#include "app/statusitem/ZVStatusItemPanelIcons.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/statusitem/ZVSICommonItem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

namespace {

// A row of digits as a path whose digits are exactly `digitHeight` pixels high, its ink starting at
// the origin: drawn from a large bold face of the desktop's font and scaled, so that the height is
// not rounded to a whole font size.
QPainterPath digitRow(const QString& text, double digitHeight)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(100);
    const double hundred = QFontMetricsF(font).tightBoundingRect(QStringLiteral("0123456789")).height();
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    const double scale = digitHeight / qMax(1.0, hundred);
    const QRectF ink = path.boundingRect();
    return QTransform::fromScale(scale, scale).map(path.translated(-ink.left(), -ink.top()));
}

} // namespace

QStringList ZVStatusItemPanelIcons::timeRows(platform::Date date)
{
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    const quint32 options = ZVSICommonItem::clockOption() & QXDateTimeFormatter::Use24Hour;
    const QStringList rows = formatter
                                 .digitTimeForForCalendarWithOptionsIncludeSecondsWithSeparator(date,
                                     QXDateCalendarTimeZone::sharedInstance().calendar(), options, false,
                                     QStringLiteral("\n"))
                                 .split(QLatin1Char('\n'));
    return rows.size() == 2 ? rows : QStringList();
}

QRect ZVStatusItemPanelIcons::inkBounds(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width();
    int right = -1;
    int top = argb.height();
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage ZVStatusItemPanelIcons::stackedTime(const QString& hours, const QString& minutes, int height, const QColor& color)
{
    // A pixel between the rows (two from 40 pixels up); the rest is digits.
    const int gap = qMax(1, height / 20);
    const double digitHeight = (height - gap) / 2.0;
    const QPainterPath top = digitRow(hours, digitHeight);
    const QPainterPath bottom = digitRow(minutes, digitHeight);
    const double inkWidth = qMax(top.boundingRect().width(), bottom.boundingRect().width());
    const int width = qMax(1, int(std::ceil(inkWidth)) + 2 + height / 12);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel's colour is unknown (a light theme can have a dark panel): a thin halo of the
    // opposite lightness keeps the digits readable on either.
    const QColor halo = color.lightness() > 128 ? QColor(0, 0, 0, 220) : QColor(255, 255, 255, 230);
    const QPen haloPen(halo, qMax(1.5, height / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Each row is centred on the picture and fills its half of the height.
    auto drawRow = [&](const QPainterPath& row, double top) {
        const QPainterPath placed = row.translated((width - row.boundingRect().width()) / 2.0, top);
        painter.strokePath(placed, haloPen);
        painter.fillPath(placed, color);
    };
    drawRow(top, 0);
    drawRow(bottom, height - bottom.boundingRect().height());
    return image;
}

QImage ZVStatusItemPanelIcons::fittedRow(const QImage& row, int height)
{
    const QRect ink = inkBounds(row);
    if (ink.isNull())
        return QImage();
    const QImage content = row.copy(ink);
    const double scale = qMin(double(height) / content.height(), double(height) / content.width());
    const int width = qMax(1, int(std::lround(content.width() * scale)));
    const int fittedHeight = qMax(1, int(std::lround(content.height() * scale)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, (height - fittedHeight) / 2.0, width, fittedHeight), content);
    return image;
}

QList<QImage> ZVStatusItemPanelIcons::pictures(
    const QString& hours, const QString& minutes, const QImage& row, const QColor& color)
{
    QList<QImage> list;
    for (int size : sizes()) {
        QImage picture = hours.isEmpty() ? fittedRow(row, size) : stackedTime(hours, minutes, size, color);
        if (!picture.isNull())
            list << picture;
    }
    return list;
}
