/*
 * Turns a meeting service's display name into a number and that number into a filled glyph. The
 * glyphs are put together from a few local helpers that append closed outlines to one path:
 * ellipses, rounded boxes, polygons, figures and bars. Since the fill depends on winding, the
 * direction in which each helper or point list runs matters as much as its shape. Filled shapes
 * add 1 to the winding and cut-outs take 1 away, so a cut-out has to lie where exactly one filled
 * shape covers it.
 */
#include "app/calendar/VideoServicesIconsPaths.h"

#include <QTransform>
#include <cmath>

// Each glyph is drawn in a 24 x 24 box, y up. Shapes wind counter-clockwise and cut-outs
// clockwise, so the non-zero rule leaves the cut-outs empty.
namespace {

// The share of the radius at which the control points sit so that one cubic curve comes close to a
// quarter circle.
constexpr double kappa = 0.5522847498;

// Draws four quarter curves from the rightmost point. The sign s mirrors them top to bottom, which
// turns the direction round: with s = 1 the curve goes over the top first, with s = -1 through the
// bottom.
void ellipse(QXBezierPath& path, double cx, double cy, double rx, double ry, bool cutOut = false)
{
    const double kx = rx * kappa;
    const double ky = ry * kappa;
    const double s = cutOut ? -1.0 : 1.0; // counter-clockwise: right, top, left, bottom
    path.moveToPoint({ cx + rx, cy });
    path.curveToPointControlPoint1ControlPoint2(
        { cx, cy + s * ry }, { cx + rx, cy + s * ky }, { cx + kx, cy + s * ry });
    path.curveToPointControlPoint1ControlPoint2(
        { cx - rx, cy }, { cx - kx, cy + s * ry }, { cx - rx, cy + s * ky });
    path.curveToPointControlPoint1ControlPoint2(
        { cx, cy - s * ry }, { cx - rx, cy - s * ky }, { cx - kx, cy - s * ry });
    path.curveToPointControlPoint1ControlPoint2(
        { cx + rx, cy }, { cx + kx, cy - s * ry }, { cx + rx, cy - s * ky });
    path.closePath();
}

void roundedRect(
    QXBezierPath& path, double x0, double y0, double x1, double y1, double r, bool cutOut = false)
{
    // How far a control point lies from the corner of the box: for r = 8 about 3.58. The radius
    // may be at most half the shorter side, or the straight edges would run backwards.
    const double k = r * (1.0 - kappa);
    if (!cutOut) {
        path.moveToPoint({ x0 + r, y0 });
        path.lineToPoint({ x1 - r, y0 });
        path.curveToPointControlPoint1ControlPoint2({ x1, y0 + r }, { x1 - k, y0 }, { x1, y0 + k });
        path.lineToPoint({ x1, y1 - r });
        path.curveToPointControlPoint1ControlPoint2({ x1 - r, y1 }, { x1, y1 - k }, { x1 - k, y1 });
        path.lineToPoint({ x0 + r, y1 });
        path.curveToPointControlPoint1ControlPoint2({ x0, y1 - r }, { x0 + k, y1 }, { x0, y1 - k });
        path.lineToPoint({ x0, y0 + r });
        path.curveToPointControlPoint1ControlPoint2({ x0 + r, y0 }, { x0, y0 + k }, { x0 + k, y0 });
    } else {
        // The same outline from the same starting point, but up the left side first, which makes
        // it clockwise.
        path.moveToPoint({ x0 + r, y0 });
        path.curveToPointControlPoint1ControlPoint2({ x0, y0 + r }, { x0 + k, y0 }, { x0, y0 + k });
        path.lineToPoint({ x0, y1 - r });
        path.curveToPointControlPoint1ControlPoint2({ x0 + r, y1 }, { x0, y1 - k }, { x0 + k, y1 });
        path.lineToPoint({ x1 - r, y1 });
        path.curveToPointControlPoint1ControlPoint2({ x1, y1 - r }, { x1 - k, y1 }, { x1, y1 - k });
        path.lineToPoint({ x1, y0 + r });
        path.curveToPointControlPoint1ControlPoint2({ x1 - r, y0 }, { x1, y0 + k }, { x1 - k, y0 });
    }
    path.closePath();
}

// The order of the points decides the winding, so reversing a list turns a filled shape into a
// cut-out and back.
void polygon(QXBezierPath& path, std::initializer_list<QPointF> points)
{
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveToPoint(point);
        else
            path.lineToPoint(point);
        first = false;
    }
    path.closePath();
}

