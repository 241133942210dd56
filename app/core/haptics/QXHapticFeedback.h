#pragma once

#include <QString>

// A short trackpad pulse when the planned time moves, a dragged row changes place, or days-off
// segments are clicked, unless the user switched haptic feedback off.
class QXHapticFeedback {
public:
    static constexpr const char* hapticModelMarker = "MacBook";

    // Queues one level-change pulse on the main queue (also from the main thread) unless the
    // accessibility setting switched pulses off.
    static void playHapticIfAvailable();
    // Whether the machine's hardware model name contains "MacBook" (case-sensitive).
    static bool isHapticSupported();
    static bool isHapticSupportedForModel(const QString& model);
    static bool isIphone() { return false; }
};
