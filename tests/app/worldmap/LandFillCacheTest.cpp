#include "app/worldmap/QXEquirectangularWorldMapBezier.h"
#include "app/worldmap/QXMapFillCache.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage drawn(QXMapFillCache& cache, const QSize& size)
{
    static const QPainterPath land
        = QXEquirectangularWorldMapBezier::equirectangularWorldMapBezier().painterPath();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The view's y-up coordinates.
    painter.translate(0, size.height());
    painter.scale(1, -1);
    cache.draw(painter, QSizeF(size), land, Qt::black, 1, true, true);
    return image;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

TEST(LandFillCache, ResizeFramesAreScaledAndTheSettledSizeIsFilledExactly)
{
    QXMapFillCache cache;
    drawn(cache, QSize(500, 250));
    EXPECT_FALSE(cache.isApproximate()) << "a first draw fills exactly";

    // A new size within the raster kept for resizing: a downscale, close to the exact fill.
    const QImage frame = drawn(cache, QSize(480, 240));
    EXPECT_TRUE(cache.isApproximate());
    QXMapFillCache fresh;
    const QImage exact = drawn(fresh, QSize(480, 240));
    EXPECT_LT(differingPixels(frame, exact), 480 * 240 / 4) << "the same land, only its edges differ";
    EXPECT_GT(qAlpha(frame.pixel(267, 120)), 200) << "Central Africa: land";
    EXPECT_EQ(qAlpha(frame.pixel(40, 200)), 0) << "the South Pacific: sea";

    // The next draw at the same size replaces it by the exact fill.
    const QImage settled = drawn(cache, QSize(480, 240));
    EXPECT_FALSE(cache.isApproximate());
    EXPECT_EQ(differingPixels(settled, exact), 0);
}