// A person: shoulders and body from the base, the head a curve on top.
void person(QXBezierPath& path, double cx, double base, double width, double height)
{
    // The outline runs left to right along the base and back over the head, counter-clockwise, so
    // it fills. For base 7.2 and height 9.6 the neck is at 12.48 and the top at 16.8.
    const double half = width / 2;
    const double neck = base + height * 0.55;
    const double head = width * 0.32;
    path.moveToPoint({ cx - half, base });
    path.lineToPoint({ cx + half, base });
    path.curveToPointControlPoint1ControlPoint2(
        { cx + head * 0.6, neck }, { cx + half, neck - height * 0.2 }, { cx + half * 0.8, neck });
    path.curveToPointControlPoint1ControlPoint2(
        { cx, base + height }, { cx + head * 1.5, neck + height * 0.1 }, { cx + head, base + height });
    path.curveToPointControlPoint1ControlPoint2(
        { cx - head * 0.6, neck }, { cx - head, base + height }, { cx - head * 1.5, neck + height * 0.1 });
    path.curveToPointControlPoint1ControlPoint2(
        { cx - half, base }, { cx - half * 0.8, neck }, { cx - half, neck - height * 0.2 });
    path.closePath();
}

// A bar with round ends from `a` to `b`, `thickness` wide, wound as a cut-out.
void barCutOut(QXBezierPath& path, QPointF a, QPointF b, double thickness)
{
    // The ends must differ, as the direction is divided by their distance. For a bar from (6.2,
    // 10.4) to (10.6, 14.8) the length is about 6.22 and u about (0.71, 0.71).
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    // This is u turned a quarter clockwise (y up). Going out on the -n side and back on the +n
    // side is what makes the outline clockwise.
    const QPointF n(u.y(), -u.x());
    const double r = thickness / 2;
    const QPointF k = u * (r * kappa * 1.0);
    const QPointF kn = n * (r * kappa);
    // Clockwise: along the right side, round b, back along the left side, round a.
    path.moveToPoint(a - n * r);
    path.lineToPoint(b - n * r);
    path.curveToPointControlPoint1ControlPoint2(b + u * r, b - n * r + k, b + u * r - kn);
    path.curveToPointControlPoint1ControlPoint2(b + n * r, b + u * r + kn, b + n * r + k);
    path.lineToPoint(a + n * r);
    path.curveToPointControlPoint1ControlPoint2(a - u * r, a + n * r - k, a - u * r + kn);
    path.curveToPointControlPoint1ControlPoint2(a - n * r, a - u * r - kn, a - n * r - k);
    path.closePath();
}

} // namespace

VideoServiceIconId VideoServicesIconsPaths::stringToIcon(const QString& name)
{
    // The comparison is case-sensitive, so "zoom" gives 0. Two names share icon 1, and no name
    // leads to 8: a caller that wants the plain link glyph has to ask for that number itself.
    static const std::pair<const char*, VideoServiceIconId> icons[] = {
        { "Google Meet", 6 },
        { "Google Hangouts", 7 },
        { "Zoom", 1 },
        { "Zoom Advanced", 1 },
        { "Microsoft Teams", 5 },
        { "Cisco Webex", 3 },
        { "Skype", 4 },
        { "Classroom", 2 },
    };
    for (const auto& [text, icon] : icons)
        if (name == QLatin1String(text))
            return icon;
    return 0;
}

QXBezierPath VideoServicesIconsPaths::bezierPathFor(VideoServiceIconId icon)
{
    // The numbers must match the table in stringToIcon(); 0 and unknown ones end in the default,
    // the path without a shape.
    switch (icon) {
    case 1:
        return bezierPathZoom();
    case 2:
        return bezierPathClassroom();
    case 3:
        return bezierPathWebex();
    case 4:
        return bezierPathSkype();
    case 5:
        return bezierPathTeam();
    case 6:
        return bezierPathMeet();
    case 7:
        return bezierPathHangouts();
    case 8:
        return bezierPathRegularLink();
    default:
        return bezierPathNone();
    }
}

