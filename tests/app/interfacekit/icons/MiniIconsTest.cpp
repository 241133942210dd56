/*
 * Checks the small icon shapes and the two layers that draw them. One table gives, per icon id,
 * the rectangle its shape may occupy and a point its fill covers. The first test holds the bare
 * paths against that table; the second draws the same icons in a real view, plain and mirrored, on
 * a light and a dark window, and samples the grabbed pixels. The remaining tests read a layer's
 * path and colours directly. Where a test picks an icon on a layer, it sets the mirror flag or
 * frame first and the icon id last.
 */
#include "app/interfacekit/icons/QXCALayerMiniIcons.h"
#include "app/interfacekit/icons/QXCALayerMiniIconsComplications.h"
#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"

#include <QImage>

namespace {

// Each icon's extent in design units and one design point its fill covers.
struct IconCase {
    int id;
    // Limits the shape must stay within, not its exact bounds: the path test asks for containment,
    // not equality.
    QRectF extent;
    // Has to lie clear of the outline, because the drawing test samples a single pixel there and
    // an antialiased edge would give a blend.
    QPointF inside;
};

// Takes both x limits first and then both y limits, unlike QRectF's own x, y, width, height:
// extent(2.0, 22.2, 0.7, 23.5) starts at (2, 0.7) and is 20.2 wide and 22.8 high.
QRectF extent(double x0, double x1, double y0, double y1)
{
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Ids run from 0 to 22 without a gap, so an added icon also means changing the tests that use 23
// as an id without icon. Shapes may leave the 24-unit box: row 11 reaches x = 26 and row 10
// reaches y = 25.
const IconCase icons[] = {
    { 0, extent(2.0, 22.2, 0.7, 23.5), { 12.1, 17.5 } },
    { 1, extent(0.5, 23.5, 0.3, 23.5), { 9, 10 } },
    { 2, extent(0.9, 23.3, 0.8, 23.2), { 10, 10 } },
    { 3, extent(0.4, 23.8, 1.4, 23.1), { 6, 5 } },
    { 4, extent(1, 23, 1, 23), { 12, 20 } },
    { 5, extent(3.5, 19.5, 0.3, 22.7), { 5.8, 8 } },
    { 6, extent(0.5, 23.5, 0.5, 18.3), { 12, 1.5 } },
    { 7, extent(0.5, 23.5, 0.5, 18.3), { 12, 1.5 } },
    { 8, extent(0.5, 23.5, 0.5, 23.5), { 12, 12 } },
    { 9, extent(0.5, 23.6, 0.5, 23.0), { 3, 5 } },
    { 10, extent(5.0, 22.7, 2.6, 25.0), { 12, 3.5 } },
    { 11, extent(6.3, 26.0, 4.5, 18.5), { 18, 11.5 } },
    { 12, extent(3, 21, 10, 14), { 12, 12 } },
    { 13, extent(0, 24, 0.25, 23.75), { 12, 1.2 } },
    { 14, extent(1.9, 14.3, 0.9, 22.9), { 8.1, 7.075 } },
    { 15, extent(9.9, 22.3, 0.9, 22.9), { 16.1, 7.075 } },
    { 16, extent(7.5, 18.5, 1, 23), { 10, 12 } },
    { 17, extent(5.9, 18.3, 0.9, 22.9), { 12.1, 7.075 } },
    { 18, extent(0, 24, 0, 24), { 12, 12 } },
    { 19, extent(8.5, 14.7, 6, 18), { 11.3, 8 } },
    { 20, extent(7, 18, 7.1, 16), { 12, 11 } },
    { 21, extent(4, 20, 6.6, 17), { 12, 14.8 } },
    { 22, extent(5, 19, 6.2, 19), { 12, 11 } },
};

TEST(MiniIconsPaths, EveryIconIsNonEmptyAndInsideItsExtent)
{
    for (const IconCase& icon : icons) {
        SCOPED_TRACE(icon.id);
        const std::optional<QXBezierPath> path = QXMiniIconsPaths::bezierPathFor(icon.id);
        // ASSERT ends the test here, since the lines below dereference the optional.
        ASSERT_TRUE(path.has_value());
        EXPECT_FALSE(path->isEmpty());
        const QRectF bounds = path->bounds();
        // A path can hold elements and still have no area, such as a single straight line, so the
        // area is checked besides isEmpty().
        EXPECT_GT(bounds.width() * bounds.height(), 0);
        const QRectF allowed = icon.extent.adjusted(-0.02, -0.02, 0.02, 0.02);
        EXPECT_TRUE(allowed.contains(bounds))
            << bounds.x() << "," << bounds.y() << " " << bounds.right() << "," << bounds.bottom();
        EXPECT_TRUE(path->painterPath().contains(icon.inside));
    }
    // 23 and -1 are the nearest ids on either side of the table.
    EXPECT_FALSE(QXMiniIconsPaths::bezierPathFor(23));
    EXPECT_FALSE(QXMiniIconsPaths::bezierPathFor(-1));
    // The chevrons are one shape at three places.
    EXPECT_EQ(QXMiniIconsPaths::bezierPathForArrowBackiOS().bounds(),
        QXMiniIconsPaths::bezierPathForArrow().bounds().translated(8, 0));
    // Holes stay open under the non-zero rule, except the bin's slots.
    EXPECT_FALSE(QXMiniIconsPaths::bezierPathForCalendar()
                     .CGPath()
                     ->toPainterPath(Qt::WindingFill)
                     .contains(QPointF(4.5, 4.5)));
    // A hole is open under the non-zero rule when its contour runs against the outline, so that
    // the windings cancel: 1 - 1 = 0.
    EXPECT_FALSE(QXMiniIconsPaths::bezierPathForGear()
                     .CGPath()
                     ->toPainterPath(Qt::WindingFill)
                     .contains(QPointF(14, 11.5)));
    EXPECT_TRUE(QXMiniIconsPaths::bezierPathForTrash()
                    .CGPath()
                    ->toPainterPath(Qt::WindingFill)
                    .contains(QPointF(8, 8)));
    // The same point is filled under one rule and open under the other. An outline and a slot
    // running the same way round count 2, which is non-zero and yet even.
    EXPECT_FALSE(QXMiniIconsPaths::bezierPathForTrash()
                     .CGPath()
                     ->toPainterPath(Qt::OddEvenFill)
                     .contains(QPointF(8, 8)));
}

// A 48 x 48 host view on a mid-grey background holding one icon layer.
struct Host {
    platform::View view;
    Host()
    {
        // Set before show(), so that the view counts as shown without a window appearing on the
        // screen.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.setFrame(QRectF(0, 0, 48, 48));
        view.setWantsLayer(true);
        view.layer()->setBackgroundColor(QColor(128, 128, 128));
        view.show();
    }
    // Grey level at a design point of the icon (design units x 2, y upwards).
    int greyAt(const QImage& image, QPointF design) const
    {
        // Image rows count downwards while design y counts upwards, hence the subtraction from 48.
        // The point (12.1, 17.5) becomes column 24 and row 48 - 35 = 13.
        return qGray(image.pixel(int(design.x() * 2), int(48 - design.y() * 2)));
    }
};

TEST_F(InterfaceKitFixture, IconLayersFillInTheWindowColourAndMirror)
{
    for (qint64 windowColor : { qint64(1), qint64(0) }) {
        setSettings(windowColor);
        const bool dark = windowColor == 0;
        for (const IconCase& icon : icons) {
            SCOPED_TRACE(testing::Message() << "icon " << icon.id << (dark ? " dark" : " light"));
            for (bool mirrored : { false, true }) {
                // A new host for each combination, so no path or colour carries over from the one
                // before.
                Host host;
                auto* layer = new QXCALayerMiniIcons;
                host.view.layer()->addSublayer(layer);
                layer->setIsHorizontalFlipped(mirrored);
                layer->setIconFrame(QRectF(0, 0, 48, 48));
                layer->setIconPath(icon.id);
                const QImage image = host.view.grab().toImage();
                // Mirroring maps x to 24 - x and leaves y alone, so 12.1 is looked up at 11.9.
                const QPointF point = mirrored ? QPointF(24 - icon.inside.x(), icon.inside.y()) : icon.inside;
                // Over the background of 128, white at 0.9 gives about 0.9 x 255 + 0.1 x 128 = 242
                // and black about 13. Bare background fails both limits, so an icon that is absent
                // at the point is noticed.
                const int grey = host.greyAt(image, point);
                // Secondary label colour: black (light window) or white (dark window) at 0.9 over grey.
                if (dark)
                    EXPECT_GT(grey, 215) << "mirrored " << mirrored;
                else
                    EXPECT_LT(grey, 40) << "mirrored " << mirrored;
            }
        }
    }
    setSettings(0);
}

TEST_F(InterfaceKitFixture, MirroredArrowPointsLeftInTheRightPart)
{
    QXCALayerMiniIcons layer;
    // A frame of 24 x 24 makes the scale 1, so the layer's path can be compared in design units.
    layer.setFrame(QRectF(0, 0, 24, 24));
    layer.setIsHorizontalFlipped(true);
    layer.setIconPath(14);
    const QRectF bounds = layer.path().boundingRect();
    // Row 14 spans x from 1.9 to 14.3; mirrored that is 24 - 14.3 = 9.7 to 24 - 1.9 = 22.1.
    EXPECT_NEAR(bounds.left(), 9.7, 0.05);
    EXPECT_NEAR(bounds.right(), 22.1, 0.05);
    // The tip is now on the left.
    EXPECT_TRUE(layer.path().contains(QPointF(10.5, 11.9)));
    // This is where the tip lies without mirroring: 24 - 13.5 = 10.5, the point just tested.
    EXPECT_FALSE(layer.path().contains(QPointF(13.5, 11.9)));

    // An id without icon keeps the path shown; a fresh layer given one draws nothing.
    layer.setIsHorizontalFlipped(false);
    layer.setIconPath(3);
    const QPainterPath house = layer.path();
    layer.setIconPath(23);
    EXPECT_EQ(layer.path(), house);
    layer.setIconPath(-1);
    EXPECT_EQ(layer.path(), house);
    QXCALayerMiniIcons fresh;
    fresh.setFrame(QRectF(0, 0, 24, 24));
    fresh.setIconPath(23);
    EXPECT_TRUE(fresh.path().isEmpty());

    // Dots of the more icon scale with the layer.
    QXCALayerMiniIcons more;
    // Half of the 24-unit box, so the limits 3 and 21 of row 12 become 1.5 and 10.5, and its lower
    // y limit 10 becomes 5.
    more.setIconFrame(QRectF(0, 0, 12, 12));
    more.setIconPath(12);
    EXPECT_NEAR(more.path().boundingRect().left(), 1.5, 0.01);
    EXPECT_NEAR(more.path().boundingRect().right(), 10.5, 0.01);
    EXPECT_NEAR(more.path().boundingRect().top(), 5, 0.01);
}

TEST_F(InterfaceKitFixture, ComplicationIconsAreFaintUntilHighlighted)
{
    setSettings(1); // white window
    QXCALayerMiniIconsComplications layer;
    // Compares red, green and blue alone, because the alphas differ: blackColor carries 0.92 and
    // the faint icon 0.4.
    EXPECT_EQ(layer.pathColor().rgb() & 0xffffff, QXColor::blackColor().rgb() & 0xffffff);
    EXPECT_NEAR(layer.pathColor().alphaF(), 0.4, 0.01);
    layer.setIsIconHighlighted(true);
    EXPECT_NEAR(layer.pathColor().alphaF(), 0.9, 0.01);
    setSettings(0); // the binding follows the window colour
    EXPECT_EQ(layer.windowColor(), 0);
    EXPECT_EQ(layer.pathColor().red(), 255);
    EXPECT_NEAR(layer.pathColor().alphaF(), 0.9, 0.01);
    // Read through fillColor this time, which shows that the change of alpha reaches the colour
    // the layer fills with.
    layer.setIsIconHighlighted(false);
    EXPECT_NEAR(layer.fillColor().alphaF(), 0.4, 0.01);
}

} // namespace
