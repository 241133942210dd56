#pragma once

#include <QList>
#include <QPolygonF>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <vector>

// Fills closed polygons with antialiasing, from the exact area each edge leaves to its right on
// each pixel row. It fills the map's land outline several times faster than a painter does, since
// it neither builds spans per subpath nor blends, and it keeps its working memory between fills,
// so that a resize allocates nothing new once a larger size has been filled.
//
// Windings add up: a ring inside another running the other way is left open, rings running the
// same way join. Polygons are in map units with y growing northward; map unit (0, 0) is the bottom
// left corner of the image, and x and y scale by the given pixels per map unit.
class QXMapCoverageRaster {
public:
    // The polygons to fill from now on. With sameWinding, every polygon counts as running the same
    // way, whatever its direction: the result is the union of the polygons, as when each is filled
    // on its own.
    void setPolygons(const QList<QPolygonF>& polygons, bool sameWinding);
    // Writes every pixel of the image's rows: shades[c] where a pixel is covered c/255.
    void fill(double pixelsPerUnit, const QRgb (&shades)[256], QRgb* pixels, const QSize& size,
        qsizetype bytesPerLine);

    // The signed area of a closed polygon, positive when it runs counter-clockwise with y north.
    static double signedArea(const QPolygonF& polygon);

private:
    struct Segment {
        QPointF top; // the northern end
        QPointF bottom;
        float winding; // +1 or -1
    };
    struct Edge {
        float x0; // x at y0
        float y0; // top, in pixel rows growing downward
        float y1; // bottom
        float dxdy;
        float winding; // +1 or -1
    };
    static void accumulate(const Edge& edge, float top, float bottom, float* band, int stride);

    std::vector<Segment> m_segments;
    std::vector<Edge> m_edges;
    std::vector<const Edge*> m_active;
    std::vector<float> m_band;
};
