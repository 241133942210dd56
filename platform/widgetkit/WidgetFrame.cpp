#include "platform/widgetkit/WidgetFrame.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

QColor WidgetFrame::hostBackground(ColorScheme scheme)
{
    return scheme == ColorScheme::Dark ? QColor(30, 30, 32) : QColor(246, 246, 246);
}

QImage WidgetFrame::render(
    const WKView& content, WidgetFamily family, const ViewEnvironment& environment, double scale)
{
    const QSizeF size = WidgetMetrics::size(family);
    if (size.isEmpty())
        return {};
    // The plate, then the content straight onto it, then the corners erased: the image is new,
    // so nothing below needs keeping and no layer of its own is needed for the rounded clip.
    QImage image
        = WKView::rectangle(hostBackground(environment.colorScheme)).render(size, environment, scale);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRectF rect(QPointF(0, 0), size);
    content.fill().draw(painter, rect, environment);
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(rect.adjusted(-2, -2, 2, 2));
    outside.addPath(WKView::continuousRoundedRect(rect, cornerRadius));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
    return image;
}

} // namespace platform
