/*
 * Checks how views, hidden tokens and text are turned into images, and how an image view tints
 * what it shows. The captures are probed at points chosen on either side of a two-coloured view,
 * which reveals the orientation as well as the content. Sizes are compared in points and in
 * pixels, linked by QXViewLight::layerContentScale(), so the probes multiply their point
 * coordinates by that scale. A size that comes down to zero pixels, or a name without an image, is
 * expected to give a null QImage.
 */
#include "app/interfacekit/images/QXImage.h"
#include "app/interfacekit/images/QXImageView.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A view whose lower half (y upwards) is red and upper half blue.
struct TwoToneView : platform::View {
    void drawRect(QPainter& painter, const QRectF&) override
    {
        const QRectF b = bounds();
        painter.fillRect(QRectF(0, 0, b.width(), b.height() / 2), Qt::red);
        painter.fillRect(QRectF(0, b.height() / 2, b.width(), b.height() / 2), Qt::blue);
    }
};

TEST(Image, PixelSizesDropFractionsOfAPoint)
{
    // The fraction is dropped before scaling: 100.7 becomes 100 and then 200 pixels, where scaling
    // first would give 201. In the same way 0.6 of a point becomes 0 pixels, not 1.
    EXPECT_EQ(QXImage::pixelSizeFor(QSizeF(100.7, 20), 2.0f), QSize(200, 40));
    EXPECT_EQ(QXImage::pixelSizeFor(QSizeF(100.7, 20), 1.0f), QSize(100, 20));
    EXPECT_EQ(QXImage::pixelSizeFor(QSizeF(0.6, 20), 2.0f), QSize(0, 40));
}

TEST(Image, ViewsOnCardsAndMirrored)
{
    const float s = QXViewLight::layerContentScale();
    TwoToneView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setFrame(QRectF(0, 0, 100.7, 40));
    view.show();
    const QImage plain = QXImage::imageFromView(&view);
    ASSERT_FALSE(plain.isNull());
    // A shown widget has a whole-pixel size, so the view's bounds are what is measured.
    EXPECT_EQ(plain.size(), QXImage::pixelSizeFor(view.bounds().size(), s));
    // Dividing the pixels by the image's device pixel ratio has to give whole points again, so the
    // ratio must be stored in the image.
    EXPECT_EQ(plain.deviceIndependentSize(), QSizeF(std::trunc(view.bounds().width()), 40));
    // Takes points measured from the top of the image downwards, the opposite of the view's own y
    // direction.
    const auto at = [&](const QImage& image, double x, double yDown) {
        return image.pixelColor(int(x * s), int(yDown * s));
    };
    EXPECT_EQ(at(plain, 50, 5), QColor(Qt::blue)) << "the upper half is at the image's top";
    EXPECT_EQ(at(plain, 50, 35), QColor(Qt::red));

    const QImage card = QXImage::imageFromlayer(&view);
    EXPECT_EQ(at(card, 50, 35), QColor(Qt::red));
    // With the flag set the two halves change places, so both probes expect the other colour than
    // in the plain capture.
    const QImage flipped = QXImage::imageFromlayerIsFlipped(&view, true);
    EXPECT_EQ(at(flipped, 50, 5), QColor(Qt::red)) << "mirrored top to bottom";
    EXPECT_EQ(at(flipped, 50, 35), QColor(Qt::blue));

    platform::View empty;
    // Half a point of width is cut to 0, which leaves no pixels to draw into.
    empty.setFrame(QRectF(0, 0, 0.5, 10));
    EXPECT_TRUE(QXImage::imageFromView(&empty).isNull());
    EXPECT_TRUE(QXImage::imageFromlayer(&empty).isNull());
}

TEST(Image, HiddenTokensAreCapturedAndStayHidden)
{
    TwoToneView token;
    token.setAttribute(Qt::WA_DontShowOnScreen);
    token.setFrame(QRectF(0, 0, 30, 16));
    token.hide();
    const QImage image = QXImage::imageFromToken(&token);
    ASSERT_FALSE(image.isNull());
    // The capture must leave the token as it found it: still hidden and without a layer of its
    // own.
    EXPECT_TRUE(token.isHidden());
    EXPECT_FALSE(token.wantsLayer());
    const float s = QXViewLight::layerContentScale();
    // 12 of 16 points down lies in the lower half, so red also shows that the image is upright.
    EXPECT_EQ(image.pixelColor(int(15 * s), int(12 * s)), QColor(Qt::red));
}

TEST(Image, TextDragCardHasAMarginOfFivePoints)
{
    const QString text = QStringLiteral("Tue 14 Dec, 18:30");
    const QImage image = QXImage::imageFromString(text);
    ASSERT_FALSE(image.isNull());
    const QSizeF measured = QXAttributedString(text).boundingSize();
    // The text gets 4 extra points of width before rounding up, then 5 points of margin on each
    // side. A text measuring 100.2 x 14.5 would give 105 + 10 = 115 by 15 + 10 = 25.
    const QSizeF expected(std::ceil(measured.width() + 4.0) + 10.0, std::ceil(measured.height()) + 10.0);
    EXPECT_EQ(image.deviceIndependentSize(), expected);
    const float s = QXViewLight::layerContentScale();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
    EXPECT_EQ(image.pixelColor(int(3 * s), image.height() / 2), QColor(Qt::white)) << "margin";
    // Where the glyphs fall depends on the font, so the middle row is searched between the margins
    // until one dark pixel turns up.
    bool ink = false;
    for (int x = int(5 * s); x < image.width() - int(5 * s) && !ink; ++x)
        ink = qGray(image.pixel(x, image.height() / 2)) < 100;
    EXPECT_TRUE(ink);
}

TEST(ImageView, TintRecoloursCoverageOnlyAndGoesAway)
{
    QImage glyph(20, 20, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is used any further.
        QPainter p(&glyph);
        p.fillRect(QRect(0, 0, 10, 20), Qt::black);
    }
    platform::View host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.setFrame(QRectF(0, 0, 20, 20));
    host.setWantsLayer(true);
    // White shows through wherever the glyph is transparent, which tells an untouched area from a
    // tinted one.
    host.layer()->setBackgroundColor(Qt::white);
    auto* view = new QXImageView;
    host.addSubview(view);
    view->setFrame(QRectF(0, 0, 20, 20));
    view->setImage(glyph);
    view->setTintColor(QColor(Qt::red));
    host.show();
    QImage shot = host.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(Qt::white));
    // Black has to come back, so the tint must not have been written into the stored image.
    view->setTintColor(std::nullopt);
    view->setNeedsDisplay();
    shot = host.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 10), QColor(Qt::black));
}

TEST(Image, NamedImagesOfTheBundle)
{
    EXPECT_TRUE(QXImage::imageNamed(QStringLiteral("missing")).isNull());
    EXPECT_TRUE(QXImage::imageNamed(QString()).isNull());
    const QImage icon = QXImage::imageNamed(QStringLiteral("zonavia"));
    ASSERT_FALSE(icon.isNull());
    // The size is in points; the bitmap itself may hold more pixels.
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(256, 256));
}

} // namespace
