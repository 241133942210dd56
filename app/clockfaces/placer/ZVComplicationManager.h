#pragma once

#include <QString>

namespace platform {
class View;
}

// Maps the identifier stored in a corner slot to the complication class drawn for it.
class ZVComplicationManager {
public:
    ZVComplicationManager() = delete;
    // The class name of an identifier; null for "com.complication.none", the daylight-saving
    // label and any unknown string.
    static QString classNameForIdentifier(const QString& identifier);
    // A new complication of that class (owned by the caller), or nullptr.
    static platform::View* instanceViewForIdentifier(const QString& identifier);
    static QString classNameForView(const platform::View* view);
};
