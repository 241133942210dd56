#pragma once

#include "platform/widgetkit/ViewEnvironment.h"
#include "widgets/clocks-common/ClockIntent.h"

#include <QColor>
#include <optional>

namespace clockwidgets {

// The colours a clock widget takes from its configuration's theme.
class WidgetTheme {
public:
    // The widget background; none without configuration and for themes 0 and 1 (the host's own).
    static std::optional<QColor> backgroundColor(const std::optional<ClockIntent>& configuration);
    // The colour of every text and separator of a clock row or tile.
    static platform::ViewColor themeTextColor(const std::optional<ClockIntent>& configuration);
};

} // namespace clockwidgets
