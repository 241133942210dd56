/*
 * Records a vector path as a list of move, line, cubic and close elements and derives the rest
 * from that list. The shapes are put together with the building methods, which turn a first line
 * or curve into a move, so a path they build starts with a move. Reading goes through CGPath(),
 * which closes a path left open at its end; painterPath(), bounds() and points() rest on that
 * copy. The smoothing methods feed points() into a new path and leave this one unchanged.
 * m_subpathStart follows the latest move for closePath(), so transforms must change it along with
 * the elements.
 */
#include "app/core/geometry/QXBezierPath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

QPointF lerpPoint(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

} // namespace

// Points stand in drawing order with the end point last: control, end for a quadratic and control,
// control, end for a cubic. The elements of QXBezierPath keep the end point first, so CGPath()
// reorders them for this method.
QPainterPath QXCGPath::toPainterPath(Qt::FillRule rule) const
{
    QPainterPath path;
    path.setFillRule(rule);
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            path.moveTo(e.points[0]);
            break;
        case ElementType::LineTo:
            path.lineTo(e.points[0]);
            break;
        case ElementType::QuadCurveTo:
            path.quadTo(e.points[0], e.points[1]);
            break;
        case ElementType::CurveTo:
            path.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case ElementType::CloseSubpath:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

// ---- Shapes ----

QXBezierPath QXBezierPath::bezierPathWithRect(const QRectF& rect)
{
    QXBezierPath path;
    path.moveToPoint(QPointF(rect.left(), rect.top()));
    path.lineToPoint(QPointF(rect.right(), rect.top()));
    path.lineToPoint(QPointF(rect.right(), rect.bottom()));
    path.lineToPoint(QPointF(rect.left(), rect.bottom()));
    path.closePath();
    return path;
}

QXBezierPath QXBezierPath::bezierPathWithOvalInRect(const QRectF& rect)
{
    QXBezierPath path;
    path.appendBezierPathWithOvalInRect(rect);
    return path;
}

QXBezierPath QXBezierPath::bezierPathWithRoundedRectXRadiusYRadius(const QRectF& rect, double xRadius, double yRadius)
{
    // In y-up terms QRectF's top() is the minimum y and bottom() the maximum.
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    // Each radius is limited on its own, so corners can become elliptical: radii of 30 on a 100 by
    // 20 rectangle give rx = 30 and ry = 10, and the vertical sides shrink to nothing.
    const double rx = std::clamp(xRadius, 0.0, rect.width() / 2.0);
    const double ry = std::clamp(yRadius, 0.0, rect.height() / 2.0);
    if (rx <= 0.0 || ry <= 0.0)
        return bezierPathWithRect(rect);
    constexpr double k = 0.5522847498307936; // cubic approximation of a quarter ellipse
    QXBezierPath path;
    path.moveToPoint(QPointF(minX + rx, minY));
    path.lineToPoint(QPointF(maxX - rx, minY));
    path.curveToPointControlPoint1ControlPoint2(QPointF(maxX, minY + ry), QPointF(maxX - rx + k * rx, minY),
                                                QPointF(maxX, minY + ry - k * ry));
    path.lineToPoint(QPointF(maxX, maxY - ry));
    path.curveToPointControlPoint1ControlPoint2(QPointF(maxX - rx, maxY), QPointF(maxX, maxY - ry + k * ry),
                                                QPointF(maxX - rx + k * rx, maxY));
    path.lineToPoint(QPointF(minX + rx, maxY));
    path.curveToPointControlPoint1ControlPoint2(QPointF(minX, maxY - ry), QPointF(minX + rx - k * rx, maxY),
                                                QPointF(minX, maxY - ry + k * ry));
    path.lineToPoint(QPointF(minX, minY + ry));
    path.curveToPointControlPoint1ControlPoint2(QPointF(minX + rx, minY), QPointF(minX, minY + ry - k * ry),
                                                QPointF(minX + rx - k * rx, minY));
    path.closePath();
    return path;
}

QXBezierPath QXBezierPath::bezierPathWithRoundedRectCornerRadius(const QRectF& rect, float radius)
{
    return bezierPathWithRoundedRectXRadiusYRadius(rect, double(radius), double(radius));
}

QXBezierPath QXBezierPath::bezierPathWithRoundedRectCornerRightSideRadius(const QRectF& rect, float radius)
{
    // The radius is used as given, without the limit applied to the full rounded rectangle. No
    // close is recorded: CGPath() adds it, and that closing line is the left edge.
    const double r = radius;
    QXBezierPath path;
    path.moveToPoint(QPointF(rect.left(), rect.top()));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(QPointF(rect.right() - r, rect.top() + r), r, 270, 360);
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(QPointF(rect.right() - r, rect.bottom() - r), r, 0, 90);
    path.lineToPoint(QPointF(rect.left(), rect.bottom()));
    return path;
}

QXBezierPath QXBezierPath::bezierPathWithRoundedRectCornerLeftSideRadius(const QRectF& rect, float radius)
{
    // Mirror of the right-side shape. It begins with an arc rather than a move, and the closing
    // line that CGPath() adds is the straight part of the left edge.
    const double r = radius;
    QXBezierPath path;
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(QPointF(rect.left() + r, rect.top() + r), r, 180, 270);
    path.lineToPoint(QPointF(rect.right(), rect.top()));
    path.lineToPoint(QPointF(rect.right(), rect.bottom()));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(QPointF(rect.left() + r, rect.bottom() - r), r, 90, 180);
    return path;
}

QXBezierPath QXBezierPath::bezierPathWithTriangleInRect(const QRectF& rect)
{
    const double w = rect.width(), h = rect.height();
    QXBezierPath path;
    path.moveToPoint(QPointF(w / 2, h));
    path.lineToPoint(QPointF(w, 0));
    path.lineToPoint(QPointF(0, 0));
    path.lineToPoint(QPointF(w / 2, h));
    path.closePath();
    return path;
}

// ---- Building ----

void QXBezierPath::moveToPoint(const QPointF& point)
{
    m_elements.push_back({ ElementType::MoveTo, point, {}, {} });
    // Remembered so that a later closePath() can store it as the point of the close element, which
    // makes currentPoint() correct after a close.
    m_subpathStart = point;
}

void QXBezierPath::lineToPoint(const QPointF& point)
{
    // Without a current point there is nothing to draw from: the point starts the path instead.
    if (m_elements.empty()) {
        moveToPoint(point);
        return;
    }
    m_elements.push_back({ ElementType::LineTo, point, {}, {} });
}

void QXBezierPath::curveToPointControlPoint1ControlPoint2(const QPointF& point, const QPointF& control1,
                                                         const QPointF& control2)
{
    // With no current point the controls are dropped and only the end point is kept, as a move.
    if (m_elements.empty()) {
        moveToPoint(point);
        return;
    }
    m_elements.push_back({ ElementType::CurveTo, point, control1, control2 });
}

void QXBezierPath::quadCurveToPointControlPoint(const QPointF& point, const QPointF& control)
{
    const std::optional<QPointF> current = currentPoint();
    if (!current) {
        moveToPoint(point);
        return;
    }
    // A quadratic is stored as the identical cubic, so no quadratic element is ever recorded here.
    // Each cubic control lies two thirds of the way from an end point to the quadratic control:
    // from (0, 0) to (6, 0) with control (3, 6), they are (2, 4) and (4, 4).
    constexpr double twoThirds = 2.0 / 3.0;
    const QPointF p0 = *current;
    const QPointF c1(std::fma(twoThirds, control.x() - p0.x(), p0.x()), std::fma(twoThirds, control.y() - p0.y(), p0.y()));
    const QPointF c2(std::fma(twoThirds, control.x() - point.x(), point.x()),
                     std::fma(twoThirds, control.y() - point.y(), point.y()));
    curveToPointControlPoint1ControlPoint2(point, c1, c2);
}

void QXBezierPath::closePath()
{
    if (m_elements.empty())
        return;
    m_elements.push_back({ ElementType::ClosePath, m_subpathStart, {}, {} });
}

void QXBezierPath::appendBezierPath(const QXBezierPath& path)
{
    // Replays the elements through the building methods instead of copying the list, so that
    // m_subpathStart ends up at the last move of the appended path and a later close returns
    // there.
    for (const Element& e : path.m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            moveToPoint(e.point);
            break;
        case ElementType::LineTo:
            lineToPoint(e.point);
            break;
        case ElementType::CurveTo:
            curveToPointControlPoint1ControlPoint2(e.point, e.control1, e.control2);
            break;
        case ElementType::ClosePath:
            closePath();
            break;
        }
    }
}

