#pragma once

#include "platform/widgetkit/WKView.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <QPalette>

namespace platform {

// How the host frames a widget: a rounded plate in the host's own widget background, with the
// widget's content clipped to it. Families the host does not offer draw nothing.
class WidgetFrame {
public:
    static constexpr double cornerRadius = 22.0;
    static QColor hostBackground(ColorScheme scheme);
    // The colours of the host's own menus and dialogs in the scheme: the desktop's widgets are
    // dark or light, and so is what opens from them. Every text pair reads at 4.5:1 or more.
    static QPalette hostPalette(ColorScheme scheme);
    static QImage render(
        const WKView& content, WidgetFamily family, const ViewEnvironment& environment, double scale = 1.0);
};

} // namespace platform
