#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

// A filled map-unit path (960 units wide) kept as an image at the view's size: the outline has
// thousands of points, and filling it with antialiasing on every repaint is what a repaint of the
// map would cost. Rebuilt when the size, the pixel ratio, the colour or the path's key changes.
class QXMapFillCache {
public:
    // Draws into a painter set up in the view's y-up coordinates (non-flipped view). With
    // openCounterClockwise, the subpaths running counter-clockwise (y north) are cut out of the
    // fill (the inland seas of the land outline), as the non-zero rule does for nested rings;
    // filling subpath by subpath is several times faster than one antialiased fill of the path.
    void draw(QPainter& painter, const QSizeF& viewSize, const QPainterPath& path, const QColor& color,
        quint64 key, bool openCounterClockwise = false)
    {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize pixels = (viewSize * dpr).toSize();
        if (pixels.isEmpty() || path.isEmpty())
            return;
        if (m_polygonsKey != key || m_polygons.isEmpty()) {
            m_polygons = path.toSubpathPolygons();
            m_open.clear();
            for (const QPolygonF& polygon : std::as_const(m_polygons))
                m_open.append(openCounterClockwise && signedArea(polygon) > 0);
            m_polygonsKey = key;
            m_image = QImage();
        }
        if (m_image.size() != pixels || m_dpr != dpr || m_color != color) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(dpr);
            m_image.fill(Qt::transparent);
            QPainter p(&m_image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.translate(0, viewSize.height());
            p.scale(1, -1);
            const double s = viewSize.width() / 960.0;
            p.scale(s, s);
            for (int pass = 0; pass < 2; ++pass) {
                // Land first, then the openings cleared out of it.
                p.setCompositionMode(
                    pass == 0 ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Clear);
                p.setBrush(pass == 0 ? color : QColor(Qt::black));
                for (qsizetype i = 0; i < m_polygons.size(); ++i)
                    if (m_open.at(i) == (pass == 1))
                        p.drawPolygon(m_polygons.at(i), Qt::WindingFill);
            }
            m_dpr = dpr;
            m_color = color;
        }
        painter.save();
        // Undo the y-up flip for the image, which is stored top row first.
        painter.translate(0, viewSize.height());
        painter.scale(1, -1);
        painter.drawImage(QPointF(0, 0), m_image);
        painter.restore();
    }

private:
    static double signedArea(const QPolygonF& polygon)
    {
        double sum = 0;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
            sum += polygon[i].x() * polygon[i + 1].y() - polygon[i + 1].x() * polygon[i].y();
        return sum / 2;
    }

    QList<QPolygonF> m_polygons;
    QList<bool> m_open;
    QImage m_image;
    QColor m_color;
    qreal m_dpr = 0;
    quint64 m_polygonsKey = ~quint64(0);
};
