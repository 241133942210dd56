#pragma once

#include "app/shell/window/ZVMainWindowContainer.h"

#include <QRectF>
#include <QSizeF>
#include <array>

// The arrangement of the large window, top to bottom: calendar, what-is-on-now and up-next
// panels, world clocks, map and planner, with the add-city panel under the calendar and the
// anchor of the planner's date/time panel near the clocks or the planner. Worked out as plain
// geometry from the container's size, the panel settings and the panels' own heights, so that the
// same input always gives the same frames (y grows downwards, origin at the container's top left).
struct ZVLargeLayoutInput {
    QSizeF size;
    bool plannerSliderVisible = false;
    bool calendarVisible = false;
    bool currentEventShown = false;
    bool upNextShown = false;
    double calendarHeight = 0;
    double currentEventHeight = 0;
    double upNextHeight = 0;
    double addCityHeight = 0;
    double clocksHeight = 0;
    double plannerHeight = 0;
    // The anchor takes its own height only while its date/time panel is open.
    bool anchorOpen = false;
    double anchorHeight = 0;
    double anchorWidth = 0;
};

struct ZVLargeLayoutResult {
    enum SliderPosition { Nowhere = 0, UnderClocks = 1, InsideClocksBottom = 2, AbovePlanner = 3 };

    std::array<QRectF, ZVMainWindowContainer::kKindCount> frames;
    QRectF frame(ZVMainWindowContainer::Kind kind) const { return frames[static_cast<size_t>(kind)]; }
    bool clocksShown = true;
    bool plannerShown = false;
    bool mapBackgroundOnly = false;
    int sliderPosition = Nowhere;
    bool anchorOpensTopDown = true;
    // Height over width of the container, and the room under the clocks (to the container's
    // bottom, or to the planner's top while the planner is shown).
    double ratio = 0;
    double spacing = 0;
};

namespace zvlargelayout {
// Panels narrower than the window, centred.
inline constexpr double kEventPanelWidth = 350;
inline constexpr double kCalendarTop = 8;
inline constexpr double kEventPanelGap = 2;
inline constexpr double kClocksBottomMargin = 15;
inline constexpr double kMinPlannerGap = 30;
inline constexpr double kNarrowSpacing = 30;
inline constexpr double kAnchorGap = 8;
inline constexpr double kMapOverhang = 100;
inline constexpr double kMinMapHeightForDetail = 260;
inline constexpr double kMinSpacingForDetail = 300;

ZVLargeLayoutResult arrange(const ZVLargeLayoutInput& in);
// The least container height at which the arrangement gives the world clocks their full height,
// with the planner (when shown) still apart from them: no panel then lies over the cards. The
// size of the input is not read.
double minimumHeight(const ZVLargeLayoutInput& in);
} // namespace zvlargelayout
