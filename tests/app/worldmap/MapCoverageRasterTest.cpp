/*
 * Rasterises small polygons into a 20 x 10 image and checks the alpha of one chosen pixel per
 * case. rasterised() hands the polygons to QXMapCoverageRaster and has it write directly into the
 * image, with a shade table that makes alpha equal to coverage. The cases cover partial pixels,
 * nested and overlapping rings, and shapes that run past the image edges.
 */
#include "app/worldmap/QXMapCoverageRaster.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QImage rasterised(const QList<QPolygonF>& polygons, const QSize& size, bool sameWinding)
{
    // Shade i is black at alpha i, which is already premultiplied because its colour channels are
    // zero.
    QRgb shades[256];
    for (int i = 0; i < 256; ++i)
        shades[i] = qRgba(0, 0, 0, i);
    // The image is not cleared first, so fill() has to write the uncovered pixels as well.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QXMapCoverageRaster raster;
    raster.setPolygons(polygons, sameWinding);
    raster.fill(1, shades, reinterpret_cast<QRgb*>(image.bits()), size, image.bytesPerLine());
    return image;
}

QPolygonF box(double left, double bottom, double right, double top, bool clockwise = true)
{
    // y north: clockwise runs from the top left to the top right.
    QPolygonF p { { left, top }, { right, top }, { right, bottom }, { left, bottom } };
    // Reversing the points keeps the area and turns the winding round, which is what makes an
    // inner ring a hole.
    if (!clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

} // namespace

TEST(MapCoverageRaster, CoverageIsTheAreaInsideEachPixel)
{
    struct Case {
        const char* name;
        QList<QPolygonF> polygons;
        bool sameWinding;
        QPoint pixel; // image rows from the top of a 20 x 10 image
        int alpha;
    };
    // Row r covers y from 9 - r to 10 - r, so pixel (5, 1) spans y 8 to 9 and a box ending at 8.5
    // covers half of it, 128. Nested rings running opposite ways cancel to zero and leave a hole,
    // while counting them the same way adds up to two, which is filled.
    const QList<Case> cases {
        { "inside", { box(2, 2, 8, 8) }, false, { 5, 5 }, 255 },
        { "outside", { box(2, 2, 8, 8) }, false, { 12, 5 }, 0 },
        { "half a pixel on the left", { box(2.5, 2, 8, 8) }, false, { 2, 5 }, 128 },
        { "a quarter on the right", { box(2, 2, 8.25, 8) }, false, { 8, 5 }, 64 },
        { "half a row at the top", { box(2, 2, 8, 8.5) }, false, { 5, 1 }, 128 },
        { "a corner quarter", { box(2.5, 2, 8, 7.5) }, false, { 2, 2 }, 64 },
        { "a diagonal halves its pixels", { QPolygonF { { 0, 0 }, { 10, 10 }, { 10, 0 } } }, false, { 4, 5 },
            128 },
        { "a ring inside a ring running the other way is open", { box(2, 1, 12, 9), box(4, 3, 10, 7, false) },
            false, { 7, 5 }, 0 },
        { "the ring around it stays filled", { box(2, 1, 12, 9), box(4, 3, 10, 7, false) }, false, { 3, 5 },
            255 },
        { "joined when counted the same way", { box(2, 1, 12, 9), box(4, 3, 10, 7, false) }, true, { 7, 5 },
            255 },
        { "overlapping rings the same way", { box(2, 1, 12, 9), box(4, 3, 16, 7) }, false, { 7, 5 }, 255 },
        { "past the left side covers from the edge", { box(-30, 2, 3, 8) }, false, { 0, 5 }, 255 },
        { "past the right side", { box(18.5, 2, 40, 8) }, false, { 19, 5 }, 255 },
        { "partly past the right side", { box(18.5, 2, 40, 8) }, false, { 18, 5 }, 128 },
        { "past the top and the bottom", { box(5, -10, 6, 30) }, false, { 5, 0 }, 255 },
        { "the bottom row", { box(5, -10, 6, 30) }, false, { 5, 9 }, 255 },
        { "an empty polygon", { QPolygonF(), QPolygonF { { 1, 1 } } }, false, { 1, 8 }, 0 },
    };
    for (const Case& c : cases) {
        const QImage image = rasterised(c.polygons, QSize(20, 10), c.sameWinding);
        // Half coverage is 127.5 of 255, so a difference of 1 lets it round either way.
        EXPECT_NEAR(qAlpha(image.pixel(c.pixel)), c.alpha, 1) << c.name;
    }
}