void QXBezierPath::appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(const QPointF& center,
                                                                                     double radius, double startAngle,
                                                                                     double endAngle, bool clockwise)
{
    // Sweep at most one full turn in the asked direction.
    double sweep = endAngle - startAngle;
    // Without `clockwise` the angle grows, with it the angle falls. From 270 to 0 the difference
    // of -270 becomes a sweep of 90 when growing and stays -270 when falling. Exactly 360 is kept
    // as a full turn, while 450 is reduced to 90.
    if (!clockwise) {
        while (sweep < 0)
            sweep += 360;
        if (sweep > 360)
            sweep = std::fmod(sweep, 360.0);
    } else {
        while (sweep > 0)
            sweep -= 360;
        if (sweep < -360)
            sweep = std::fmod(sweep, 360.0);
    }
    auto pointAt = [&](double degrees) {
        const double a = degrees * kDegreesToRadians;
        return QPointF(center.x() + radius * std::cos(a), center.y() + radius * std::sin(a));
    };
    const QPointF start = pointAt(startAngle);
    // An arc added to a path is joined to it by a straight line, which lets shapes be chained from
    // arcs without drawing the edges between them.
    if (m_elements.empty())
        moveToPoint(start);
    else
        lineToPoint(start);
    if (sweep == 0.0)
        return;
    // One cubic covers at most a quarter turn, where it stays close to the circle: 270 degrees
    // take 3 pieces, 100 degrees take 2 of 50. The small subtraction keeps rounding noise just
    // above a multiple of 90 from adding a piece, and the minimum of 1 prevents a division by zero
    // for a tiny sweep.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 90.0 - 1e-9)));
    const double step = sweep / segments;
    // Length of the control handles relative to the radius; a 90 degree step gives the 0.5523 used
    // by the oval. It takes the sign of the step, so the same formulas for c1 and c2 point the
    // handles along the travel in either direction.
    const double k = 4.0 / 3.0 * std::tan(step * kDegreesToRadians / 4.0);
    double a0 = startAngle;
    for (int i = 0; i < segments; ++i) {
        const double a1 = a0 + step;
        const double r0 = a0 * kDegreesToRadians, r1 = a1 * kDegreesToRadians;
        const QPointF p0 = pointAt(a0), p1 = pointAt(a1);
        const QPointF c1(p0.x() - k * radius * std::sin(r0), p0.y() + k * radius * std::cos(r0));
        const QPointF c2(p1.x() + k * radius * std::sin(r1), p1.y() - k * radius * std::cos(r1));
        curveToPointControlPoint1ControlPoint2(p1, c1, c2);
        a0 = a1;
    }
}

