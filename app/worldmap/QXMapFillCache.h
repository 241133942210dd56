#pragma once

#include "app/worldmap/QXMapCoverageRaster.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <memory>

// A filled map-unit path (960 units wide) kept as an image at the view's size: the outline has
// thousands of points, and filling it on every repaint is what a repaint of the map would cost.
// Filled again when the size in pixels, the colour or the path's key changes.
class QXMapFillCache {
public:
    // Draws into a painter set up in the view's y-up coordinates (non-flipped view). With
    // openCounterClockwise, the subpaths running counter-clockwise (y north) are left open inside
    // the ones around them (the inland seas of the land outline), as the non-zero rule does;
    // otherwise the subpaths are joined whatever their direction.
    void draw(QPainter& painter, const QSizeF& viewSize, const QPainterPath& path, const QColor& color,
        quint64 key, bool openCounterClockwise = false)
    {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize pixels = (viewSize * dpr).toSize();
        if (pixels.isEmpty() || path.isEmpty())
            return;
        if (m_polygonsKey != key || m_openCounterClockwise != openCounterClockwise || !m_hasPolygons) {
            m_raster.setPolygons(path.toSubpathPolygons(), !openCounterClockwise);
            m_polygonsKey = key;
            m_openCounterClockwise = openCounterClockwise;
            m_hasPolygons = true;
            m_image = QImage();
        }
        if (m_image.size() != pixels || m_color != color) {
            fill(pixels, color);
            m_color = color;
        }
        painter.save();
        // Undo the y-up flip for the image, which is stored top row first, and draw it in device
        // pixels: one image pixel on one screen pixel is a plain copy for the painter, where a
        // scale of any kind, even one it cancels, takes its slow path for transformed images.
        painter.translate(0, viewSize.height());
        painter.scale(1 / dpr, -1 / dpr);
        painter.drawImage(QPointF(0, 0), m_image);
        painter.restore();
    }

private:
    void fill(const QSize& pixels, const QColor& color)
    {
        // The image's memory is kept from one size to the next, with room for a window growing
        // in a live resize: writing to fresh memory costs as much as the fill itself. It is given
        // back when the map shrinks to less than half of it.
        const size_t needed = size_t(pixels.width()) * size_t(pixels.height());
        m_image = QImage();
        if (m_capacity < needed || m_capacity / 2 > needed) {
            // Left uninitialised: the fill writes every pixel, and the spare room is not touched.
            m_capacity = needed + needed / 4;
            m_pixels = std::make_unique_for_overwrite<QRgb[]>(m_capacity);
        }
        m_image = QImage(reinterpret_cast<uchar*>(m_pixels.get()), pixels.width(), pixels.height(),
            qsizetype(pixels.width()) * 4, QImage::Format_ARGB32_Premultiplied);
        QRgb shades[256];
        const QRgb rgba = color.rgba();
        for (int i = 0; i < 256; ++i)
            shades[i]
                = qPremultiply(qRgba(qRed(rgba), qGreen(rgba), qBlue(rgba), (qAlpha(rgba) * i + 127) / 255));
        m_raster.fill(pixels.width() / 960.0, shades, m_pixels.get(), pixels, m_image.bytesPerLine());
    }

    QXMapCoverageRaster m_raster;
    std::unique_ptr<QRgb[]> m_pixels;
    size_t m_capacity = 0;
    // Reads m_pixels, which outlives it.
    QImage m_image;
    QColor m_color;
    quint64 m_polygonsKey = ~quint64(0);
    bool m_openCounterClockwise = false;
    bool m_hasPolygons = false;
};
