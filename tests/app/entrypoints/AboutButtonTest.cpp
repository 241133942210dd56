/*
 * Checks a round button built from two layers, a circle and a mark chosen by the button's tag. The
 * first test reads the layers' icon and colour and the dimming while pressed; the second counts
 * painted pixels. Where a tag is given it is set before initControl, and a change of highlight is
 * read from alphaValue only after layout has run.
 */
#include "app/entrypoints/QXAboutButton.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutButtonTest, MarkFollowsTheTagAndPressingDims)
{
    const struct {
        qint64 tag;
        // An icon of -1 stands for no mark: 204 lies just past the last tag that has one, and 0 is
        // the other tag tried without one. The circle keeps icon 18 in those cases too.
        qint32 icon;
    } cases[] = { { 200, 19 }, { 201, 20 }, { 202, 21 }, { 203, 22 }, { 204, -1 }, { 0, -1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        QXAboutButton button;
        button.setTag(c.tag);
        button.resize(32, 32);
        button.initControl();
        ASSERT_NE(button.circleLayer(), nullptr);
        EXPECT_EQ(button.circleLayer()->iconPath(), 18);
        EXPECT_EQ(button.circleLayer()->pathColor(), QXAboutButton::restColor());
        EXPECT_EQ(button.socialLayer()->iconPath(), c.icon);
        EXPECT_EQ(button.socialLayer()->pathColor(), QColor(Qt::white));
        EXPECT_TRUE(button.accessibilityLabel().isEmpty());
    }
    QXAboutButton button;
    button.initControl();
    button.setHighlighted(true);
    button.layout();
    EXPECT_DOUBLE_EQ(button.alphaValue(), 0.7);
    button.setHighlighted(false);
    button.layout();
    EXPECT_DOUBLE_EQ(button.alphaValue(), 1.0);
}

} // namespace

namespace {

// The circle and its mark are drawn at the button's size, whatever size the button had when it
// was set up: the marks are scaled from their design square to the bounds at every layout.
TEST(AboutButtonTest, DrawsItsCircleAndWhiteMarkAtItsSize)
{
    for (const bool resizedAfterSetUp : { false, true }) {
        SCOPED_TRACE(resizedAfterSetUp);
        QXAboutButton button;
        button.setTag(202);
        if (!resizedAfterSetUp)
            button.resize(32, 32);
        button.setTitle(QString());
        button.initControl();
        if (resizedAfterSetUp)
            button.resize(32, 32);
        const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int circle = 0;
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Each channel may differ by at most 5 from (86, 97, 115), so softened edge
                // pixels, blends of two colours, mostly fall outside both counts.
                if (std::abs(c.red() - 86) < 6 && std::abs(c.green() - 97) < 6 && std::abs(c.blue() - 115) < 6)
                    ++circle;
                if (c.red() > 245 && c.green() > 245 && c.blue() > 245)
                    ++white;
            }
        // A full circle 32 pixels across covers about 804 pixels, so 300 leaves room for the mark
        // and the edges yet fails if the circle was laid out for another, much smaller size.
        EXPECT_GT(circle, 300);
        EXPECT_GT(white, 10);
    }
}

} // namespace
