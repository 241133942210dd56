#include "app/shell/window/ZVLargeLayout.h"

#include <algorithm>
#include <cmath>

using Kind = ZVMainWindowContainer::Kind;

namespace zvlargelayout {

ZVLargeLayoutResult arrange(const ZVLargeLayoutInput& in)
{
    ZVLargeLayoutResult out;
    const double w = std::max(0.0, in.size.width());
    const double h = std::max(0.0, in.size.height());
    auto set = [&out](Kind kind, QRectF rect) { out.frames[static_cast<size_t>(kind)] = rect; };
    const double eventX = (w - kEventPanelWidth) / 2;

    // Spacers scale with the window: 2 % above the event panels, 4 % above the clocks, 5 % (at
    // least 20 points) at the bottom.
    const double topPlusPadding = h * 0.02;
    const double topPadding = h * 0.04;
    const double bottomPadding = std::max(20.0, h * 0.05);
    const double bottomPaddingTop = h - bottomPadding;

    const double calendarHeight = in.calendarVisible ? std::max(0.0, in.calendarHeight) : 0;
    set(Kind::Calendar, QRectF(0, kCalendarTop, w, calendarHeight));
    const double calendarBottom = kCalendarTop + calendarHeight;
    set(Kind::AddCity, QRectF(0, calendarBottom, w, std::max(0.0, in.addCityHeight)));

    const double nowTop = calendarBottom + topPlusPadding;
    const double nowHeight = in.currentEventShown ? std::max(0.0, in.currentEventHeight) : 0;
    set(Kind::CurrentEvent, QRectF(eventX, nowTop, kEventPanelWidth, nowHeight));
    const double nextTop = nowTop + nowHeight + kEventPanelGap;
    const double nextHeight = in.upNextShown ? std::max(0.0, in.upNextHeight) : 0;
    set(Kind::UpNextEvent, QRectF(eventX, nextTop, kEventPanelWidth, nextHeight));
    const double clocksTop = nextTop + nextHeight + topPadding;

    // The planner rests on the bottom spacer while shown (keeping 30 points under the top spacer)
    // and waits just below the container's bottom edge while hidden.
    const bool slider = in.plannerSliderVisible;
    out.plannerShown = slider;
    QRectF planner;
    if (slider) {
        const double top
            = std::max(bottomPaddingTop - std::max(0.0, in.plannerHeight), clocksTop + kMinPlannerGap);
        planner = QRectF(0, top, w, std::max(0.0, bottomPaddingTop - top));
    } else {
        planner = QRectF(0, h, w, std::max(0.0, in.plannerHeight));
    }
    set(Kind::MeetingPlanner, planner);

    double clocksHeight = std::max(0.0, in.clocksHeight);
    const double keepAbove = h - kClocksBottomMargin;
    // Without the planner the clocks always keep 15 points above the bottom edge.
    if (!slider)
        clocksHeight = std::clamp(keepAbove - clocksTop, 0.0, clocksHeight);
    double clocksBottom = clocksTop + clocksHeight;
    out.spacing = slider ? planner.top() - clocksBottom : h - clocksBottom;
    const bool narrow = std::ceil(out.spacing) < kNarrowSpacing;
    if (slider && !narrow) {
        clocksHeight = std::clamp(keepAbove - clocksTop, 0.0, clocksHeight);
        clocksBottom = clocksTop + clocksHeight;
    }
    set(Kind::WorldClocks, QRectF(0, clocksTop, w, clocksHeight));
    // With the planner shown and no room between it and the clocks, the clocks give way.
    out.clocksShown = !(slider && narrow);

    // The map fills the room under the clocks; without the planner it hangs past the bottom
    // edge, so its lower part is cut off rather than squeezed.
    const double mapBottom = slider ? planner.center().y() * 1.2 : h + kMapOverhang;
    set(Kind::Map, QRectF(0, clocksBottom, w, std::max(0.0, mapBottom - clocksBottom)));

    const double anchorHeight = in.anchorOpen ? std::max(0.0, in.anchorHeight) : 0;
    const double anchorX = (w - in.anchorWidth) / 2;
    double anchorTop = 0;
    if (slider) {
        out.sliderPosition = ZVLargeLayoutResult::AbovePlanner;
        out.anchorOpensTopDown = false;
        anchorTop = planner.top() - kAnchorGap - anchorHeight;
    } else if (narrow) {
        out.sliderPosition = ZVLargeLayoutResult::InsideClocksBottom;
        out.anchorOpensTopDown = false;
        anchorTop = clocksBottom - kAnchorGap - anchorHeight;
    } else {
        out.sliderPosition = ZVLargeLayoutResult::UnderClocks;
        out.anchorOpensTopDown = true;
        anchorTop = clocksBottom + kAnchorGap;
    }
    set(Kind::GoToDate, QRectF(anchorX, anchorTop, in.anchorWidth, anchorHeight));

    out.ratio = w > 0 ? static_cast<float>(h / w) : 0.0;
    const double mapHeight = out.frame(Kind::Map).height();
    out.mapBackgroundOnly = static_cast<float>(mapHeight * out.ratio) < kMinMapHeightForDetail
        || out.spacing < kMinSpacingForDetail;
    return out;
}

double minimumHeight(const ZVLargeLayoutInput& in)
{
    // Everything above the clocks but the spacers, which grow with the height (2 % and 4 %).
    const double calendar = in.calendarVisible ? std::max(0.0, in.calendarHeight) : 0;
    const double now = in.currentEventShown ? std::max(0.0, in.currentEventHeight) : 0;
    const double next = in.upNextShown ? std::max(0.0, in.upNextHeight) : 0;
    const double fixedAbove = kCalendarTop + calendar + now + kEventPanelGap + next;
    const double clocks = std::max(0.0, in.clocksHeight);
    constexpr double kAboveShare = 0.06;
    // The clocks keep 15 points above the bottom edge.
    double least = (fixedAbove + clocks + kClocksBottomMargin) / (1 - kAboveShare);
    if (in.plannerSliderVisible) {
        // The planner rests on the bottom spacer (5 %, at least 20 points) and keeps the clocks
        // 30 points away.
        const double planner = std::max(0.0, in.plannerHeight);
        const double above = fixedAbove + clocks + kNarrowSpacing + planner;
        least = std::max({ least, above / (1 - kAboveShare - 0.05), (above + 20) / (1 - kAboveShare) });
    }
    return std::ceil(least);
}

} // namespace zvlargelayout
