/*
 * Pairs a vertical spacer with a horizontal one, stretching both ways.
 */
#include "widgets/calendar/ExtenderView.h"

namespace calendarwidget {

using platform::WKView;

WKView ExtenderView::body()
{
    return WKView::vstack({ WKView::spacer(), WKView::hstack({ WKView::spacer() }) });
}

} // namespace calendarwidget
