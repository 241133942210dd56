/*
 * Draws the world's land through QXMapFillCache and compares the pixels with an ordinary QPainter
 * fill of the same path. drawn() and painted() produce images of equal pixel size, one from the
 * cache and one as the reference, and pixelAt() finds known places in them. The tests reuse one
 * cache over several sizes and colours, so state left from an earlier draw would show up as wrong
 * pixels.
 */
#include "app/worldmap/QXEquirectangularWorldMapBezier.h"
#include "app/worldmap/QXMapFillCache.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Built once and shared by both ways of drawing. A QPainterPath fills odd-even by default, which
// would open holes where outlines overlap, hence the winding rule.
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
    // Set before the painter opens, so that it works in logical units: 600 x 300 at ratio 2 fills
    // 1200 x 600 pixels.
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
    // Both axes scale by the width, so an odd size such as 1199 x 600 is not stretched to its
    // height.
    painter.scale(pixels.width() / 960.0, -pixels.width() / 960.0);
    painter.fillPath(land(), Qt::black);
    return image;
}

// Both images must have the same size. Alpha is enough to compare because the land is drawn in
// black.
int largestAlphaDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

// Map points run y up and image rows run down. In a 480 x 240 image the scale is 0.5, so map point
// (480, 240) lands on pixel (240, 120).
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
        // The Caspian Sea stays open under a winding fill only if its outline runs against that of
        // the land around it.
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
    // pixel() returns the stored value for this format, so the expected colour has to be
    // premultiplied too: white at alpha 64 is 64 in all four channels.
    EXPECT_EQ(light.pixel(africa), qPremultiply(qRgba(255, 255, 255, 64)));
    EXPECT_EQ(dark.pixel(africa), qPremultiply(qRgba(0, 0, 0, 128)));
    // Alpha 128 is twice 64, so doubling the light image should give the dark one, coasts
    // included. Rounding explains the tolerance: coverage 101 of 255 gives about 25 and 51, and 2
    // x 25 is 50.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 480; ++x)
            ASSERT_NEAR(2 * qAlpha(light.pixel(x, y)), qAlpha(dark.pixel(x, y)), 2) << x << "," << y;
}
