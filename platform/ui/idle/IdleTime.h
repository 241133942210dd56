#pragma once

#include <functional>

namespace platform {

// Seconds since the user last touched the keyboard or the pointer: the X11 screen-saver extension
// first, GNOME's idle monitor on the session bus second, else 0 (no input is never reported as
// an idle user). Main thread only.
class IdleTime {
public:
    static double secondsSinceLastInput();

    // Replaces the sources (tests); an empty function restores the system's.
    using Source = std::function<double()>;
    static void setSourceForTesting(Source source);
};

} // namespace platform
