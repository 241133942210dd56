/*
 * Builds the land path from a flat table in one pass: the read pointer runs on from subpath to
 * subpath, so the sizes must add up to the table's pairs.
 */
#include "app/worldmap/QXEquirectangularWorldMapBezier.h"

#include "app/worldmap/QXWorldOutlineData.h"

QXBezierPath QXEquirectangularWorldMapBezier::equirectangularWorldMapBezier()
{
    QXBezierPath path;
    const std::int32_t* value = zvworldoutline::kCoordinates;
    for (std::int32_t subpath = 0; subpath < zvworldoutline::kSubpathCount; ++subpath) {
        const std::int32_t count = zvworldoutline::kSubpathSizes[subpath];
        for (std::int32_t i = 0; i < count; ++i, value += 2) {
            // Coordinates are stored in hundredths: 48000 gives 480.0.
            const QPointF point(value[0] / 100.0, value[1] / 100.0);
            if (i == 0)
                path.moveToPoint(point);
            else
                path.lineToPoint(point);
        }
        path.closePath();
    }
    return path;
}
