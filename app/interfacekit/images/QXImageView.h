#pragma once

#include "platform/ui/View.h"

#include <QImage>
#include <optional>

// An image view that recolours its image with a tint: every pixel the image covers takes the
// tint, scaled by the image's coverage; without a tint the image draws as it is.
class QXImageView : public platform::View {
    Q_OBJECT
public:
    explicit QXImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    std::optional<QColor> tintColor() const { return m_tintColor; }
    // Shows at the next redraw.
    void setTintColor(const std::optional<QColor>& color) { m_tintColor = color; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    QImage m_image;
    std::optional<QColor> m_tintColor;
};
