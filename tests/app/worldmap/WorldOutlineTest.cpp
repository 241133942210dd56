/*
 * Turns the world map outline back into rings of points and measures them. The path's elements
 * become closed rings, whose signed areas give the land share and the direction of travel. Their
 * winding numbers, summed over the whole outline, tell whether a place is painted under a non-zero
 * fill. Places go through the map's own projection, so outline and projection are checked against
 * each other.
 */
#include "app/worldmap/QXEquirectangularWorldMapBezier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ring = std::vector<QPointF>;

std::vector<Ring> rings()
{
    std::vector<Ring> out;
    const QXBezierPath path = QXEquirectangularWorldMapBezier::equirectangularWorldMapBezier();
    for (const auto& element : path.elements()) {
        if (element.type == QXBezierPath::ElementType::MoveTo)
            out.push_back({ element.point });
        else if (element.type == QXBezierPath::ElementType::LineTo)
            out.back().push_back(element.point);
        else
            EXPECT_EQ(element.type, QXBezierPath::ElementType::ClosePath) << "the outline has no curves";
    }
    return out;
}

// Shoelace sum over neighbouring points. The closing edge is not added here, so a ring must repeat
// its first point at the end. With y growing northward, clockwise is negative: (0,0), (0,1),
// (1,1), (1,0), (0,0) sums to -2 and gives -1.
double signedArea(const Ring& ring)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        sum += ring[i].x() * ring[i + 1].y() - ring[i + 1].x() * ring[i].y();
    return sum / 2;
}

// Counts the edges to the right of p that cross its horizontal line, upward ones as +1 and
// downward ones as -1. One end is compared with <= and the other with >, so a corner lying exactly
// on the line is not counted twice.
int winding(const Ring& ring, QPointF p)
{
    int w = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const QPointF a = ring[i], b = ring[i + 1];
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (p.x() - a.x()) * (b.y() - a.y());
        if (a.y() <= p.y()) {
            if (b.y() > p.y() && cross > 0)
                ++w;
        } else if (b.y() <= p.y() && cross < 0) {
            --w;
        }
    }
    return w;
}

int totalWinding(const std::vector<Ring>& all, QPointF p)
{
    int w = 0;
    for (const auto& r : all)
        w += winding(r, p);
    return w;
}

QPointF at(double lon, double lat)
{
    return QXEquirectangularWorldMapBezier::mapPointForCoordinate(lon, lat);
}

} // namespace

TEST(WorldOutline, FiguresMatchTheReferenceOutline)
{
    const auto all = rings();
    size_t points = 0, clockwise = 0, smallest = SIZE_MAX;
    double land = 0;
    for (const auto& r : all) {
        points += r.size();
        smallest = std::min(smallest, r.size());
        EXPECT_EQ(r.front(), r.back()) << "each subpath ends on its first point";
        const double a = signedArea(r);
        clockwise += a < 0;
        land -= a; // land clockwise (negative), seas counter-clockwise subtract
    }
    // Reference: 123 subpaths, 7,795 points, 121 clockwise, land 23.8 % of the box. This outline
    // comes from other source data and covers 21.7 %, so the share is held to a tenth.
    EXPECT_NEAR(double(all.size()), 123, 123 * 0.04);
    EXPECT_NEAR(double(points), 7795, 7795 * 0.03);
    EXPECT_GE(clockwise, all.size() - 3);
    EXPECT_LT(clockwise, all.size()) << "the Caspian Sea runs the other way";
    EXPECT_GE(smallest, 4u);
    EXPECT_NEAR(land / (960.0 * 480.0), 0.238, 0.238 * 0.1);

    const QRectF box = QXEquirectangularWorldMapBezier::equirectangularWorldMapBezier().bounds();
    EXPECT_DOUBLE_EQ(box.left(), 0);
    EXPECT_DOUBLE_EQ(box.right(), 960);
    EXPECT_NEAR(box.top(), 92.5, 3); // latitude -55.3: nothing of Antarctica
    // On a map 480 units high for 180 degrees, 463 is about latitude 83.6.
    EXPECT_NEAR(box.bottom(), 463.0, 3);
}

TEST(WorldOutline, NonZeroFillLeavesSeasOpenAndLandFilled)
{
    const auto all = rings();
    EXPECT_NE(totalWinding(all, at(0, 51.5)), 0) << "London is on land";
    EXPECT_NE(totalWinding(all, at(2.35, 48.86)), 0) << "Paris";
    EXPECT_NE(totalWinding(all, at(139.7, 35.7)), 0) << "Tokyo";
    EXPECT_NE(totalWinding(all, at(-100, 40)), 0) << "North America";
    EXPECT_NE(totalWinding(all, at(135, -25)), 0) << "Australia";
    EXPECT_EQ(totalWinding(all, at(50.5, 42)), 0) << "the Caspian Sea stays empty";
    EXPECT_EQ(totalWinding(all, at(0, -80)), 0) << "no Antarctica";
    EXPECT_EQ(totalWinding(all, at(-30, 30)), 0) << "Atlantic";
    EXPECT_EQ(totalWinding(all, at(-160, 0)), 0) << "Pacific";
}

TEST(WorldOutline, LandCrossingTheAntimeridianIsCutOnBothEdges)
{
    const auto all = rings();
    bool west = false, east = false;
    for (const auto& r : all)
        for (const auto& p : r) {
            // Compared exactly, since a cut that stops just short of the edge would leave a
            // visible gap there.
            west |= p.x() == 0.0;
            east |= p.x() == 960.0;
        }
    EXPECT_TRUE(west && east);
    // Chukotka's tip west of the antimeridian is land, on the left edge of the map.
    EXPECT_NE(totalWinding(all, at(-179, 67)), 0);
}
