#pragma once

#include "app/core/geometry/QXBezierPath.h"

#include <QRectF>

// The land outline of the world map in map units: a 960 x 480 box, x = (longitude + 180) * 8/3,
// y = (latitude + 90) * 8/3 growing northward. Straight segments only; land runs clockwise and the
// inland seas that must stay empty run the other way, so the non-zero rule leaves them open.
class QXEquirectangularWorldMapBezier {
public:
    static constexpr double mapWidth = 960.0;
    static constexpr double mapHeight = 480.0;
    static QRectF mapBounds() { return QRectF(0, 0, mapWidth, mapHeight); }

    // A fresh path on every call (each map view builds its own once).
    static QXBezierPath equirectangularWorldMapBezier();
    // Longitude/latitude in degrees to map units.
    static QPointF mapPointForCoordinate(double longitude, double latitude)
    {
        return QPointF((longitude + 180.0) * mapWidth / 360.0, (latitude + 90.0) * mapHeight / 180.0);
    }
};
