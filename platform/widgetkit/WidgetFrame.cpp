#include "platform/widgetkit/WidgetFrame.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {

QPainterPath outsidePlate(const QSizeF& size)
{
    const QRectF rect(QPointF(0, 0), size);
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(rect.adjusted(-2, -2, 2, 2));
    outside.addPath(WKView::continuousRoundedRect(rect, WidgetFrame::cornerRadius));
    return outside;
}

QSize maskSize(const QSizeF& size, double scale)
{
    return (size * scale).toSize().expandedTo(QSize(1, 1));
}

// What lies outside the rounded plate, as alpha in device pixels: drawn once per size and scale.
const QImage& outsideMask(const QSizeF& size, double scale)
{
    static std::map<std::tuple<double, double, double>, QImage> masks;
    QImage& mask = masks[{ size.width(), size.height(), scale }];
    if (mask.isNull()) {
        mask = QImage(maskSize(size, scale), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        mask.setDevicePixelRatio(scale);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outsidePlate(size), Qt::black);
    }
    return mask;
}

} // namespace

QColor WidgetFrame::hostBackground(ColorScheme scheme)
{
    return scheme == ColorScheme::Dark ? QColor(30, 30, 32) : QColor(246, 246, 246);
}

QPalette WidgetFrame::hostPalette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::Dark;
    const QColor window = dark ? QColor(44, 44, 46) : QColor(246, 246, 246);
    const QColor base = dark ? QColor(30, 30, 32) : QColor(255, 255, 255);
    const QColor button = dark ? QColor(64, 64, 68) : QColor(232, 232, 232);
    const QColor text = dark ? QColor(236, 236, 236) : QColor(24, 24, 24);
    const QColor dimmed = dark ? QColor(152, 152, 156) : QColor(108, 108, 108);
    const QColor highlight(0, 95, 204);
    QPalette colours(button, window);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool off = group == QPalette::Disabled;
        colours.setColor(group, QPalette::Window, window);
        colours.setColor(group, QPalette::Base, base);
        colours.setColor(group, QPalette::AlternateBase, dark ? QColor(38, 38, 40) : QColor(240, 240, 240));
        colours.setColor(group, QPalette::Button, button);
        colours.setColor(group, QPalette::Light, dark ? QColor(90, 90, 94) : QColor(255, 255, 255));
        colours.setColor(group, QPalette::Midlight, dark ? QColor(74, 74, 78) : QColor(236, 236, 236));
        colours.setColor(group, QPalette::Mid, dark ? QColor(54, 54, 56) : QColor(200, 200, 200));
        colours.setColor(group, QPalette::Dark, dark ? QColor(20, 20, 22) : QColor(160, 160, 160));
        colours.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        for (const QPalette::ColorRole role :
            { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText })
            colours.setColor(group, role, off ? dimmed : text);
        // A dimmed title on a button's face needs a step more than on the plain background.
        if (off)
            colours.setColor(group, QPalette::ButtonText, dark ? QColor(178, 178, 182) : QColor(96, 96, 96));
        colours.setColor(group, QPalette::BrightText, Qt::white);
        colours.setColor(group, QPalette::PlaceholderText, dimmed);
        colours.setColor(group, QPalette::ToolTipBase, window);
        colours.setColor(group, QPalette::Highlight, off ? button : highlight);
        colours.setColor(group, QPalette::HighlightedText, off ? dimmed : QColor(Qt::white));
        colours.setColor(group, QPalette::Link, dark ? QColor(110, 170, 255) : QColor(0, 88, 190));
    }
    return colours;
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
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // Outside the plate there is only the four corners. Each is cut on its own, from a kept mask:
    // Qt hands a fill down the whole height to its image threads in pieces, which would wake each
    // of them at every render.
    const int corner = static_cast<int>(std::ceil(WKView::continuousCornerReach(cornerRadius) * scale)) + 2;
    const QSize pixels = maskSize(size, scale);
    const int w = pixels.width();
    const int h = pixels.height();
    if (2 * corner > std::min(w, h)) {
        // Corners that meet: one fill, and no mask kept for a size that does not use it.
        painter.fillPath(outsidePlate(size), Qt::black);
        return image;
    }
    const QImage& mask = outsideMask(size, scale);
    for (const QPoint& at :
        { QPoint(0, 0), QPoint(w - corner, 0), QPoint(0, h - corner), QPoint(w - corner, h - corner) }) {
        const QRectF source(at, QSizeF(corner, corner));
        painter.drawImage(QRectF(source.topLeft() / scale, source.size() / scale), mask, source);
    }
    return image;
}

} // namespace platform