QXBezierPath VideoServicesIconsPaths::bezierPathNone()
{
    QXBezierPath path;
    path.closePath();
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathZoom()
{
    QXBezierPath path;
    roundedRect(path, 0.96, 0.96, 23.04, 23.04, 8.0);
    roundedRect(path, 5.28, 8.16, 14.88, 15.84, 1.6, true);
    // The camera's lens also runs clockwise, up its left edge first, so it is cut out of the tile
    // like the body before it.
    polygon(path, { { 15.6, 10.8 }, { 15.6, 13.2 }, { 18.72, 15.36 }, { 18.72, 8.64 } });
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathClassroom()
{
    QXBezierPath path;
    polygon(path, { { 0.48, 3.6 }, { 23.52, 3.6 }, { 23.52, 22.08 }, { 0.48, 22.08 } });
    // Clockwise inside the frame, so the winding is 1 - 1 = 0 and the board is empty. The three
    // figures then add 1 again and show as filled shapes on it.
    polygon(path, { { 2.4, 5.52 }, { 2.4, 20.16 }, { 21.6, 20.16 }, { 21.6, 5.52 } });
    polygon(path, { { 15.36, 2.18 }, { 20.16, 2.18 }, { 20.16, 3.6 }, { 15.36, 3.6 } });
    person(path, 6.24, 7.2, 5.28, 7.2);
    person(path, 12.0, 7.2, 6.72, 9.6);
    person(path, 17.76, 7.2, 5.28, 7.2);
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathWebex()
{
    QXBezierPath path;
    ellipse(path, 7.0, 11.94, 6.52, 8.41);
    ellipse(path, 7.0, 11.94, 3.6, 5.4, true);
    // Overlaps the first ring between x = 10.5 and 13.52. Both wind the same way, so the sum of 2
    // still fills; an even-odd fill would leave a hole there.
    ellipse(path, 17.02, 11.94, 6.52, 8.41);
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathSkype()
{
    QXBezierPath path;
    roundedRect(path, 0.96, 1.44, 22.36, 23.04, 7.2);
    // The S, as one clockwise outline of three strokes.
    polygon(path,
        { { 7.2, 6.24 }, { 7.2, 8.64 }, { 14.16, 8.64 }, { 14.16, 11.04 }, { 7.2, 11.04 }, { 7.2, 18.24 },
            { 16.08, 18.24 }, { 16.08, 15.84 }, { 9.6, 15.84 }, { 9.6, 13.44 }, { 16.56, 13.44 },
            { 16.56, 6.24 } });
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathTeam()
{
    QXBezierPath path;
    roundedRect(path, 0.96, 3.36, 13.92, 20.16, 1.92);
    polygon(path,
        { { 6.48, 6.72 }, { 6.48, 14.4 }, { 3.6, 14.4 }, { 3.6, 16.8 }, { 11.28, 16.8 }, { 11.28, 14.4 },
            { 8.4, 14.4 }, { 8.4, 6.72 } });
    // The head reaches left to x = 12.96, over the tile's edge at 13.92. The common part has
    // winding 2 and stays filled.
    ellipse(path, 16.8, 18.72, 3.84, 3.84);
    roundedRect(path, 14.4, 0.96, 20.16, 13.44, 2.4);
    ellipse(path, 21.12, 15.36, 1.92, 1.92);
    // With a width of 2.4 and a radius of 1.2 the short edges shrink to nothing and the ends
    // become half round.
    roundedRect(path, 20.64, 4.8, 23.04, 12.0, 1.2);
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathMeet()
{
    QXBezierPath path;
    // Body and lens are one counter-clockwise outline, so no seam can show between them at x =
    // 18.78.
    polygon(path,
        { { 0.48, 2.64 }, { 18.78, 2.64 }, { 18.78, 8.4 }, { 23.52, 4.56 }, { 23.52, 19.68 },
            { 18.78, 15.84 }, { 18.78, 21.6 }, { 0.48, 21.6 } });
    polygon(path, { { 5.88, 8.04 }, { 5.88, 16.2 }, { 13.51, 16.2 }, { 13.51, 8.04 } });
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathHangouts()
{
    QXBezierPath path;
    // The bubble: a round top over a tail that runs down to the left.
    path.moveToPoint({ 11.94, 23.04 });
    path.curveToPointControlPoint1ControlPoint2({ 2.4, 13.5 }, { 6.67, 23.04 }, { 2.4, 18.77 });
    path.curveToPointControlPoint1ControlPoint2({ 11.04, 4.0 }, { 2.4, 8.6 }, { 6.5, 4.4 });
    // The straight drop from y = 4.0 to 0.96 makes the left edge of the tail; the next curve
    // starts at its tip.
    path.lineToPoint({ 11.04, 0.96 });
    path.curveToPointControlPoint1ControlPoint2({ 21.48, 13.5 }, { 16.5, 3.6 }, { 21.48, 7.6 });
    path.curveToPointControlPoint1ControlPoint2({ 11.94, 23.04 }, { 21.48, 18.77 }, { 17.21, 23.04 });
    path.closePath();
    // Two quotation marks, cut out.
    polygon(path,
        { { 6.72, 10.56 }, { 7.92, 12.48 }, { 6.72, 12.48 }, { 6.72, 16.32 }, { 10.56, 16.32 },
            { 10.56, 12.48 }, { 8.64, 10.56 } });
    // The first mark moved right by 6.72; a change to one needs the same change in the other.
    polygon(path,
        { { 13.44, 10.56 }, { 14.64, 12.48 }, { 13.44, 12.48 }, { 13.44, 16.32 }, { 17.28, 16.32 },
            { 17.28, 12.48 }, { 15.36, 10.56 } });
    return path;
}

QXBezierPath VideoServicesIconsPaths::bezierPathRegularLink()
{
    QXBezierPath path;
    ellipse(path, 12.055, 12.09, 11.245, 11.25);
    // The two bars are parallel, their centre lines about 5.9 apart, more than the thickness of
    // 3.4. They must not overlap: there the winding would be 1 - 2 = -1, which fills again.
    barCutOut(path, { 6.2, 10.4 }, { 10.6, 14.8 }, 3.4);
    barCutOut(path, { 13.5, 9.4 }, { 17.9, 13.8 }, 3.4);
    return path;
}
