#include "platform/widgetkit/WidgetFrame.h"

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
    const WKView view
        = WKView::zstack({ WKView::rectangle(hostBackground(environment.colorScheme)), content.fill() })
              .clipRoundedRectangle(cornerRadius);
    return view.render(size, environment, scale);
}

} // namespace platform
