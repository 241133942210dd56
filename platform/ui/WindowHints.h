#pragma once

class QWidget;

namespace platform {

// What the desktop is asked about a top-level window beyond Qt's own flags, through the EWMH hints
// of an X11 session. Elsewhere (offscreen, Wayland without XWayland) they answer false and do
// nothing.
class WindowHints {
public:
    // Whether a compositing manager runs on the window's screen, so that a window can be
    // translucent.
    static bool isCompositorRunning();
    // Shows the window on every workspace (sticky), or on its own only.
    static void setVisibleOnAllWorkspaces(QWidget* window, bool on);
    // Makes a window that stands in for a panel of the desktop a dock: on every workspace, above
    // other windows, in no task list, and never minimized with the program's other windows. Takes
    // effect when the window is next mapped: call it once the native window exists, before it is
    // shown.
    static void setDock(QWidget* window);
    // Whether a window that the window manager places (a frame, a panel, another program's
    // window) is shown above this window, which the window manager does not place (it bypasses
    // it). Windows that bypass the window manager too (menus, a screen locker) do not count.
    static bool isBelowAManagedWindow(QWidget* window);
};

} // namespace platform
