#pragma once

#include "platform/widgetkit/WKView.h"
#include "widgets/calendar/DisplayDateModel.h"

#include <memory>

namespace calendarwidget {

// The weekday and the day number of a date, large, one above the other, centred in the space
// offered. Made anew for every entry.
class WidgetDateView {
public:
    static constexpr double topFontSize = 50.4;
    static constexpr double bottomFontSize = 72.0;

    explicit WidgetDateView(platform::Date date);

    std::shared_ptr<DisplayDateModel> dateModel;
    platform::Date date;

    platform::WKView body() const;
};

} // namespace calendarwidget
