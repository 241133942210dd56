#pragma once

#include "platform/widgetkit/WidgetProvider.h"

namespace calendarwidget {

// What the calendar widget declares and draws, apart from the plug-in that hands it to the host.
class CalendarWidgetContent {
public:
    static platform::WidgetDescription description();
    // The root view of the entry's date, month offset and theme; empty for sizes not drawn.
    static platform::WKView view(const platform::TimelineEntry& entry, platform::WidgetFamily family);
};

} // namespace calendarwidget
