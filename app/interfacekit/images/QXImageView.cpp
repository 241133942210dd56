#include "app/interfacekit/images/QXImageView.h"

#include <QPainter>

QXImageView::QXImageView(QWidget* parent)
    : platform::View(parent)
{
}

void QXImageView::setImage(const QImage& image)
{
    m_image = image;
    setNeedsDisplay();
}

void QXImageView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_image.isNull())
        return;
    const QRectF target = bounds();
    // Images read top-down; in upward coordinates they are turned over within the bounds.
    const auto place = [&](QPainter& p, const QImage& image) {
        p.save();
        if (p.worldTransform().determinant() < 0) {
            p.translate(0, 2 * target.y() + target.height());
            p.scale(1, -1);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
        p.restore();
    };
    if (!m_tintColor) {
        place(painter, m_image);
        return;
    }
    // Source-in on an image of its own, so the tint takes the image's coverage and nothing of
    // what lies beneath the view.
    QImage tinted = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), *m_tintColor);
    }
    place(painter, tinted);
}