void QXBezierPath::appendBezierPathWithOvalInRect(const QRectF& rect)
{
    constexpr double k = 0.5522847498307936;
    // Starts at the middle of the right side and runs through the maximum y first, one cubic per
    // quarter. The explicit move makes the oval a sub-path of its own, so it is not joined by a
    // line to what the path already holds.
    const double cx = rect.center().x(), cy = rect.center().y();
    const double rx = rect.width() / 2, ry = rect.height() / 2;
    moveToPoint(QPointF(cx + rx, cy));
    curveToPointControlPoint1ControlPoint2(QPointF(cx, cy + ry), QPointF(cx + rx, cy + k * ry), QPointF(cx + k * rx, cy + ry));
    curveToPointControlPoint1ControlPoint2(QPointF(cx - rx, cy), QPointF(cx - k * rx, cy + ry), QPointF(cx - rx, cy + k * ry));
    curveToPointControlPoint1ControlPoint2(QPointF(cx, cy - ry), QPointF(cx - rx, cy - k * ry), QPointF(cx - k * rx, cy - ry));
    curveToPointControlPoint1ControlPoint2(QPointF(cx + rx, cy), QPointF(cx + k * rx, cy - ry), QPointF(cx + rx, cy - k * ry));
    closePath();
}

void QXBezierPath::removeAllPoints()
{
    m_elements.clear();
    m_subpathStart = QPointF();
}

