#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

// The graphics path handed to layers and painters: an immutable list of elements in which a
// close is an element of its own (a QPainterPath cannot tell "closed" from "ends where it began").
class QXCGPath {
public:
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, CloseSubpath };
    struct Element {
        ElementType type;
        std::vector<QPointF> points; // move/line: 1, quad: control + end, cubic: control 1, control 2, end
    };

    const std::vector<Element>& elements() const { return m_elements; }
    QPainterPath toPainterPath(Qt::FillRule rule = Qt::WindingFill) const;

private:
    friend class QXBezierPath;
    std::vector<Element> m_elements;
};

// The kit's path: move, line, cubic curve and close elements in y-up coordinates, with arcs,
// rounded rectangles, a triangle, in-place scaling and mirroring, and the point-smoothing helpers.
class QXBezierPath {
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    struct Element {
        ElementType type;
        QPointF point;    // end point (unused for ClosePath)
        QPointF control1; // CurveTo only
        QPointF control2; // CurveTo only
    };

    QXBezierPath() = default;

    // Shapes
    static QXBezierPath bezierPathWithRect(const QRectF& rect);
    static QXBezierPath bezierPathWithOvalInRect(const QRectF& rect);
    static QXBezierPath bezierPathWithRoundedRectXRadiusYRadius(const QRectF& rect, double xRadius, double yRadius);
    static QXBezierPath bezierPathWithRoundedRectCornerRadius(const QRectF& rect, float radius);
    static QXBezierPath bezierPathWithRoundedRectCornerRightSideRadius(const QRectF& rect, float radius);
    static QXBezierPath bezierPathWithRoundedRectCornerLeftSideRadius(const QRectF& rect, float radius);
    static QXBezierPath bezierPathWithTriangleInRect(const QRectF& rect);

    // Building
    void moveToPoint(const QPointF& point);
    void lineToPoint(const QPointF& point);
    void curveToPointControlPoint1ControlPoint2(const QPointF& point, const QPointF& control1, const QPointF& control2);
    void quadCurveToPointControlPoint(const QPointF& point, const QPointF& control);
    void closePath();
    void appendBezierPath(const QXBezierPath& path);
    // Angles in degrees; with a current point the arc is joined to it by a straight line,
    // on an empty path the arc begins the path.
    void appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(const QPointF& center, double radius,
                                                                             double startAngle, double endAngle,
                                                                             bool clockwise);
    void appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(const QPointF& center, double radius,
                                                                    double startAngle, double endAngle)
    {
        appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(center, radius, startAngle, endAngle, false);
    }
    void appendBezierPathWithOvalInRect(const QRectF& rect);
    void removeAllPoints();

    // Attributes
    void qxUsesEvenOddFillRule(bool evenOdd) { m_evenOdd = evenOdd; }
    bool usesEvenOddFillRule() const { return m_evenOdd; }
    Qt::FillRule fillRule() const { return m_evenOdd ? Qt::OddEvenFill : Qt::WindingFill; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }

    // Transforms in place
    void transformScaleXByYBy(double sx, double sy);
    void flipHorizontalXByYByWithWidth(double sx, double sy, float width);

    // Reading
    const std::vector<Element>& elements() const { return m_elements; }
    int elementCount() const { return static_cast<int>(m_elements.size()); }
    bool isEmpty() const { return m_elements.empty(); }
    std::optional<QPointF> currentPoint() const;
    QRectF bounds() const;
    // The graphics path of the same elements; an open outline comes out closed. Nothing for an empty path.
    std::optional<QXCGPath> CGPath() const;
    // CGPath() as a painter path with this path's fill rule (empty for an empty path).
    QPainterPath painterPath() const;
    QList<QPointF> points() const;

    // Smoothing (never change the receiver)
    QXBezierPath smoothedPath(qint32 granularity) const;
    QXBezierPath interpolateCGPointsWithHermite() const;
    std::optional<QXBezierPath> interpolateCGPointsWithHermiteClosed(bool closed) const;
    std::optional<QXBezierPath> interpolateCGPointsWithCatmullRomClosed(bool closed, float alpha) const;
    QXBezierPath interpolateCGPointsWithOneMore() const;

private:
    std::optional<QXBezierPath> hermite(bool closed) const;

    std::vector<Element> m_elements;
    QPointF m_subpathStart;
    double m_lineWidth = 1.0;
    bool m_evenOdd = false;
};
