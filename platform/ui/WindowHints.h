#pragma once

#include <QRect>

#include <optional>
#include <vector>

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

    // A screen as Qt lays it out: its geometry in Qt's coordinates, whose top left corner is the
    // screen's corner in device pixels too, and the device pixels to one of Qt's.
    struct ScreenScale {
        QRect geometry;
        double ratio = 1;
    };
    // A rectangle in the X server's device pixels (a window's place, a panel's click) in Qt's
    // coordinates, through the screen that holds its centre (the first one when none does).
    static QRect fromDevicePixels(const QRect& device, const std::vector<ScreenScale>& screens);
    static QRect fromDevicePixels(const QRect& device); // through the connected screens
    // Where the X server shows the window, in Qt's coordinates. With screens side by side at a
    // scale factor, Qt can map a window's place through another screen's corner; this maps it
    // through the screen that shows it. Empty without an X server or a native window.
    static std::optional<QRect> placeOnScreen(QWidget* window);
};

} // namespace platform
