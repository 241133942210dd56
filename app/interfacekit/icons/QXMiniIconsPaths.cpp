/*
 * Builds the pictograms out of a few helpers that append closed outlines to one path: polygon,
 * disc and capsule for single shapes, chevron and sunOnHorizon for icons that come in variants.
 * bezierPathFor maps an id to its builder, and the caller gets a new path it may transform. The
 * direction in which an outline is wound decides whether it fills or cuts. Builders whose solid
 * strokes overlap leave the even-odd flag off, because under that rule an area covered twice would
 * open up.
 */
#include "app/interfacekit/icons/QXMiniIconsPaths.h"

#include <QList>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// The arc calls of the path take degrees while the standard trigonometry works in radians.
double degrees(double radians)
{
    return radians * 180.0 / pi;
}

// Angle 0 points right and angles grow counter-clockwise, as the y axis goes up: radius 2 at 90
// degrees from (12, 12) is (12, 14). With a null centre the result is a plain offset.
QPointF polar(const QPointF& centre, double radius, double angleDegrees)
{
    const double a = angleDegrees * pi / 180.0;
    return centre + QPointF(radius * std::cos(a), radius * std::sin(a));
}

// A closed polygon; counter-clockwise points give a solid, clockwise ones a hole.
void polygon(QXBezierPath& path, const QList<QPointF>& points)
{
    // The list must hold at least one point, since first() may not be called on an empty list.
    path.moveToPoint(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineToPoint(points.at(i));
    // Closing draws the last edge, so callers do not repeat the first point.
    path.closePath();
}

// Takes its own copy, so the caller's list keeps its order. Reversing a counter-clockwise outline
// makes it a hole.
QList<QPointF> reversed(QList<QPointF> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

// Counter-clockwise from the lower left corner as long as w and h are positive; a negative one of
// the two would turn the solid into a hole.
QList<QPointF> rect(double x, double y, double w, double h)
{
    return { { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } };
}

void disc(QXBezierPath& path, const QPointF& centre, double radius, bool hole = false)
{
    // The arc begins at the rightmost point, so the move has to go there: it opens a new outline
    // and keeps the disc from being joined to the shape before it.
    const QPointF start = polar(centre, radius, 0);
    path.moveToPoint(start);
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(
        centre, radius, hole ? 360 : 0, hole ? 0 : 360, hole);
    path.closePath();
}

// The outline of a stroke from a to b with round ends.
void capsule(QXBezierPath& path, const QPointF& a, const QPointF& b, double width, bool hole = false)
{
    // The sides need no lineToPoint, as each arc is joined to the current point by a straight
    // line. For a = (0, 0), b = (10, 0) and width 2, theta is 0: start at (0, -1), half circle
    // round b from -90 to 90, then round a from 90 to 270, back at the start. The round ends add
    // half the width beyond a and b, so this stroke is 12 long. Equal ends give a circle.
    const double r = width / 2;
    const double theta = degrees(std::atan2(b.y() - a.y(), b.x() - a.x()));
    if (!hole) {
        path.moveToPoint(polar(a, r, theta - 90));
        path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(
            b, r, theta - 90, theta + 90, false);
        path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(
            a, r, theta + 90, theta + 270, false);
    } else {
        // The same outline run the other way: it starts on the opposite side of a and both half
        // circles go clockwise.
        path.moveToPoint(polar(a, r, theta + 90));
        path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(
            b, r, theta + 90, theta - 90, true);
        path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(
            a, r, theta - 90, theta - 270, true);
    }
    path.closePath();
}

// The right-pointing chevron of the arrow buttons, moved right by dx: two strokes 2.7 thick with
// round ends, meeting in a rounded tip at (12.95 + dx, 11.9).
QXBezierPath chevron(double dx)
{
    // r is half the stroke's thickness. The strokes run at almost 45 degrees (9.7 across, 9.65
    // up), so a sideways step of r has two equal parts, o = 0.955, used below to move from a
    // centre line to either edge.
    const double r = 1.35;
    const double o = r * std::sqrt(0.5);
    const QPointF tip(12.95 + dx, 11.9), low(3.25 + dx, 2.25), high(3.25 + dx, 21.55);
    // The inner corner: where the inner edges of the two strokes meet, on the axis of symmetry.
    const double innerX = tip.y() + (low.x() - o) - (low.y() + o);
    // One outline, counter-clockwise: outer edge of the lower stroke, tip, outer edge of the upper
    // stroke, its end, the inner corner (x about 10.99 for dx 0), and back round the lower end.
    // Each arc starts where the line before it stops, so its angles and the o offsets have to
    // change together.
    QXBezierPath path;
    path.moveToPoint(low + QPointF(o, -o));
    path.lineToPoint(tip + QPointF(o, -o));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(tip, r, -45, 45, false);
    path.lineToPoint(high + QPointF(o, o));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(high, r, 45, 225, false);
    path.lineToPoint(QPointF(innerX, tip.y()));
    path.lineToPoint(low + QPointF(-o, o));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(low, r, 135, 315, false);
    path.closePath();
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath sunOnHorizon(bool arrowUp)
{
    QXBezierPath path;
    // The centre lies on the horizon's upper edge, so the arc from 0 to 180 degrees runs from (18,
    // 2.5) over the top to (6, 2.5) and shows just the upper half of the sun.
    const QPointF centre(12, 2.5);
    // Horizon and the half sun resting on it, one outline.
    path.moveToPoint(QPointF(0.5, 0.5));
    path.lineToPoint(QPointF(23.5, 0.5));
    path.lineToPoint(QPointF(23.5, 2.5));
    path.lineToPoint(QPointF(18, 2.5));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(centre, 6, 0, 180, false);
    path.lineToPoint(QPointF(0.5, 2.5));
    path.closePath();
    // Two short rays.
    capsule(path, polar(centre, 8, 150), polar(centre, 10, 150), 1.8);
    capsule(path, polar(centre, 8, 30), polar(centre, 10, 30), 1.8);
    // Both arrows span y 10.5 to 18.3 and start above the sun's top at 8.5, so they do not overlap
    // it and fill alike under either rule.
    if (arrowUp) {
        polygon(path,
            { { 12.9, 10.5 }, { 12.9, 14.5 }, { 15.5, 14.5 }, { 12, 18.3 }, { 8.5, 14.5 }, { 11.1, 14.5 },
                { 11.1, 10.5 } });
    } else {
        polygon(path,
            { { 12, 10.5 }, { 15.5, 14.3 }, { 12.9, 14.3 }, { 12.9, 18.3 }, { 11.1, 18.3 }, { 11.1, 14.3 },
                { 8.5, 14.3 } });
    }
    return path;
}

} // namespace

std::optional<QXBezierPath> QXMiniIconsPaths::bezierPathFor(qint32 iconId)
{
    // Layers store these numbers as icon ids, so an existing case has to keep its number. A new
    // icon takes the next free one, and iconCount and the range given in the header grow with it.
    switch (iconId) {
    case 0:
        return bezierPathForWinterTime();
    case 1:
        return bezierPathForWinterSummer();
    case 2:
        return bezierPathForPen();
    case 3:
        return bezierPathForHome();
    case 4:
        return bezierPathForCalendar();
    case 5:
        return bezierPathForTrash();
    case 6:
        return bezierPathForSunSet();
    case 7:
        return bezierPathForSunRise();
    case 8:
        return bezierPathForMostlySunny();
    case 9:
        return bezierPathForClearNight();
    case 10:
        return bezierPathForShare();
    case 11:
        return bezierPathForGear();
    case 12:
        return bezierPathForMore();
    case 13:
        return bezierPathForCalendarToday();
    case 14:
        return bezierPathForArrow();
    case 15:
        return bezierPathForArrowBackiOS();
    case 16:
        return bezierPathForArrowOpenClose();
    case 17:
        return bezierPathForArrowOpenCloseiOS();
    case 18:
        return bezierPathForCircle();
    case 19:
        return bezierPathForFacebook();
    case 20:
        return bezierPathForTwitter();
    case 21:
        return bezierPathForPellum();
    case 22:
        return bezierPathForAppStore();
    default:
        // No path at all, rather than an empty one, lets setIconPath tell an unknown id apart and
        // leave the shown icon in place.
        return std::nullopt;
    }
}

QXBezierPath QXMiniIconsPaths::bezierPathForWinterTime()
{
    QXBezierPath path;
    const QPointF c(12.1, 12.1);
    // Six arms 60 degrees apart, the first straight up. The strokes cross at the centre and at the
    // forks, which is why this path does not ask for the even-odd rule.
    for (int arm = 0; arm < 6; ++arm) {
        const double angle = 90 + arm * 60;
        capsule(path, polar(c, 3.4, angle), polar(c, 10.5, angle), 1.8);
        // The two twigs leave the arm 7.4 from the centre and lean 45 degrees to either side of
        // its outward direction.
        const QPointF fork = polar(c, 7.4, angle);
        capsule(path, fork, fork + (polar(QPointF(), 2.4, angle + 45)), 1.6);
        capsule(path, fork, fork + (polar(QPointF(), 2.4, angle - 45)), 1.6);
    }
    // Clock hands at the centre: standard time.
    capsule(path, c, c + QPointF(0, 2.6), 1.4);
    capsule(path, c, c + QPointF(2.0, 0), 1.4);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForWinterSummer()
{
    QXBezierPath path;
    const QPointF c(12, 12);
    disc(path, c, 6.2);
    // Clock hands cut out of the disc.
    capsule(path, c, c + QPointF(0, 3.8), 1.4, true);
    capsule(path, c, c + QPointF(2.8, 0), 1.4, true);
    // The round ends count: a ray starts at 8.4 - 1 = 7.4, which leaves a gap of 1.2 to the disc,
    // and ends at 11.5, just inside the box's half width of 12.
    for (int ray = 0; ray < 8; ++ray)
        capsule(path, polar(c, 8.4, ray * 45), polar(c, 10.5, ray * 45), 2.0);
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForPen()
{
    QXBezierPath path;
    // Both polygons are symmetrical about the line x = y: a corner such as (5.67, 1.99) has its
    // partner at (1.99, 5.67), and the two have to be moved together.
    polygon(path, { { 1.0, 1.0 }, { 5.67, 1.99 }, { 19.81, 16.13 }, { 16.13, 19.81 }, { 1.99, 5.67 } });
    // Set off by 0.92 on each axis from the end of the first polygon, so a narrow gap shows
    // between them.
    polygon(path, { { 20.73, 17.05 }, { 23.2, 19.52 }, { 19.52, 23.2 }, { 17.05, 20.73 } });
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForHome()
{
    QXBezierPath path;
    // The notch from (10, 1.4) up to y 8 and back down at x 14 is part of the outline itself, so
    // the opening needs no separate hole.
    polygon(path,
        { { 4, 1.4 }, { 10, 1.4 }, { 10, 8 }, { 14, 8 }, { 14, 1.4 }, { 20, 1.4 }, { 20, 11.5 },
            { 23.8, 11.5 }, { 19.5, 15.73 }, { 19.5, 21 }, { 17, 21 }, { 17, 18.19 }, { 12, 23.1 },
            { 0.4, 11.5 }, { 4, 11.5 } });
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForCalendar()
{
    QXBezierPath path;
    polygon(path, rect(1, 1, 22, 22));
    // Twelve cells in three rows, 2 units from the side edges. The top row ends at y 15, which
    // leaves a solid band up to 23. The cells are reversed so that they cut the square without the
    // even-odd rule.
    for (double y : { 3.0, 7.5, 12.0 }) {
        for (double x : { 3.0, 8.0, 13.0, 18.0 })
            polygon(path, reversed(rect(x, y, 3.0, 3.0)));
    }
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForTrash()
{
    QXBezierPath path;
    polygon(path, { { 4.5, 0.3 }, { 18.5, 0.3 }, { 19.2, 16.8 }, { 3.8, 16.8 } });
    // Starts at y 18 while the body ends at 16.8, so the two pieces stay apart by 1.2.
    polygon(path,
        { { 3.5, 18 }, { 19.5, 18 }, { 19.5, 20.2 }, { 14, 20.2 }, { 14, 22.7 }, { 9, 22.7 }, { 9, 20.2 },
            { 3.5, 20.2 } });
    // The slots share the body's winding: they open only under the even-odd rule.
    for (double x : { 7.4, 10.9, 14.4 })
        polygon(path, rect(x, 3, 1.2, 11));
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForSunSet()
{
    return sunOnHorizon(false);
}

QXBezierPath QXMiniIconsPaths::bezierPathForSunRise()
{
    return sunOnHorizon(true);
}

QXBezierPath QXMiniIconsPaths::bezierPathForMostlySunny()
{
    QXBezierPath path;
    const QPointF c(12, 12);
    disc(path, c, 5.4);
    // The rays begin at 8.1 - 0.9 = 7.2, clear of the disc's edge at 5.4, so nothing overlaps
    // under the even-odd rule.
    for (int ray = 0; ray < 8; ++ray)
        capsule(path, polar(c, 8.1, ray * 45), polar(c, 10.6, ray * 45), 1.8);
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForClearNight()
{
    QXBezierPath path;
    // The crescent: the part of the outer disc not covered by the inner one.
    const QPointF c1(10, 10), c2(15, 14);
    const double r1 = 9.5, r2 = 8;
    const QPointF d = c2 - c1;
    const double dist = std::hypot(d.x(), d.y());
    // Distance from c1, along the line between the centres, to the line through both crossing
    // points: dist is 6.40, so (41 + 90.25 - 64) / 12.81 = 5.25.
    const double along = (dist * dist + r1 * r1 - r2 * r2) / (2 * dist);
    // Real only while the circles cross, that is while dist lies between r1 - r2 = 1.5 and r1 + r2
    // = 17.5. Other centres or radii have to keep to this, or the root is taken of a negative
    // number.
    const double across = std::sqrt(r1 * r1 - along * along);
    const QPointF u = d / dist, n(-u.y(), u.x());
    const QPointF p1 = c1 + u * along + n * across, p2 = c1 + u * along - n * across;
    const auto angleOf = [](const QPointF& c, const QPointF& p) {
        return degrees(std::atan2(p.y() - c.y(), p.x() - c.x()));
    };
    path.moveToPoint(p1);
    double end = angleOf(c1, p2);
    const double start = angleOf(c1, p1);
    // atan2 answers between -180 and 180. Here start is about 95 and end about -18, so end becomes
    // 342 and the outer arc sweeps 247 degrees counter-clockwise, the long way round.
    if (end < start)
        end += 360;
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(c1, r1, start, end, false);
    // Goes back from p2 to p1 clockwise along the side of the inner circle that faces c1, which
    // hollows the crescent out.
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(
        c2, r2, angleOf(c2, p2), angleOf(c2, p1), true);
    path.closePath();
    polygon(path, { { 19, 17.8 }, { 20.2, 20 }, { 19, 22.2 }, { 17.8, 20 } });
    polygon(path,
        { { 23.6, 9 }, { 21.6, 9.6 }, { 21, 12 }, { 20.4, 9.6 }, { 18.4, 9 }, { 20.4, 8.4 }, { 21, 6 },
            { 21.6, 8.4 } });
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForShare()
{
    QXBezierPath path;
    // The box with its wall of 1.8 is one outline, outer edge and then inner edge back. It is open
    // at the top from x 8.5 to 15.5, which leaves room for the arrow's shaft between 11.1 and
    // 12.9.
    polygon(path,
        { { 5, 2.6 }, { 19, 2.6 }, { 19, 16 }, { 15.5, 16 }, { 15.5, 14.2 }, { 17.2, 14.2 }, { 17.2, 4.4 },
            { 6.8, 4.4 }, { 6.8, 14.2 }, { 8.5, 14.2 }, { 8.5, 16 }, { 5, 16 } });
    // The arrow's tip reaches a point above the box, as the button wants it.
    polygon(path,
        { { 12.9, 8 }, { 12.9, 21.5 }, { 15.5, 21.5 }, { 12, 25 }, { 8.5, 21.5 }, { 11.1, 21.5 },
            { 11.1, 8 } });
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForGear()
{
    QXBezierPath path;
    const QPointF c(14, 11.5);
    QList<QPointF> teeth;
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double a = tooth * 45.0;
        // Four corners a tooth, root, tip, tip, root: tooth 0 has them at -16, -9, 9 and 16
        // degrees. The next tooth starts at 29, and the polygon's straight edge closes the gap
        // between them.
        teeth << polar(c, 5.4, a - 16) << polar(c, 7, a - 9) << polar(c, 7, a + 9) << polar(c, 5.4, a + 16);
    }
    polygon(path, teeth);
    disc(path, c, 2.2, true);
    // A separate small triangle to the right of the gear; it reaches x 26 and so sticks out of the
    // 24-unit box.
    polygon(path, { { 22, 14.5 }, { 26, 14.5 }, { 24, 18 } });
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForMore()
{
    QXBezierPath path;
    for (double x : { 5.0, 12.0, 19.0 })
        disc(path, QPointF(x, 12), 2);
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForCalendarToday()
{
    QXBezierPath path;
    polygon(path, rect(0, 0.25, 24, 20.75));
    // Wound against the outer rectangle, this leaves a frame 2 units thick on each side.
    polygon(path, reversed(rect(2, 2.25, 20, 16.75)));
    // The two posts overlap the frame's top bar, y 19 to 21. They add to it because they are wound
    // the same way; the even-odd rule would cut the overlap out.
    capsule(path, QPointF(7, 18.5), QPointF(7, 22.75), 2);
    capsule(path, QPointF(17, 18.5), QPointF(17, 22.75), 2);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForArrow()
{
    return chevron(0);
}

QXBezierPath QXMiniIconsPaths::bezierPathForArrowBackiOS()
{
    // Still points right, so a caller that wants it to point left has to flip it. The shift by 8
    // puts the shape between x 9.9 and 22.3, inside the box.
    return chevron(8);
}

QXBezierPath QXMiniIconsPaths::bezierPathForArrowOpenClose()
{
    QXBezierPath path;
    polygon(path, { { 7.5, 1 }, { 18.5, 12 }, { 7.5, 23 } });
    path.qxUsesEvenOddFillRule(true);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForArrowOpenCloseiOS()
{
    return chevron(4);
}

QXBezierPath QXMiniIconsPaths::bezierPathForCircle()
{
    return QXBezierPath::bezierPathWithOvalInRect(QRectF(0, 0, 24, 24));
}

QXBezierPath QXMiniIconsPaths::bezierPathForFacebook()
{
    QXBezierPath path;
    polygon(path,
        { { 10.2, 6 }, { 12.4, 6 }, { 12.4, 11.5 }, { 14.2, 11.5 }, { 14.2, 13.3 }, { 12.4, 13.3 },
            { 12.4, 15.2 }, { 13, 15.9 }, { 14.7, 15.9 }, { 14.7, 18 }, { 12.8, 18 }, { 11, 17.4 },
            { 10.2, 15.5 }, { 10.2, 13.3 }, { 8.5, 13.3 }, { 8.5, 11.5 }, { 10.2, 11.5 } });
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForTwitter()
{
    QXBezierPath path;
    polygon(path,
        { { 7, 8.5 }, { 10, 7.1 }, { 14, 7.6 }, { 16.6, 10.5 }, { 17, 13.8 }, { 18, 15 }, { 16.5, 14.8 },
            { 15.2, 16 }, { 13.4, 15.8 }, { 12.6, 14.2 }, { 9.5, 14.5 }, { 7.8, 12.5 }, { 9, 11.8 },
            { 7.8, 10.5 }, { 9.2, 9.8 } });
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForPellum()
{
    // Our mark: four dots in a diamond.
    QXBezierPath path;
    // The nearest centres are 6 apart and a dot is 4.4 across, so the dots do not touch.
    for (const QPointF& c : { QPointF(6.2, 11.8), QPointF(12, 14.8), QPointF(12, 8.8), QPointF(17.8, 11.8) })
        disc(path, c, 2.2);
    return path;
}

QXBezierPath QXMiniIconsPaths::bezierPathForAppStore()
{
    QXBezierPath path;
    // The two long strokes share the end (12, 18), where their round caps form the top. The bar at
    // y 11 ends almost on their centre lines (x is about 8.1 there on the left one), so its ends
    // are hidden in them.
    capsule(path, QPointF(6, 7.2), QPointF(12, 18), 2);
    capsule(path, QPointF(18, 7.2), QPointF(12, 18), 2);
    capsule(path, QPointF(8, 11), QPointF(16, 11), 2);
    return path;
}

// No icon id leads here; bezierPathFor answers an unknown id with no path instead.
QXBezierPath QXMiniIconsPaths::bezierPathForEmpty()
{
    return QXBezierPath();
}