// ---- Transforms ----

void QXBezierPath::transformScaleXByYBy(double sx, double sy)
{
    auto scale = [&](QPointF& p) { p = QPointF(sx * p.x(), sy * p.y()); };
    for (Element& e : m_elements) {
        scale(e.point);
        scale(e.control1);
        scale(e.control2);
    }
    // Left unscaled, this would make a close recorded after the transform return to the old
    // position.
    scale(m_subpathStart);
}

void QXBezierPath::flipHorizontalXByYByWithWidth(double sx, double sy, float width)
{
    const double w = width;
    // Scales first, then mirrors x within `width`: with a width of 100 and sx = 0.5, x = 30
    // becomes 85. Unused controls of moves, lines and closes change too, which does no harm
    // because controls are read for curves only.
    auto flip = [&](QPointF& p) { p = QPointF(w - sx * p.x(), sy * p.y()); };
    for (Element& e : m_elements) {
        flip(e.point);
        flip(e.control1);
        flip(e.control2);
    }
    flip(m_subpathStart);
}

// ---- Reading ----

std::optional<QPointF> QXBezierPath::currentPoint() const
{
    if (m_elements.empty())
        return std::nullopt;
    return m_elements.back().point; // a close element carries its sub-path's start
}

QRectF QXBezierPath::bounds() const { return painterPath().boundingRect(); }

std::optional<QXCGPath> QXBezierPath::CGPath() const
{
    if (m_elements.empty())
        return std::nullopt;
    QXCGPath result;
    // Tells whether anything was drawn since the last close. A move does not change it, so a path
    // of moves alone gets no extra close.
    bool closed = true;
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            result.m_elements.push_back({ QXCGPath::ElementType::MoveTo, { e.point } });
            break;
        case ElementType::LineTo:
            result.m_elements.push_back({ QXCGPath::ElementType::LineTo, { e.point } });
            closed = false;
            break;
        case ElementType::CurveTo:
            result.m_elements.push_back({ QXCGPath::ElementType::CurveTo, { e.control1, e.control2, e.point } });
            closed = false;
            break;
        case ElementType::ClosePath:
            result.m_elements.push_back({ QXCGPath::ElementType::CloseSubpath, {} });
            closed = true;
            break;
        }
    }
    // One close at most is added, at the very end; an earlier sub-path left open stays open.
    if (!closed)
        result.m_elements.push_back({ QXCGPath::ElementType::CloseSubpath, {} });
    return result;
}

QPainterPath QXBezierPath::painterPath() const
{
    const std::optional<QXCGPath> path = CGPath();
    return path ? path->toPainterPath(fillRule()) : QPainterPath();
}

// Lists the points in drawing order, including the controls of curves, while closes contribute
// none: a move and one curve give 4 points. The smoothing methods below treat controls like any
// other point, so they suit paths made of lines best.
QList<QPointF> QXBezierPath::points() const
{
    QList<QPointF> result;
    const std::optional<QXCGPath> path = CGPath();
    if (!path)
        return result;
    for (const QXCGPath::Element& e : path->elements())
        for (const QPointF& p : e.points)
            result.append(p);
    return result;
}

