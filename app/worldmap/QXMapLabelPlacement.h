#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// The side of a map pin on which its card is shown.
enum LabelLocation : std::int32_t {
    LabelLocationRightDown = 1, // right of the pin, hanging down
    LabelLocationRightUp = 2, // right of the pin, rising
    LabelLocationAbove = 3,
    LabelLocationLeftDown = 4,
    LabelLocationLeftUp = 5,
    LabelLocationBelow = 6,
};

// A rectangle with the location it stands for (-1 for a plain rectangle); y grows upward.
struct CGRectPlus {
    double x = 0, y = 0, width = 0, height = 0;
    std::int32_t location = -1;
    bool operator==(const CGRectPlus& other) const = default;
};

// Chooses the side of every pin's card so that cards overlap as little as possible and stay on
// the map: a greedy pick among six candidates per pin, the candidate colliding with the fewest
// candidates of other pins first. Stateless and view-free, so it runs on any thread.
class QXMapLabelPlacement {
public:
    // Pin id with its rectangle: x, y the pin's centre, width and height those of its card.
    // The order of the list is the enumeration order that settles ties.
    using PinRects = std::vector<std::pair<QString, QRectF>>;

    // One location for every id of the input.
    static QHash<QString, std::int32_t> optimisedLabelPlacementForInBounds(
        const PinRects& pins, const QRectF& bounds);
    static std::vector<PinRects> groupOfLabelsInSameAreas(const PinRects& pins);
    static QHash<QString, std::int32_t> calculateBestPlacementForGroupInBounds(
        const PinRects& group, const QRectF& bounds);

    // The six candidates of a pin, in location order 1 to 6.
    static std::vector<CGRectPlus> placements(const CGRectPlus& pin);

    static CGRectPlus getPlacementxYWidthHeightLocation(
        double x, double y, double width, double height, std::int32_t location)
    {
        return CGRectPlus { x, y, width, height, location };
    }
    static CGRectPlus CGRecttoCGRectplus(const QRectF& r)
    {
        return CGRectPlus { r.x(), r.y(), r.width(), r.height(), -1 };
    }
    static QRectF CGRectPlustoCGRect(const CGRectPlus& r) { return QRectF(r.x, r.y, r.width, r.height); }
    static std::int32_t locationForLabel(const CGRectPlus& r) { return r.location; }

    // Width x height of the intersection; 0 when disjoint or only touching.
    static double intersectionAreaRectARectB(const CGRectPlus& a, const CGRectPlus& b);
    static bool isIntersectAreaRectARectB(const CGRectPlus& a, const CGRectPlus& b)
    {
        return intersectionAreaRectARectB(a, b) != 0;
    }
    // The candidate lies wholly inside the container; edges may touch.
    static bool isContainRectAContainer(const CGRectPlus& a, const CGRectPlus& container);
    static double intersectionAreaLabelAArrayOfLabels(
        const CGRectPlus& a, const std::vector<CGRectPlus>& labels);
};
