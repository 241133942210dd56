#include "app/worldmap/QXEquirectangularWorldMapBezier.h"
#include "app/worldmap/QXMapCoverageRaster.h"
#include "app/worldmap/QXMapFillCache.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QPainterPath& land()
{
    static const QPainterPath path = [] {
        QPainterPath p = QXEquirectangularWorldMapBezier::equirectangularWorldMapBezier().painterPath();
        p.setFillRule(Qt::WindingFill);
        return p;
    }();
    return path;
}

QImage drawn(QXMapFillCache& cache, const QSize& size, const QColor& color = Qt::black, qreal dpr = 1)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The view's y-up coordinates.
    painter.translate(0, size.height());
    painter.scale(1, -1);
    cache.draw(painter, QSizeF(size), land(), color, 1, true);
    return image;
}

// What a painter makes of the same outline: an antialiased non-zero fill.
QImage painted(const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, pixels.height());
    painter.scale(pixels.width() / 960.0, -pixels.width() / 960.0);
    painter.fillPath(land(), Qt::black);
    return image;
}

int largestAlphaDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

QPoint pixelAt(double longitude, double latitude, const QSize& pixels)
{
    const QPointF p = QXEquirectangularWorldMapBezier::mapPointForCoordinate(longitude, latitude);
    const double scale = pixels.width() / 960.0;
    return QPoint(int(p.x() * scale), int(pixels.height() - p.y() * scale));
}

} // namespace

TEST(LandFillCache, FillsTheOutlineAsAnAntialiasedPainterFillDoes)
{
    // A first size, a resize to an odd size and back, and a high-density screen.
    QXMapFillCache cache;
    for (const auto& [size, dpr] : { std::pair { QSize(480, 240), 1.0 }, { QSize(1199, 600), 1.0 },
             { QSize(480, 240), 1.0 }, { QSize(600, 300), 2.0 } }) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " @" << dpr);
        const QImage image = drawn(cache, size, Qt::black, dpr);
        const QSize pixels = image.size();
        EXPECT_LE(largestAlphaDifference(image, painted(pixels)), 8) << "only rounding at the coasts";
        for (const auto& [longitude, latitude, name] : { std::tuple { 20.0, 5.0, "Central Africa" },
                 { -100.0, 40.0, "North America" }, { 135.0, -25.0, "Australia" } })
            EXPECT_EQ(qAlpha(image.pixel(pixelAt(longitude, latitude, pixels))), 255) << name;
        for (const auto& [longitude, latitude, name] : { std::tuple { -160.0, 0.0, "the Pacific" },
                 { 50.5, 42.0, "the Caspian Sea, inside the land" }, { -30.0, 30.0, "the Atlantic" } })
            EXPECT_EQ(qAlpha(image.pixel(pixelAt(longitude, latitude, pixels))), 0) << name;
    }
}

TEST(LandFillCache, ANewColourTintsTheSameLand)
{
    QXMapFillCache cache;
    const QImage dark = drawn(cache, QSize(480, 240), QColor(0, 0, 0, 128));
    const QImage light = drawn(cache, QSize(480, 240), QColor(255, 255, 255, 64));
    const QPoint africa = pixelAt(20, 5, QSize(480, 240));
    EXPECT_EQ(light.pixel(africa), qPremultiply(qRgba(255, 255, 255, 64)));
    EXPECT_EQ(dark.pixel(africa), qPremultiply(qRgba(0, 0, 0, 128)));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 480; ++x)
            ASSERT_NEAR(2 * qAlpha(light.pixel(x, y)), qAlpha(dark.pixel(x, y)), 2) << x << "," << y;
}

namespace {

QImage rasterised(const QList<QPolygonF>& polygons, const QSize& size, bool sameWinding)
{
    QRgb shades[256];
    for (int i = 0; i < 256; ++i)
        shades[i] = qRgba(0, 0, 0, i);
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
        EXPECT_NEAR(qAlpha(image.pixel(c.pixel)), c.alpha, 1) << c.name;
    }
}
