/*
 * Draws a widget as the host shows it and supplies the host's colours. render() takes the size
 * from WidgetMetrics, makes a plate in hostBackground(), paints the content over it and cuts the
 * corners, each step working on the same image. hostPalette() stands apart from that path and
 * builds a QPalette for one colour scheme from fixed colours. Nothing is kept between calls.
 */
#include "platform/widgetkit/WidgetFrame.h"

#include <QPainter>

namespace platform {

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
    // This constructor derives a whole palette from the two colours, so roles the loop does not
    // set, such as LinkVisited, still have a value.
    QPalette colours(button, window);
    // Active and Inactive get the same colours, so a window looks the same when it loses focus;
    // Disabled differs in its texts and its highlight.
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
        // ButtonText is set here with the others and replaced for the disabled group just below,
        // so that override has to stay after this loop.
        for (const QPalette::ColorRole role :
            { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText })
            colours.setColor(group, role, off ? dimmed : text);
        // A dimmed title on a button's face needs a step more than on the plain background.
        if (off)
            colours.setColor(group, QPalette::ButtonText, dark ? QColor(178, 178, 182) : QColor(96, 96, 96));
        colours.setColor(group, QPalette::BrightText, Qt::white);
        colours.setColor(group, QPalette::PlaceholderText, dimmed);
        colours.setColor(group, QPalette::ToolTipBase, window);
        // A disabled selection takes the button colour with dimmed text, so it does not stand out
        // as an enabled one does.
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
    // A family without a size ends here with a null image, which callers have to expect.
    if (size.isEmpty())
        return {};
    // The plate, then the content straight onto it, then the corners erased: the image is new,
    // so nothing below needs keeping and no layer of its own is needed for the rounded clip.
    QImage image
        = WKView::rectangle(hostBackground(environment.colorScheme)).render(size, environment, scale);
    {
        // The block destroys the painter before the corners are erased: painting on an image
        // should have ended before other code works on it.
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // The rectangle is in unscaled units: a medium widget is drawn into 332 by 158 whatever
        // the scale, which is handed on only when the plate is rendered.
        content.fill().draw(painter, QRectF(QPointF(0, 0), size), environment);
    }
    // Has to come last, as content drawn afterwards could fill the corners again.
    WKView::eraseOutsideRoundedRect(image, QTransform(), QRectF(QPointF(0, 0), size), cornerRadius);
    return image;
}

} // namespace platform
