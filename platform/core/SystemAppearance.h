#pragma once

#include <optional>

namespace platform {

// Whether the desktop is in its dark appearance. The desktop portal's colour-scheme setting
// answers first (1 means the user prefers dark); without a portal, a dark application palette
// means dark. The portal's answer is kept until the portal announces a change (PortalColorScheme).
// Main thread only.
class SystemAppearance {
public:
    static bool isDark();

    // The portal's answer alone, asked of the bus now: nullopt when no portal answers or it states
    // no preference.
    static std::optional<bool> portalPrefersDark();
    // Whether the application's window colour is dark (false without a GUI application).
    static bool paletteIsDark();

    // Fixes the answer of isDark() for tests; nullopt restores the desktop's answer.
    static void setOverrideForTesting(std::optional<bool> isDark);
};

} // namespace platform
