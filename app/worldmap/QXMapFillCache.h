#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// A filled map-unit path (960 units wide) kept as an image at the view's size: the outline has
// thousands of points, and filling it with antialiasing on every repaint is what a repaint of the
// map would cost. Rebuilt when the size, the pixel ratio, the colour or the path's key changes.
class QXMapFillCache {
public:
    // Draws into a painter set up in the view's y-up coordinates (non-flipped view).
    void draw(
        QPainter& painter, const QSizeF& viewSize, const QPainterPath& path, const QColor& color, quint64 key)
    {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize pixels = (viewSize * dpr).toSize();
        if (pixels.isEmpty() || path.isEmpty())
            return;
        if (m_image.size() != pixels || m_dpr != dpr || m_color != color || m_key != key) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(dpr);
            m_image.fill(Qt::transparent);
            QPainter p(&m_image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(0, viewSize.height());
            p.scale(1, -1);
            const double s = viewSize.width() / 960.0;
            p.scale(s, s);
            p.fillPath(path, color);
            m_dpr = dpr;
            m_color = color;
            m_key = key;
        }
        painter.save();
        // Undo the y-up flip for the image, which is stored top row first.
        painter.translate(0, viewSize.height());
        painter.scale(1, -1);
        painter.drawImage(QPointF(0, 0), m_image);
        painter.restore();
    }

private:
    QImage m_image;
    QColor m_color;
    qreal m_dpr = 0;
    quint64 m_key = 0;
};
