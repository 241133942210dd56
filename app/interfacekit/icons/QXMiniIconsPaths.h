#pragma once

#include "app/core/geometry/QXBezierPath.h"

#include <optional>

// The program's small pictograms as filled vector paths in a 24 x 24 design box whose y axis
// grows upwards. Holes are wound against their outline so they stay open under either fill rule
// (the bin's slots excepted: they open only under the even-odd rule).
class QXMiniIconsPaths {
public:
    QXMiniIconsPaths() = delete;

    static constexpr int iconCount = 23;

    // A fresh path of the icon in design units, or nothing for an id outside 0 to 22.
    static std::optional<QXBezierPath> bezierPathFor(qint32 iconId);

    static QXBezierPath bezierPathForWinterTime();
    static QXBezierPath bezierPathForWinterSummer();
    static QXBezierPath bezierPathForPen();
    static QXBezierPath bezierPathForHome();
    static QXBezierPath bezierPathForCalendar();
    static QXBezierPath bezierPathForTrash();
    static QXBezierPath bezierPathForSunSet();
    static QXBezierPath bezierPathForSunRise();
    static QXBezierPath bezierPathForMostlySunny();
    static QXBezierPath bezierPathForClearNight();
    static QXBezierPath bezierPathForShare();
    static QXBezierPath bezierPathForGear();
    static QXBezierPath bezierPathForMore();
    static QXBezierPath bezierPathForCalendarToday();
    static QXBezierPath bezierPathForArrow();
    static QXBezierPath bezierPathForArrowBackiOS();
    static QXBezierPath bezierPathForArrowOpenClose();
    static QXBezierPath bezierPathForArrowOpenCloseiOS();
    static QXBezierPath bezierPathForCircle();
    static QXBezierPath bezierPathForFacebook();
    static QXBezierPath bezierPathForTwitter();
    static QXBezierPath bezierPathForPellum();
    static QXBezierPath bezierPathForAppStore();
    static QXBezierPath bezierPathForEmpty();
};
