/*
 * Paints small layer trees with QPainter and samples pixels to check fills, strokes, rotation,
 * masks, gradients, shadows, clipping, opacity and text. Each test hangs its sublayers under the
 * fixture's root, draws the root into the canvas and reads colours back, usually through near. A
 * changed property shows in the samples only after another draw, so tests that alter a layer
 * midway draw again before they check it.
 */
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Renders a layer tree into a 100 x 100 white image whose coordinates grow upwards, and answers
// pixels by those coordinates.
struct Canvas {
    QImage image { 100, 100, QImage::Format_ARGB32_Premultiplied };
    // Starts from white each time, so nothing left by an earlier draw can satisfy a later check.
    // The painter is local and ends with the function, before the image is read.
    void draw(Layer& root)
    {
        image.fill(Qt::white);
        QPainter p(&image);
        // The painter applies the later call to a point first: y is negated, then moved down by
        // 100. So y 0 lands on the bottom edge and y 100 on the top one.
        p.translate(0, 100);
        p.scale(1, -1);
        root.render(p);
    }
    // Row 0 of the image is the top one, so y 0 reads row 99 and y 99 reads row 0. Both arguments
    // must stay within 0 to 99.
    QColor at(int x, int y) const { return image.pixelColor(x, 99 - y); }
};

// Compares each channel on its own and ignores alpha. With the default tolerance a grey of 140
// matches 128, but 141 does not.
bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Googletest builds a new fixture for each test, so no layer or pixel carries over. With its
// anchor in the corner and bounds as large as the image, the root's coordinates are the canvas
// coordinates.
struct LayerRender : ::testing::Test {
    Layer root;
    Canvas canvas;
    LayerRender()
    {
        root.setAnchorPoint(QPointF(0, 0));
        root.setBounds(QRectF(0, 0, 100, 100));
    }
};

TEST_F(LayerRender, ShapeFillsItsPathWithTheFillRule)
{
    auto* shape = new ShapeLayer;
    shape->setAnchorPoint(QPointF(0, 0));
    shape->setBounds(QRectF(0, 0, 100, 100));
    QPainterPath path;
    path.addRect(10, 10, 60, 60);
    path.addRect(30, 30, 20, 20); // a hole under the even-odd rule
    shape->setPath(path);
    shape->setFillColor(Qt::red);
    root.addSublayer(shape);

    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(15, 15), Qt::red));
    // Both rectangles run in the same direction, so (40, 40) has winding number 2, which the
    // default rule fills. Under the even-odd rule the same count of 2 leaves it clear.
    EXPECT_TRUE(near(canvas.at(40, 40), Qt::red));
    EXPECT_TRUE(near(canvas.at(80, 80), Qt::white));
    shape->setFillRule(Qt::OddEvenFill);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(40, 40), Qt::white));
    EXPECT_TRUE(near(canvas.at(15, 15), Qt::red));
}

TEST_F(LayerRender, StrokeOnlyShapeLeavesItsInsideClear)
{
    auto* ring = new ShapeLayer;
    ring->setAnchorPoint(QPointF(0, 0));
    ring->setBounds(QRectF(0, 0, 100, 100));
    QPainterPath path;
    path.addEllipse(QPointF(50, 50), 30, 30);
    ring->setPath(path);
    ring->setFillColor(Qt::transparent);
    ring->setStrokeColor(Qt::blue);
    ring->setLineWidth(6);
    root.addSublayer(ring);
    canvas.draw(root);
    // The stroke is centred on the path: radius 30 and width 6 cover distances 27 to 33 from the
    // centre, and (80, 50) lies at 30.
    EXPECT_TRUE(near(canvas.at(80, 50), Qt::blue));
    EXPECT_TRUE(near(canvas.at(50, 50), Qt::white));
}

