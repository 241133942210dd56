#pragma once

class QWidget;

namespace widgethost {

// Asks the window manager to keep a window below normal windows, on every workspace, and out of
// the task bar and pager (EWMH properties on X11; nothing elsewhere).
class DesktopWindowHints {
public:
    // Before the window is shown: the properties the window manager reads when it maps it.
    static void applyBeforeShow(QWidget* window);
    // After it is shown: the same states as requests, for a window manager that ignores them at map.
    static void applyAfterShow(QWidget* window);
};

} // namespace widgethost