// ---- Smoothing ----

QXBezierPath QXBezierPath::smoothedPath(qint32 granularity) const
{
    QList<QPointF> p = points();
    if (p.size() <= 3)
        return *this;
    // Both ends are doubled so that the last stretch has an outer neighbour. Points a, b, c, d
    // become a, a, b, c, d, d: a to b is drawn straight, then the loop curves b to c and c to d.
    p.prepend(p.first());
    p.append(p.last());
    const int n = static_cast<int>(p.size());

    QXBezierPath smoothed;
    smoothed.setLineWidth(m_lineWidth);
    smoothed.moveToPoint(p[0]);
    smoothed.lineToPoint(p[1]);
    smoothed.lineToPoint(p[2]);
    for (int i = 4; i <= n - 1; ++i) {
        const QPointF p0 = p[i - 3], p1 = p[i - 2], p2 = p[i - 1], p3 = p[i];
        // Adds the points strictly between p1 and p2; p2 itself is added exactly after the loop. A
        // granularity of 4 gives t = 0.25, 0.5 and 0.75, and one of 1 or less gives straight lines
        // without reaching the division.
        for (int j = 1; j < granularity; ++j) {
            const float step = 1.0f / static_cast<float>(granularity);
            const float t = static_cast<float>(j) * step;
            const float tt = t * t;
            const float ttt = tt * t;
            // Uniform Catmull-Rom: the value is a1 at t = 0 and a2 at t = 1, while a0 and a3 only
            // set the slope there.
            auto blend = [&](double a0, double a1, double a2, double a3) {
                return 0.5 * (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * tt + (3 * a1 - a0 - 3 * a2 + a3) * ttt);
            };
            smoothed.lineToPoint(QPointF(blend(p0.x(), p1.x(), p2.x(), p3.x()), blend(p0.y(), p1.y(), p2.y(), p3.y())));
        }
        smoothed.lineToPoint(p2);
    }
    smoothed.lineToPoint(p[n - 1]);
    return smoothed;
}

std::optional<QXBezierPath> QXBezierPath::hermite(bool closed) const
{
    const QList<QPointF> p = points();
    const int n = static_cast<int>(p.size());
    if (n < 2)
        return std::nullopt;
    // A closed path needs one more curve, from the last point back to the first.
    const int curves = closed ? n : n - 1;
    QXBezierPath path;
    for (int i = 0; i < curves; ++i) {
        const QPointF cur = p[i];
        int nextIndex, previousIndex;
        if (i == 0) {
            path.moveToPoint(cur);
            nextIndex = 1;
            previousIndex = n - 1;
        } else {
            nextIndex = (i + 1) % n;
            previousIndex = i - 1;
        }
        const QPointF prev = p[previousIndex], next = p[nextIndex];
        // The tangent is half the way from the previous to the next point. The first point of an
        // open path has no real predecessor, so half the step to the next point is used and the
        // wrapped previousIndex has no effect.
        const QPointF m1 = (i > 0 || closed) ? 0.5 * (next - cur) + 0.5 * (cur - prev) : 0.5 * (next - cur);
        const QPointF control1 = cur + m1 / 3.0;
        const QPointF cur2 = p[nextIndex], next2 = p[(nextIndex + 1) % n], prev2 = p[i];
        const QPointF m2 = (closed || i < curves - 1) ? 0.5 * (next2 - cur2) + 0.5 * (cur2 - prev2) : 0.5 * (cur2 - prev2);
        // A cubic's control lies a third of the tangent from its end. For an open path through x =
        // 0, 6, 18, the first curve has tangents 3 and 9 and thus controls at 1 and 3.
        const QPointF control2 = cur2 - m2 / 3.0;
        path.curveToPointControlPoint1ControlPoint2(next, control1, control2);
    }
    if (closed)
        path.closePath();
    return path;
}

QXBezierPath QXBezierPath::interpolateCGPointsWithHermite() const
{
    // The open form, with an empty path in place of no result when there are fewer than two
    // points.
    std::optional<QXBezierPath> path = hermite(false);
    return path ? *path : QXBezierPath();
}

