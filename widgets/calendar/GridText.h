#pragma once

#include "platform/widgetkit/WKView.h"

namespace calendarwidget {

// A one-line text of the month grid (a day number, a weekday initial), drawn centred in its
// place. A large widget holds some hundred and fifty of them, all from a few dozen short texts
// in two fonts: fonts, metrics and widths are kept per font and text, so that laying a grid out
// costs no text shaping after the first one. Main thread only, like every view.
class GridText {
public:
    static platform::WKView make(const QString& text, platform::WKFont font);
};

} // namespace calendarwidget
