#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WKView.h"

namespace calendarwidget {

// Draws nothing and grows to fill all the space offered, so that what is stacked on it is
// centred in the whole area.
class ExtenderView {
public:
    static platform::WKView body();
};

} // namespace calendarwidget
