#pragma once

#include <QString>
#include <functional>

namespace platform {

// Asks screen readers to speak a text now, as an announcement of the application's active window
// (a notification that shows, where Qt has no announcement event).
// Without an active window nothing is announced. Main thread only.
class AccessibilityAnnouncer {
public:
    // Priorities as the program states them; high interrupts what is being spoken.
    static constexpr int lowPriority = 10;
    static constexpr int mediumPriority = 50;
    static constexpr int highPriority = 90;

    static void announce(const QString& text, int priority = highPriority);

    // Replaces the destination of every announcement (tests observe them here); an empty
    // function restores the screen-reader form.
    using Sink = std::function<void(const QString& text, int priority)>;
    static void setSink(Sink sink);
};

} // namespace platform
