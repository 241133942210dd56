#include "app/entrypoints/QXAboutButton.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutButtonTest, MarkFollowsTheTagAndPressingDims)
{
    const struct {
        qint64 tag;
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
