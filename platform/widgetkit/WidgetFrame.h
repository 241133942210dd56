#pragma once

#include "platform/widgetkit/WKView.h"
#include "platform/widgetkit/WidgetFamily.h"

namespace platform {

// How the host frames a widget: a rounded plate in the host's own widget background, with the
// widget's content clipped to it. Families the host does not offer draw nothing.
class WidgetFrame {
public:
    static constexpr double cornerRadius = 22.0;
    static QColor hostBackground(ColorScheme scheme);
    static QImage render(
        const WKView& content, WidgetFamily family, const ViewEnvironment& environment, double scale = 1.0);
};

} // namespace platform
