#pragma once

// The program's own forms of the seams the core declares (ZVSeams): alerts as message boxes and
// user notifications through the desktop's notification server. Installed once at start-up.
class ZVShellSeams {
public:
    static void install();
    // Only the user-notification seam, for callers that want no alerts on screen (tests).
    static void installUserNotifier();
};
