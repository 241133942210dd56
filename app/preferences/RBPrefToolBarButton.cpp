/*
 * Draws a settings tab: an icon above a title, on a tinted rounded back when the tab is chosen or
 * highlighted. The icon is looked up once, in the constructor, and drawRect falls back to a
 * line-drawn pictogram when that found nothing. The static geometry functions work from the bottom
 * edge up, title band first and icon in the space left, so both need the same band height.
 * titleHeightForFont supplies it to the drawing and to the tool bar's height alike.
 */
#include "app/preferences/RBPrefToolBarButton.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

// The icon from the desktop's theme; without one (a bare X session, an offscreen render), from
// Debian's default themes where the XDG data folders keep them. Null when neither has it.
QIcon themeIcon(const QString& name)
{
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull())
        return icon;
    // An unset or empty variable yields an empty list, and the two usual folders stand in.
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") };
    for (const QString& dataDir : std::as_const(dataDirs)) {
        // The first data folder and theme with a match wins. All its sizes are added before
        // returning, so the icon can choose the one nearest to the size it is painted at.
        for (const char* theme : { "Adwaita", "hicolor" }) {
            const QDir root(QStringLiteral("%1/icons/%2").arg(dataDir, QLatin1String(theme)));
            // Matches folders such as 16x16 or 32x32.
            for (const QString& size : root.entryList({ QStringLiteral("*x*") }, QDir::Dirs)) {
                const QDir sized(root.filePath(size));
                for (const QString& context : sized.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    const QString file
                        = sized.filePath(context + QLatin1Char('/') + name + QStringLiteral(".png"));
                    if (QFileInfo::exists(file))
                        icon.addFile(file);
                }
            }
            if (!icon.isNull())
                return icon;
        }
    }
    return icon;
}

} // namespace

RBPrefToolBarButton::RBPrefToolBarButton(const QString& themeName, Pictogram fallback, QWidget* parent)
    : QXToolBarButton(parent)
    , m_icon(themeIcon(themeName))
    , m_pictogram(fallback)
{
}

// Never below 15, the default band of the geometry functions. A font 17.2 high gives 18 + 1 = 19.
double RBPrefToolBarButton::titleHeightForFont(const QFont& font)
{
    return std::max(15.0, std::ceil(QFontMetricsF(font).height()) + 1);
}

// With a band of 15 this is 4 + 32 + 2 + 15 + 3 = 56. At that height the title starts at 39 and
// the icon keeps its full 32, from 5 to 37.
int RBPrefToolBarButton::toolBarHeightForFont(const QFont& font)
{
    return int(std::ceil(4 + iconSide + 2 + titleHeightForFont(font) + 3));
}

QRectF RBPrefToolBarButton::iconRectForSize(const QSizeF& size, double titleHeight)
{
    const QRectF title = titleRectForSize(size, titleHeight);
    // The icon shrinks to fit a narrow or low tab. At 80 by 40 with a band of 15 the title starts
    // at 23, so the side is 19 and the icon sits at 30.5, 2.
    const double side = std::min(iconSide, std::min(size.width(), title.top() - 4));
    return QRectF((size.width() - side) / 2, title.top() - side - 2, side, side);
}

QRectF RBPrefToolBarButton::titleRectForSize(const QSizeF& size, double titleHeight)
{
    return QRectF(0, size.height() - titleHeight - 2, size.width(), titleHeight);
}

void RBPrefToolBarButton::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF frame = bounds();
    if (frame.isEmpty())
        return;
    const QPalette& colours = palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF back = frame.adjusted(3, 2, -3, -1);
    if (state() == On || isHighlighted()) {
        QColor fill = colours.color(QPalette::Highlight);
        fill.setAlphaF(state() == On ? 0.22 : 0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(back, 6, 6);
    }
    // Set after the tint is drawn, so that only the icon and the title fade on a disabled tab.
    if (!isEnabled())
        painter.setOpacity(0.45);
    // The Active group keeps the title at full colour in an inactive window; a disabled tab is
    // dimmed by the opacity instead.
    const QColor text = colours.color(QPalette::Active, QPalette::WindowText);
    const double band = titleHeightForFont(titleFont());
    const QRectF iconRect = iconRectForSize(frame.size(), band);
    if (!m_icon.isNull())
        m_icon.paint(&painter, iconRect.toAlignedRect(), Qt::AlignCenter);
    else
        drawPictogram(painter, m_pictogram, iconRect, text);
    painter.setPen(text);
    painter.setFont(titleFont());
    painter.drawText(titleRectForSize(frame.size(), band), Qt::AlignHCenter | Qt::AlignVCenter, title());
    if (hasFocus()) {
        // Keyboard users see which tab Space chooses.
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1.5));
        painter.drawRoundedRect(back, 6, 6);
    }
    painter.restore();
}