TEST_F(LayerRender, HandTurnedAQuarterClockwisePointsRight)
{
    // A hand drawn pointing up from its base, turning about the base like a clock hand.
    auto* hand = new ShapeLayer;
    hand->setBounds(QRectF(0, 0, 6, 40));
    // The anchor is a fraction of the bounds, here the middle of the bottom edge, and the position
    // places that point at (50, 50). The unturned hand therefore covers x 47 to 53 and y 50 to 90.
    hand->setAnchorPoint(QPointF(0.5, 0));
    hand->setPosition(QPointF(50, 50));
    QPainterPath path;
    path.addRect(0, 0, 6, 40);
    hand->setPath(path);
    hand->setFillColor(Qt::black);
    root.addSublayer(hand);

    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(50, 80), Qt::black));
    EXPECT_TRUE(near(canvas.at(80, 50), Qt::white));

    // With y growing upwards a negative angle turns clockwise, so the hand now covers x 50 to 90
    // and y 47 to 53. The check at (20, 50) would fail if it turned the other way.
    hand->setRotation(-M_PI / 2);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(80, 50), Qt::black));
    EXPECT_TRUE(near(canvas.at(50, 80), Qt::white));
    EXPECT_TRUE(near(canvas.at(20, 50), Qt::white));
}

TEST_F(LayerRender, MaskLayerKeepsOnlyWhatItCovers)
{
    auto* gradient = new GradientLayer;
    gradient->setAnchorPoint(QPointF(0, 0));
    gradient->setBounds(QRectF(0, 0, 100, 100));
    // Two equal stops give a flat colour, so differences between samples come from the mask and
    // not from the gradient.
    gradient->setColors({ Qt::red, Qt::red });
    auto* mask = new ShapeLayer;
    mask->setAnchorPoint(QPointF(0, 0));
    mask->setBounds(QRectF(0, 0, 100, 100));
    QPainterPath circle;
    circle.addEllipse(QPointF(50, 50), 20, 20);
    mask->setPath(circle);
    gradient->setMask(mask);
    root.addSublayer(gradient);

    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(50, 50), Qt::red));
    EXPECT_TRUE(near(canvas.at(5, 5), Qt::white));
    // This point is 30 from the centre, outside the mask's radius of 20. The wider mask of radius
    // 40 set at the end takes it in.
    EXPECT_TRUE(near(canvas.at(50, 80), Qt::white));

    // The composited result is kept between paints; a change of the layer, of a sublayer or of
    // the mask composites it afresh.
    gradient->setColors({ Qt::blue, Qt::blue });
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(50, 50), Qt::blue));
    auto* dot = new Layer;
    dot->setAnchorPoint(QPointF(0, 0));
    dot->setFrame(QRectF(45, 45, 10, 10));
    dot->setBackgroundColor(Qt::green);
    gradient->addSublayer(dot);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(50, 50), Qt::green));
    dot->setBackgroundColor(Qt::black);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(50, 50), Qt::black));
    QPainterPath wide;
    wide.addEllipse(QPointF(50, 50), 40, 40);
    mask->setPath(wide);
    canvas.draw(root);
    // Also clear of the dot, which spans 45 to 55, so the gradient's own blue shows here.
    EXPECT_TRUE(near(canvas.at(50, 80), Qt::blue));
}

TEST_F(LayerRender, GradientRunsFromStartToEndPoint)
{
    auto* gradient = new GradientLayer;
    gradient->setAnchorPoint(QPointF(0, 0));
    gradient->setBounds(QRectF(0, 0, 100, 100));
    gradient->setColors({ Qt::red, Qt::blue });
    root.addSublayer(gradient);
    canvas.draw(root); // default: from the bottom (y 0) upwards
    // The sampled pixel's centre is at y 1.5, about 1.5% of the way to blue, hence the wider
    // tolerance.
    EXPECT_TRUE(near(canvas.at(50, 1), Qt::red, 20));
    EXPECT_TRUE(near(canvas.at(50, 98), Qt::blue, 20));
}

