/*
 * Loads icon images by name and turns views and strings into images. The view captures share
 * render, which allocates the image in device pixels, scales the painter so that the view draws in
 * points, and then records the scale as the image's pixel ratio. imageFromToken shows a hidden
 * view for the time of the capture, and imageFromString builds a throwaway card with a label on
 * it.
 */
#include "app/interfacekit/images/QXImage.h"

#include "app/interfacekit/text/QXTextLabel.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Bundle.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

QSize QXImage::pixelSizeFor(const QSizeF& points, float scale)
{
    // Cuts to whole points before scaling: 10.9 points at scale 2 give 20 pixels, not 21.
    const float w = std::trunc(scale * std::trunc(static_cast<float>(points.width())));
    const float h = std::trunc(scale * std::trunc(static_cast<float>(points.height())));
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QImage QXImage::imageNamed(const QString& name)
{
    if (name.isEmpty())
        return QImage();
    if (QXViewLight::layerContentScale() >= 2.0f) {
        const QString retina = platform::Bundle::pathForResource(
            QStringLiteral("icons/%1@2x").arg(name), QStringLiteral("png"));
        if (!retina.isEmpty()) {
            QImage image(retina);
            // Fixed at 2 because the @2x file holds two pixels a point, whatever the screen's
            // scale is. If that file is not found, the plain one below is used.
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    const QString path
        = platform::Bundle::pathForResource(QStringLiteral("icons/") + name, QStringLiteral("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage QXImage::render(platform::View* view, bool card, bool isFlipped)
{
    if (!view)
        return QImage();
    const float s = QXViewLight::layerContentScale();
    const QSize pixels = pixelSizeFor(view->bounds().size(), s);
    // A view less than one point wide or high ends here too, since its size is cut to 0.
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const qreal W = pixels.width() / s, H = pixels.height() / s;
    {
        // The block ends the painter before the image is changed further and returned.
        QPainter painter(&image);
        // Set before the scaling, so the shift is in pixels: the drawing's top edge lands on the
        // image's bottom edge.
        if (isFlipped)
            painter.setTransform(QTransform(1, 0, 0, -1, 0, pixels.height()));
        painter.scale(s, s);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Painted first, to lie behind the view. The view is rendered without the window
        // background flag, so the white is not covered by that.
        if (card) {
            QPainterPath rounded;
            rounded.addRoundedRect(QRectF(0, 0, W, H), 6.0, 6.0);
            painter.fillPath(rounded, Qt::white);
        }
        // The view's own drawing, as its widget paints it, at the image's resolution.
        view->render(&painter, QPoint(),
            QRegion(0, 0, static_cast<int>(std::ceil(W)), static_cast<int>(std::ceil(H))),
            QWidget::DrawChildren);
    }
    image.setDevicePixelRatio(s);
    return image;
}

QImage QXImage::imageFromlayerIsFlipped(platform::View* view, bool isFlipped)
{
    return render(view, true, isFlipped);
}

QImage QXImage::imageFromView(platform::View* view)
{
    return render(view, false, false);
}

QImage QXImage::imageFromToken(platform::View* view)
{
    if (!view)
        return QImage();
    // isHidden tells whether the view itself was hidden; one that is merely inside a hidden parent
    // counts as shown and stays so afterwards.
    const bool wasHidden = view->isHidden();
    const bool wasLayerBacked = view->wantsLayer();
    // Rendering a hidden widget draws nothing; it is shown for the capture only (without the
    // window system seeing it, since it is drawn straight into the image).
    view->setAttribute(Qt::WA_DontShowOnScreen, true);
    view->setVisible(true);
    QImage image = imageFromView(view);
    view->setVisible(!wasHidden);
    view->setAttribute(Qt::WA_DontShowOnScreen, false);
    // Takes back layer backing that came on during the capture, so the view keeps the setting it
    // came with.
    if (!wasLayerBacked && view->wantsLayer())
        view->setWantsLayer(false);
    return image;
}

QImage QXImage::imageFromString(const QString& text)
{
    platform::View card;
    card.setWantsLayer(true);
    auto* label = new QXTextLabel;
    label->addTextLabelTo(&card);
    label->setString(QXAttributedString(text));
    const QSizeF measured = label->minimumBoundingSize();
    // A text measured at 40.2 x 15.5 gives a label of 45 x 16 and a card of 55 x 26, with a margin
    // of 5 on each side.
    const double tw = std::ceil(measured.width() + 4.0), th = std::ceil(measured.height());
    card.setFrame(QRectF(0, 0, tw + 10.0, th + 10.0).toAlignedRect());
    label->setFrame(QRectF(5.0, 5.0, tw, th).toAlignedRect());
    QImage image = imageFromlayer(&card);
    // The label is detached and deleted while the card still exists, as the card is a local that
    // ends with this method.
    label->removeFromSuperlayer();
    delete label;
    return image;
}