// The save and restore keep the scaling, pen and brush, and the planet's rotation, away from the
// caller's painter.
void RBPrefToolBarButton::drawPictogram(
    QPainter& painter, Pictogram pictogram, const QRectF& rect, const QColor& color)
{
    painter.save();
    // Drawn on a 32-unit square.
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / 32, rect.height() / 32);
    // The width is in the 32-unit square and scales with it: 2.4 pixels in a rectangle of 32, 1.2
    // in one of 16.
    QPen pen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(16, 16);
    switch (pictogram) {
    case Pictogram::Gear:
        // Eight teeth, 45 degrees apart, reach from the rim at radius 9 out to 13.
        for (int tooth = 0; tooth < 8; ++tooth) {
            const double angle = tooth * M_PI / 4;
            painter.drawLine(centre + QPointF(9 * std::cos(angle), 9 * std::sin(angle)),
                centre + QPointF(13 * std::cos(angle), 13 * std::sin(angle)));
        }
        painter.drawEllipse(centre, 9, 9);
        painter.drawEllipse(centre, 3.5, 3.5);
        break;
    case Pictogram::Clock:
        painter.drawEllipse(centre, 13, 13);
        painter.drawLine(centre, QPointF(16, 7));
        painter.drawLine(centre, QPointF(22, 19));
        break;
    case Pictogram::Palette: {
        painter.drawEllipse(centre, 13, 13);
        QPainterPath half;
        half.moveTo(16, 3);
        // Starts at the top, where moveTo left the path, and runs counterclockwise to the bottom;
        // closing it fills the left half.
        half.arcTo(QRectF(3, 3, 26, 26), 90, 180);
        half.closeSubpath();
        painter.fillPath(half, color);
        break;
    }
    case Pictogram::Calendar:
        painter.drawRoundedRect(QRectF(4, 7, 24, 21), 3, 3);
        painter.drawLine(QPointF(4, 13), QPointF(28, 13));
        painter.drawLine(QPointF(10, 4), QPointF(10, 9));
        painter.drawLine(QPointF(22, 4), QPointF(22, 9));
        // Dots at x 10, 16 and 22 on rows 18 and 23; the pen's round cap gives each point its
        // size.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawPoint(QPointF(10 + 6 * column, 18 + 5 * row));
        break;
    case Pictogram::Cup:
        painter.drawRoundedRect(QRectF(5, 12, 17, 15), 4, 4);
        // Arc angles are in sixteenths of a degree: from the bottom counterclockwise to the top,
        // which is the right half, the cup's handle.
        painter.drawArc(QRectF(18, 14, 9, 8), -90 * 16, 180 * 16);
        painter.drawLine(QPointF(10, 4), QPointF(10, 8));
        painter.drawLine(QPointF(16, 4), QPointF(16, 8));
        break;
    case Pictogram::Archive:
        painter.drawPolyline(QPolygonF({ { 4, 18 }, { 4, 27 }, { 28, 27 }, { 28, 18 } }));
        painter.drawLine(QPointF(16, 4), QPointF(16, 20));
        painter.drawPolyline(QPolygonF({ { 10, 14 }, { 16, 20 }, { 22, 14 } }));
        break;
    case Pictogram::Person:
        painter.drawEllipse(centre, 13, 13);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(9, 13.5), QPointF(23, 13.5));
        painter.drawLine(QPointF(16, 13.5), QPointF(16, 19));
        painter.drawLine(QPointF(16, 19), QPointF(12, 25));
        painter.drawLine(QPointF(16, 19), QPointF(20, 25));
        break;
    case Pictogram::Note:
        painter.drawRoundedRect(QRectF(7, 4, 18, 24), 2, 2);
        for (int line = 0; line < 4; ++line)
            painter.drawLine(QPointF(11, 10 + 4.5 * line), QPointF(21, 10 + 4.5 * line));
        break;
    case Pictogram::Planet:
        painter.drawEllipse(centre, 8.5, 8.5);
        painter.translate(centre);
        painter.rotate(-20);
        // Draws the ring from 200 to 340 degrees, its lower part, and leaves the rest open, so it
        // seems to pass in front of the disc.
        painter.drawArc(QRectF(-15, -5, 30, 10), 200 * 16, 140 * 16);
        break;
    }
    painter.restore();
}
