#include "app/core/geometry/QXBezierPath.h"

#include <gtest/gtest.h>

namespace {

using Type = QXBezierPath::ElementType;
using CGType = QXCGPath::ElementType;

std::vector<Type> types(const QXBezierPath& path)
{
    std::vector<Type> result;
    for (const auto& e : path.elements())
        result.push_back(e.type);
    return result;
}

std::vector<CGType> types(const QXCGPath& path)
{
    std::vector<CGType> result;
    for (const auto& e : path.elements())
        result.push_back(e.type);
    return result;
}

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

QXBezierPath polyline(const std::vector<QPointF>& points)
{
    QXBezierPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveToPoint(points[i]);
        else
            path.lineToPoint(points[i]);
    }
    return path;
}

} // namespace

TEST(QXBezierPath, TriangleIgnoresTheRectangleOrigin)
{
    const QXBezierPath path = QXBezierPath::bezierPathWithTriangleInRect(QRectF(10, 10, 8, 6));
    EXPECT_EQ(types(path), (std::vector<Type> { Type::MoveTo, Type::LineTo, Type::LineTo, Type::LineTo, Type::ClosePath }));
    const QList<QPointF> expected { { 4, 6 }, { 8, 0 }, { 0, 0 }, { 4, 6 } };
    for (int i = 0; i < expected.size(); ++i)
        expectNear(path.elements()[i].point, expected[i]);
}

TEST(QXBezierPath, RightSideRoundedRectIsOpenButItsGraphicsPathIsClosed)
{
    const QXBezierPath path = QXBezierPath::bezierPathWithRoundedRectCornerRightSideRadius(QRectF(0, 0, 100, 40), 8);
    const auto& e = path.elements();
    ASSERT_FALSE(e.empty());
    expectNear(e.front().point, QPointF(0, 0));
    // A straight run along the bottom to where the lower arc begins (92, 0).
    EXPECT_EQ(e[1].type, Type::LineTo);
    expectNear(e[1].point, QPointF(92, 0));
    expectNear(e.back().point, QPointF(0, 40));
    EXPECT_EQ(e.back().type, Type::LineTo);
    for (const auto& element : e)
        EXPECT_NE(element.type, Type::ClosePath);
    // Both arcs end where they should: (100, 8) after the lower and (92, 40) after the upper one.
    bool passedLowerArcEnd = false, passedUpperArcEnd = false;
    for (const auto& element : e) {
        passedLowerArcEnd |= (element.point - QPointF(100, 8)).manhattanLength() < 1e-9;
        passedUpperArcEnd |= (element.point - QPointF(92, 40)).manhattanLength() < 1e-9;
    }
    EXPECT_TRUE(passedLowerArcEnd);
    EXPECT_TRUE(passedUpperArcEnd);
    EXPECT_EQ(types(*path.CGPath()).back(), CGType::CloseSubpath);
}

TEST(QXBezierPath, GraphicsPathClosesOnlyWhatIsLeftOpen)
{
    EXPECT_FALSE(QXBezierPath().CGPath().has_value());

    QXBezierPath moveOnly;
    moveOnly.moveToPoint(QPointF(1, 1));
    EXPECT_EQ(types(*moveOnly.CGPath()), (std::vector<CGType> { CGType::MoveTo }));

    QXBezierPath moveLineMove;
    moveLineMove.moveToPoint(QPointF(0, 0));
    moveLineMove.lineToPoint(QPointF(1, 0));
    moveLineMove.moveToPoint(QPointF(5, 5));
    EXPECT_EQ(types(*moveLineMove.CGPath()),
              (std::vector<CGType> { CGType::MoveTo, CGType::LineTo, CGType::MoveTo, CGType::CloseSubpath }));

    QXBezierPath closed = polyline({ { 0, 0 }, { 1, 0 }, { 1, 1 } });
    closed.closePath();
    EXPECT_EQ(types(*closed.CGPath()).size(), 4u);
}

TEST(QXBezierPath, PointsListControlPointsOfCurves)
{
    QXBezierPath path;
    path.moveToPoint(QPointF(0, 0));
    path.curveToPointControlPoint1ControlPoint2(QPointF(3, 0), QPointF(1, 1), QPointF(2, 1));
    EXPECT_EQ(path.points(), (QList<QPointF> { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 } }));
}

TEST(QXBezierPath, QuadraticCurveBecomesTheEquivalentCubic)
{
    QXBezierPath path;
    path.moveToPoint(QPointF(0, 0));
    path.quadCurveToPointControlPoint(QPointF(6, 0), QPointF(3, 3));
    const auto& curve = path.elements().back();
    EXPECT_EQ(curve.type, Type::CurveTo);
    expectNear(curve.control1, QPointF(2, 2));
    expectNear(curve.control2, QPointF(4, 2));
}

