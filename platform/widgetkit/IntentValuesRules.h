#pragma once

#include "platform/widgetkit/IntentsHandler.h"

namespace platform {

// The configuration a new widget starts with, and the limits a configuration must keep.
class IntentValuesRules {
public:
    // Every enumeration at its default, every object list at the handler's default objects.
    static IntentValues defaultValues(const IntentsHandler& handler, WidgetFamily family);
    // Object lists cut to what the handler allows in the family, and enumeration values outside
    // their schema replaced by the default.
    static IntentValues normalized(
        const IntentsHandler& handler, const IntentValues& values, WidgetFamily family);
};

} // namespace platform
