// The program's icon set, drawn here so the committed PNG files in resources/icons can be made
// again: a night-blue rounded square with a globe whose meridians carry clock hands.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// The drawing is laid out on a 256-unit square and the painter scales it to the requested size, so
// one set of coordinates serves each icon. At size 16 the factor is 0.0625, which makes the
// 14-unit clock hands 0.875 pixels wide.
QImage programIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient sky(0, 0, 0, 256);
    sky.setColorAt(0, QColor(31, 58, 110));
    sky.setColorAt(1, QColor(12, 24, 52));
    QPainterPath card;
    card.addRoundedRect(QRectF(8, 8, 240, 240), 54, 54);
    p.fillPath(card, sky);
    // Globe.
    const QPointF c(128, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 160, 220));
    p.drawEllipse(c, 84, 84);
    QPen line(QColor(255, 255, 255, 110), 5);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 38, 84);
    p.drawLine(QPointF(128, 44), QPointF(128, 212));
    p.drawLine(QPointF(44, 128), QPointF(212, 128));
    // The two parallels lie 42 units above and below the centre, where the 84-unit circle is about
    // 72.7 units wide to each side. Running from 56 to 200 (72 to each side) ends them just inside
    // the rim.
    p.drawLine(QPointF(56, 86), QPointF(200, 86));
    p.drawLine(QPointF(56, 170), QPointF(200, 170));
    // Clock hands.
    QPen hand(QColor(255, 255, 255), 14, Qt::SolidLine, Qt::RoundCap);
    p.setPen(hand);
    p.drawLine(c, QPointF(128, 70));
    p.drawLine(c, QPointF(174, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 196, 64));
    // Drawn last so that the hub covers the point where the hands meet.
    p.drawEllipse(c, 12, 12);
    return image;
}

} // namespace

bool drawProgramIcons(const QString& folder)
{
    QDir().mkpath(folder);
    bool ok = true;
    // save() stands left of && so that it still runs after an earlier failure; one failed file
    // makes the result false without stopping the others.
    ok = programIcon(256).save(QDir(folder).filePath(QStringLiteral("zonavia.png"))) && ok;
    ok = programIcon(512).save(QDir(folder).filePath(QStringLiteral("zonavia@2x.png"))) && ok;
    for (int size : { 16, 32, 64, 128 })
        ok = programIcon(size).save(QDir(folder).filePath(QStringLiteral("zonavia-%1.png").arg(size))) && ok;
    return ok;
}
