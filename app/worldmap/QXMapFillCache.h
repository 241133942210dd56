#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

// A filled map-unit path (960 units wide) kept as an image at the view's size: the outline has
// thousands of points, and filling it with antialiasing on every repaint is what a repaint of the
// map would cost. Rebuilt when the size, the pixel ratio, the colour or the path's key changes.
class QXMapFillCache {
public:
    // Draws into a painter set up in the view's y-up coordinates (non-flipped view). With
    // openCounterClockwise, the subpaths running counter-clockwise (y north) are cut out of the
    // fill (the inland seas of the land outline), as the non-zero rule does for nested rings;
    // filling subpath by subpath is several times faster than one antialiased fill of the path.
    //
    // With approximateWhileResizing, a new size is first served by a smooth downscale of a raster
    // kept at a larger bucket size (a live resize asks for a new size on every frame, and filling
    // the outline again costs several times more); isApproximate() then tells the owner to ask for
    // one more draw once the size has settled, which fills the outline at the exact size.
    void draw(QPainter& painter, const QSizeF& viewSize, const QPainterPath& path, const QColor& color,
        quint64 key, bool openCounterClockwise = false, bool approximateWhileResizing = false)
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
            m_master = QImage();
        }
        const bool sameSettings = m_dpr == dpr && m_color == color && !m_image.isNull();
        if (sameSettings && m_image.size() == pixels) {
            if (m_approximate && m_settledSize == pixels) {
                m_image = rasterise(pixels, dpr, color);
                m_approximate = false;
            }
        } else if (approximateWhileResizing && sameSettings && m_master.width() >= pixels.width()
            && m_master.width() < pixels.width() + 2 * kBucket) {
            m_image = m_master.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_image.setDevicePixelRatio(dpr);
            m_approximate = true;
        } else {
            m_image = rasterise(pixels, dpr, color);
            m_approximate = false;
            if (approximateWhileResizing) {
                const int width = ((pixels.width() + kBucket - 1) / kBucket) * kBucket;
                const int height = int(std::ceil(double(width) * pixels.height() / pixels.width()));
                m_master = width == pixels.width() ? m_image : rasterise(QSize(width, height), dpr, color);
            }
            m_dpr = dpr;
            m_color = color;
        }
        m_settledSize = pixels;
        painter.save();
        // Undo the y-up flip for the image, which is stored top row first.
        painter.translate(0, viewSize.height());
        painter.scale(1, -1);
        painter.drawImage(QPointF(0, 0), m_image);
        painter.restore();
    }

    // The image on screen is a downscale, to be replaced by an exact fill on the next draw at the
    // same size.
    bool isApproximate() const { return m_approximate; }

private:
    static constexpr int kBucket = 240;

    QImage rasterise(const QSize& pixels, qreal dpr, const QColor& color) const
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.scale(1 / dpr, 1 / dpr); // work in pixels
        p.translate(0, pixels.height());
        p.scale(1, -1);
        p.scale(pixels.width() / 960.0, pixels.width() / 960.0);
        for (int pass = 0; pass < 2; ++pass) {
            // Land first, then the openings cleared out of it.
            p.setCompositionMode(
                pass == 0 ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Clear);
            p.setBrush(pass == 0 ? color : QColor(Qt::black));
            for (qsizetype i = 0; i < m_polygons.size(); ++i)
                if (m_open.at(i) == (pass == 1))
                    p.drawPolygon(m_polygons.at(i), Qt::WindingFill);
        }
        return image;
    }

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
    QImage m_master;
    QSize m_settledSize;
    bool m_approximate = false;
    QColor m_color;
    qreal m_dpr = 0;
    quint64 m_polygonsKey = ~quint64(0);
};