TEST(QXBezierPath, SmoothingEdgeCases)
{
    const QXBezierPath three = polyline({ { 0, 0 }, { 1, 1 }, { 2, 0 } });
    EXPECT_EQ(three.smoothedPath(8).points(), three.points());

    const QXBezierPath five = polyline({ { 0, 0 }, { 1, 2 }, { 2, 0 }, { 3, 2 }, { 4, 0 } });
    for (int granularity : { 1, 0, -3 }) {
        // No intermediate points: the polyline through the (padded) points.
        const QList<QPointF> pts = five.smoothedPath(granularity).points();
        EXPECT_EQ(pts, (QList<QPointF> { { 0, 0 }, { 0, 0 }, { 1, 2 }, { 2, 0 }, { 3, 2 }, { 4, 0 }, { 4, 0 } }))
            << granularity;
    }
    const QList<QPointF> smooth = five.smoothedPath(4).points();
    EXPECT_EQ(smooth.size(), 7 + 3 * 3);
    for (const QPointF& p : five.points().mid(1))
        EXPECT_TRUE(smooth.contains(p)); // the curve passes through every point from the second on

    EXPECT_FALSE(three.interpolateCGPointsWithCatmullRomClosed(false, 0.5f).has_value());
    const QXBezierPath repeated = polyline({ { 0, 0 }, { 0, 0 }, { 2, 0 }, { 3, 1 }, { 4, 0 } });
    const std::optional<QXBezierPath> catmull = repeated.interpolateCGPointsWithCatmullRomClosed(false, 0.5f);
    ASSERT_TRUE(catmull.has_value());
    // The open curve starts at the second point; the zero-length first segment puts control 1 on p1.
    expectNear(catmull->elements()[0].point, QPointF(0, 0));
    expectNear(catmull->elements()[1].control1, QPointF(0, 0));
    for (const auto& e : catmull->elements()) {
        EXPECT_TRUE(std::isfinite(e.control1.x()) && std::isfinite(e.control2.y()));
    }
}

TEST(QXBezierPath, HermiteAndMidpointSmoothing)
{
    const QXBezierPath two = polyline({ { 0, 0 }, { 4, 0 } });
    const std::optional<QXBezierPath> closed = two.interpolateCGPointsWithHermiteClosed(true);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(types(*closed), (std::vector<Type> { Type::MoveTo, Type::CurveTo, Type::CurveTo, Type::ClosePath }));
    expectNear(closed->elements()[2].point, QPointF(0, 0));

    QXBezierPath one;
    one.moveToPoint(QPointF(1, 1));
    EXPECT_TRUE(one.interpolateCGPointsWithHermite().isEmpty());
    EXPECT_FALSE(one.interpolateCGPointsWithHermiteClosed(true).has_value());

    const QXBezierPath midpoint = two.interpolateCGPointsWithOneMore();
    EXPECT_EQ(types(midpoint), (std::vector<Type> { Type::MoveTo, Type::LineTo, Type::LineTo }));
    expectNear(midpoint.elements()[1].point, QPointF(2, 0));
    expectNear(midpoint.elements()[2].point, QPointF(4, 0));
}

TEST(QXBezierPath, ScalingAndMirroringMoveEveryPoint)
{
    QXBezierPath path = polyline({ { 0, 5 }, { 24, 5 } });
    path.flipHorizontalXByYByWithWidth(1, 1, 24);
    expectNear(path.elements()[0].point, QPointF(24, 5));
    expectNear(path.elements()[1].point, QPointF(0, 5));
    path.transformScaleXByYBy(0.5, 2);
    expectNear(path.elements()[0].point, QPointF(12, 10));
}

TEST(QXBezierPath, ArcsJoinTheCurrentPointOrBeginThePath)
{
    QXBezierPath empty;
    empty.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(QPointF(0, 0), 10, 0, 180);
    EXPECT_EQ(empty.elements().front().type, Type::MoveTo);
    expectNear(empty.elements().front().point, QPointF(10, 0));
    expectNear(empty.elements().back().point, QPointF(-10, 0));

    QXBezierPath joined;
    joined.moveToPoint(QPointF(50, 50));
    joined.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngleClockwise(QPointF(0, 0), 10, 90, 0, true);
    EXPECT_EQ(joined.elements()[1].type, Type::LineTo);
    expectNear(joined.elements()[1].point, QPointF(0, 10));
    expectNear(joined.elements().back().point, QPointF(10, 0));
    // A quarter turn clockwise stays within the first quadrant.
    EXPECT_LE(joined.bounds().right(), 50.0 + 1e-9);
    EXPECT_GE(joined.bounds().top(), -1e-6);
}

TEST(QXBezierPath, EvenOddRuleReachesThePainterPath)
{
    QXBezierPath path = QXBezierPath::bezierPathWithRect(QRectF(0, 0, 10, 10));
    path.appendBezierPathWithOvalInRect(QRectF(2, 2, 6, 6));
    EXPECT_TRUE(path.painterPath().contains(QPointF(5, 5)));
    path.qxUsesEvenOddFillRule(true);
    EXPECT_FALSE(path.painterPath().contains(QPointF(5, 5)));
    EXPECT_TRUE(path.painterPath().contains(QPointF(1, 1)));
}
