#pragma once

#include "platform/widgetkit/ViewEnvironment.h"

class QMenu;
class QWidget;

namespace widgethost {

// Menus and dialogs of the widget host take the dark or light look of the widgets they open
// from, and menus keep every label whole.
class WidgetMenus {
public:
    // The scheme's colours for a dialog; its pop-up menus and lists take them from it.
    static void applyScheme(QWidget* dialogOrMenu, platform::ColorScheme scheme);
    // The scheme's colours, and a width that holds the widest label as the style draws it.
    static void prepare(QMenu* menu, platform::ColorScheme scheme);
    // The width the menu needs so that the style draws no label elided.
    static int wholeLabelsWidth(const QMenu* menu);
};

} // namespace widgethost
