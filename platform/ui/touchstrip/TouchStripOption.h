#pragma once

#include <optional>

namespace platform {

// Whether the virtual touch strip is in use: the platform option "touchStrip" of the standard
// preferences domain, off unless set. Read on every call, so a test or a user can switch it
// before the program asks; tests may also force it for the process.
class TouchStripOption {
public:
    static constexpr const char* key = "touchStrip";

    static bool isEnabled();
    // Forces the answer (none: read the setting again).
    static void setOverrideForTesting(std::optional<bool> enabled);
};

} // namespace platform
