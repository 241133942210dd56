#pragma once

namespace platform {

// While a window-modal window is open, the keyboard stays with it: when a window it blocks becomes
// active (the window manager's choice as another dialog closes, a click on it), the modal window
// is activated instead. Windows it does not block (a break's shield, other top-level windows) keep
// what they get. Installs once for the application; later calls do nothing.
void keepActivationInModalWindows();

} // namespace platform