TEST_F(LayerRender, ShadowFallsAtItsOffsetOutsideTheLayer)
{
    auto* card = new Layer;
    card->setAnchorPoint(QPointF(0, 0));
    card->setFrame(QRectF(30, 30, 40, 40));
    card->setBackgroundColor(Qt::green);
    card->setShadowColor(Qt::blue);
    card->setShadowOpacity(1);
    card->setShadowRadius(2);
    // Moves the shadow right and down, to x 40 to 80 and y 20 to 60, while the card keeps 30 to 70
    // on both axes.
    card->setShadowOffset(QPointF(10, -10));
    root.addSublayer(card);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(50, 50), Qt::green));
    // Right of the card but 4 inside the shadow's edge. The blur softens that edge, so the checks
    // use loose limits; low red is what tells the shadow from the white ground.
    const QColor shadow = canvas.at(76, 40);
    EXPECT_GT(shadow.blue(), 200);
    EXPECT_LT(shadow.red(), 120);
    EXPECT_TRUE(near(canvas.at(35, 76), Qt::white));
    EXPECT_TRUE(near(canvas.at(90, 90), Qt::white));
}

TEST_F(LayerRender, MasksToBoundsClipsSublayersToTheRoundedBounds)
{
    auto* box = new Layer;
    box->setAnchorPoint(QPointF(0, 0));
    box->setFrame(QRectF(20, 20, 40, 40));
    box->setCornerRadius(10);
    auto* big = new Layer;
    big->setAnchorPoint(QPointF(0, 0));
    // In the box's coordinates, so with the box at (20, 20) it covers the canvas from 0 to 100 and
    // reaches past the box on all sides.
    big->setFrame(QRectF(-20, -20, 100, 100));
    big->setBackgroundColor(Qt::red);
    box->addSublayer(big);
    root.addSublayer(box);

    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(10, 10), Qt::red));
    box->setMasksToBounds(true);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(10, 10), Qt::white));
    // The corner's arc is centred on (30, 30) with radius 10, and this pixel's centre is about 12
    // away.
    EXPECT_TRUE(near(canvas.at(21, 21), Qt::white)); // the rounded corner
    EXPECT_TRUE(near(canvas.at(40, 40), Qt::red));
}

TEST_F(LayerRender, OpacityHiddenAndFlippedGeometry)
{
    auto* parent = new Layer;
    parent->setAnchorPoint(QPointF(0, 0));
    parent->setBounds(QRectF(0, 0, 100, 100));
    auto* dot = new Layer;
    dot->setAnchorPoint(QPointF(0, 0));
    dot->setFrame(QRectF(0, 0, 10, 10));
    dot->setBackgroundColor(Qt::black);
    parent->addSublayer(dot);
    root.addSublayer(parent);

    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(5, 5), Qt::black)); // at the bottom, coordinates growing upwards
    // Flipping mirrors the sublayers within the parent's height of 100, which takes the dot from y
    // 0 to 10 up to y 90 to 100.
    parent->setGeometryFlipped(true);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(5, 94), Qt::black)); // now at the top
    EXPECT_TRUE(near(canvas.at(5, 5), Qt::white));

    dot->setOpacity(0.5);
    canvas.draw(root);
    // Half black over white gives 127.5 in each channel; the tight tolerance pins the blend.
    EXPECT_TRUE(near(canvas.at(5, 94), QColor(128, 128, 128), 3));
    dot->setHidden(true);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(5, 94), Qt::white));
}

TEST_F(LayerRender, TextLayerDrawsUprightFromTheTop)
{
    auto* text = new TextLayer;
    text->setAnchorPoint(QPointF(0, 0));
    text->setFrame(QRectF(0, 0, 100, 100));
    // Full block characters are solid ink, so the count below depends little on the shapes of a
    // font's letters.
    text->setString(QStringLiteral("\u2588\u2588\u2588"));
    QFont font;
    font.setPixelSize(30);
    text->setFont(font);
    text->setForegroundColor(Qt::black);
    root.addSublayer(text);
    canvas.draw(root);
    // Ink in the upper half (y-up coordinates above 50), none near the bottom.
    int top = 0, bottom = 0;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 50; ++y) {
            // Each comparison adds 0 or 1, so the sums count dark pixels in the two halves of the
            // canvas.
            bottom += canvas.at(x, y).red() < 128;
            top += canvas.at(x, y + 50).red() < 128;
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_EQ(bottom, 0);
}

} // namespace
