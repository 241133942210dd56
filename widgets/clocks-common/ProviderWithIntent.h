#pragma once

#include "platform/widgetkit/Timeline.h"

namespace clockwidgets {

// The timeline rule of every clock widget: entries at the start of the current minute and 20
// and 40 seconds later, reloaded once the last has passed.
class ProviderWithIntent {
public:
    static platform::TimelineEntry placeholder();
    static platform::TimelineEntry snapshot(const platform::IntentValues& configuration);
    static platform::Timeline timeline(const platform::IntentValues& configuration);
};

} // namespace clockwidgets