std::optional<QXBezierPath> QXBezierPath::interpolateCGPointsWithHermiteClosed(bool closed) const { return hermite(closed); }

std::optional<QXBezierPath> QXBezierPath::interpolateCGPointsWithCatmullRomClosed(bool closed, float alpha) const
{
    const QList<QPointF> p = points();
    const int n = static_cast<int>(p.size());
    if (n < 4)
        return std::nullopt;
    // Each curve needs a neighbour on both sides. An open path therefore uses its first and last
    // points only to shape the curve: five points draw p[1] to p[2] and p[2] to p[3]. A closed one
    // wraps around and draws through them all.
    const int end = closed ? n : n - 2;
    const int start = closed ? 0 : 1;
    auto length = [](const QPointF& v) {
        const float x = static_cast<float>(v.x()), y = static_cast<float>(v.y());
        return std::sqrt(x * x + y * y);
    };
    // `alpha` is the exponent applied to the distances between points: 0 gives the uniform spline,
    // 0.5 the centripetal and 1 the chordal one.
    const float twoAlpha = alpha + alpha;
    QXBezierPath path;
    for (int i = start; i < end; ++i) {
        const int next = (i + 1) % n;
        const int next2 = (next + 1) % n;
        const int previous = (i == 0 ? n : i) - 1;
        const QPointF p0 = p[previous], p1 = p[i], p2 = p[next], p3 = p[next2];
        const float d1 = length(p1 - p0), d2 = length(p2 - p1), d3 = length(p3 - p2);

        QPointF b1 = p1;
        // A neighbour that coincides with p1 would bring the divisor to zero, so the control then
        // stays on p1. The same holds for p2 and d3 below.
        if (std::abs(d1) >= 0.00001f) {
            const double d1a = std::pow(d1, alpha), d1a2 = std::pow(d1, twoAlpha);
            const double d2a = std::pow(d2, alpha), d2a2 = std::pow(d2, twoAlpha);
            // With alpha 0 all the powers are 1 and this reduces to p1 + (p2 - p0) / 6.
            b1 = (p2 * d1a2 - p0 * d2a2 + p1 * (2 * d1a2 + 3 * d1a * d2a + d2a2)) * (1.0 / (3 * d1a * (d1a + d2a)));
        }
        QPointF b2 = p2;
        if (std::abs(d3) >= 0.00001f) {
            const double d3a = std::pow(d3, alpha), d3a2 = std::pow(d3, twoAlpha);
            const double d2a = std::pow(d2, alpha), d2a2 = std::pow(d2, twoAlpha);
            b2 = (p1 * d3a2 - p3 * d2a2 + p2 * (2 * d3a2 + 3 * d3a * d2a + d2a2)) * (1.0 / (3 * d3a * (d3a + d2a)));
        }
        if (i == start)
            path.moveToPoint(p1);
        path.curveToPointControlPoint1ControlPoint2(p2, b1, b2);
    }
    if (closed)
        path.closePath();
    return path;
}

QXBezierPath QXBezierPath::interpolateCGPointsWithOneMore() const
{
    const QList<QPointF> p = points();
    if (p.size() < 2)
        return *this;
    QXBezierPath path;
    // Holds the previous point, which becomes the control of a quadratic between the midpoints on
    // its two sides. For x = 0, 4, 10 the path is a line to 2, a curve to 7 with control 4, and a
    // line to 10. Inner points are rounded off, not passed through; the first and last are kept.
    QPointF q;
    for (int i = 0; i < p.size(); ++i) {
        const QPointF point = p[i];
        if (i == 0)
            path.moveToPoint(point);
        else if (i == 1)
            path.lineToPoint(lerpPoint(q, point, 0.5));
        else
            path.quadCurveToPointControlPoint(lerpPoint(q, point, 0.5), q);
        q = point;
    }
    path.lineToPoint(p.last());
    return path;
}
