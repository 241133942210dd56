/*
 * Checks the base views: which notices make them redraw, how they follow the window colour, how
 * edge constraints are made and removed, and a few pure calculations. Notices travel through the
 * one default centre of the process, so views register when built and must stop listening when
 * removed from their superview. Constraints gather on the superview and take effect on a layout
 * pass. The window colour reaches the layers through the fixture's settings without a call on the
 * views.
 */
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/core/NotificationCenter.h"
#include "app/interfacekit/layers/QXLayer.h"
#include "app/interfacekit/layers/QXShapeLayer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/shellservices/QXTouchbarController.h"
#include "app/interfacekit/shellservices/QXWindow.h"
#include "app/interfacekit/shellservices/QXWindowOffScreen.h"
#include "app/interfacekit/views/QXFakeTitleBar.h"
#include "app/interfacekit/views/QXInnerContainerForPaddingView.h"
#include "app/interfacekit/views/QXView.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/interfacekit/views/QXViewLightPlus.h"

#include <memory>

namespace {

using platform::LayoutAttribute;
using platform::NotificationCenter;

// Counts redraw requests in place of the base class's refreshLayer, which is not called. The
// inherited constructors let tests create it with a parent, with a frame or with neither.
struct CountingView : QXViewLight {
    using QXViewLight::QXViewLight;
    int refreshes = 0;
    void refreshLayer() override { ++refreshes; }
};

// Sends a notice without a sender. The tests read the counters right afterwards, so they rely on
// delivery before post returns.
void post(const char* name)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

const char* const refreshNotices[] = { "QXUINeedRefreshDueToScreenDidUpdate", "QXUINeedRefresh",
    "QXUINeedRefreshDueToDynamicFont", "QXUINeedRefreshDueToColor", "ZVAccessibilityVisionChanged" };

TEST(RefreshNotices, EachNoticeRedrawsOnceAndRemovalStopsThem)
{
    QXViewLight root;
    auto* view = new CountingView(&root);
    for (const char* notice : refreshNotices) {
        // Taken anew for each notice, so refreshes during construction or from earlier notices do
        // not count.
        const int before = view->refreshes;
        post(notice);
        EXPECT_EQ(view->refreshes, before + 1) << notice;
    }
    view->removeFromSuperview();
    // Once removed, the view has no superview to free it, so the test takes ownership.
    std::unique_ptr<CountingView> owned(view);
    const int before = view->refreshes;
    post("QXUINeedRefresh");
    EXPECT_EQ(view->refreshes, before);
}

// Removal ends the registration, so adding the view again has to renew it. Two notices must give
// exactly two refreshes; a double registration would give four.
TEST(RefreshNotices, AViewAddedAgainFollowsTheNoticesAgain)
{
    QXViewLight root;
    auto* view = new CountingView(&root);
    view->removeFromSuperview();
    root.addSubview(view);
    const int before = view->refreshes;
    post("QXUINeedRefreshDueToDynamicFont");
    post("QXUINeedRefreshDueToColor");
    EXPECT_EQ(view->refreshes, before + 2);
}

TEST(RefreshNotices, SetUpRunsOnceWhateverTheConstructor)
{
    // Other observers may already exist, so the count is compared with this starting value.
    const int before = NotificationCenter::defaultCenter().observerCount();
    CountingView plain;
    CountingView framed(QRectF(0, 0, 10, 10));
    // Two views with five notices each make 10. A constructor that ran the set-up twice would add
    // more.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), before + 10);
    EXPECT_EQ(framed.frame().size(), QSizeF(10, 10));
    post("QXUINeedRefresh");
    EXPECT_EQ(plain.refreshes, 1);
}

// A missing view yields a null constraint from each helper, and the checks at the end make sure
// that nothing was attached to either view on the way.
TEST(EdgeConstraints, MissingViewsCreateNothing)
{
    QXViewLight superview;
    auto* subview = new QXViewLight(&superview);
    EXPECT_EQ(
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Top, nullptr, subview), nullptr);
    EXPECT_EQ(
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Top, &superview, nullptr), nullptr);
    EXPECT_EQ(
        QXViewLight::edgeConstraintSuperviewSubviewWithConstant(LayoutAttribute::Top, &superview, nullptr, 4),
        nullptr);
    EXPECT_EQ(QXViewLight::edgeConstraintViewWithConstant(LayoutAttribute::Width, nullptr, 4), nullptr);
    EXPECT_TRUE(superview.constraints().isEmpty());
    EXPECT_TRUE(subview->constraints().isEmpty());
}

TEST(EdgeConstraints, EdgeToEdgeMakesFourActiveConstraintsThatFillTheSuperview)
{
    QXViewLight superview;
    // The superview needs a size of its own, since the subview gets its frame from it.
    superview.setLayoutGeometry(QRectF(0, 0, 120, 80));
    auto* subview = new QXViewLight(&superview);
    QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(&superview, subview);
    const auto constraints = superview.constraints();
    // Stops here on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ(constraints.size(), 4);
    // The order of creation is checked too, so code that picks a constraint by position can rely
    // on it.
    const LayoutAttribute order[] = { LayoutAttribute::Leading, LayoutAttribute::Trailing,
        LayoutAttribute::Top, LayoutAttribute::Bottom };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(constraints[i]->isActive());
        EXPECT_EQ(constraints[i]->firstAttribute(), order[i]);
        EXPECT_EQ(constraints[i]->firstItem(), subview);
    }
    superview.qxLayoutSubTreeIfNeeded();
    EXPECT_EQ(subview->frame(), QRectF(0, 0, 120, 80));

    // This helper hands the constraint back inactive; switching it on is left to the caller.
    auto* inactive = QXViewLight::edgeConstraintSuperviewSubviewWithConstantAndMultiplier(
        LayoutAttribute::Width, &superview, subview, 5, 0.5);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(inactive->isActive());
    EXPECT_EQ(inactive->multiplier(), 0.5);
    EXPECT_EQ(inactive->constant(), 5);

    // Taking the view out must also clear the constraints that tie it to the superview.
    QXViewLight::removeView(subview);
    std::unique_ptr<QXViewLight> owned(subview);
    EXPECT_TRUE(superview.constraints().isEmpty());
    EXPECT_EQ(subview->superview(), nullptr);
}

TEST(LayerContentScale, ComesFromTheFirstWindowOfTheNamedKinds)
{
    {
        // Lives in an inner scope, so it is gone before the next window is shown.
        platform::Window other;
        other.show();
        EXPECT_EQ(QXViewLight::layerContentScale(), 2.0f); // only other windows: the default
    }
    QXWindow main;
    main.show();
    EXPECT_EQ(QXViewLight::layerContentScale(), 1.0f); // the offscreen screen is 1x
    // Created while the window is up, so the layer takes its scale of 1 and not the default of 2.
    QXLayer layer;
    EXPECT_EQ(layer.contentsScale(), 1.0);
    EXPECT_EQ(layer.anchorPoint(), QPointF(0, 0));
    QXShapeLayer shape;
    EXPECT_EQ(shape.anchorPoint(), QPointF(0.5, 0.5));
    EXPECT_EQ(shape.actions().keys().size(), 9);
    EXPECT_TRUE(shape.actions().value(QStringLiteral("position")).isNull());
}

TEST(LayerContentScale, OffScreenWindowsCountToo)
{
    QXWindowOffScreen panel;
    panel.show();
    // The default is 2, so a result of 1 shows that the panel was found.
    EXPECT_EQ(QXViewLight::layerContentScale(), 1.0f);
}

using WindowColourViews = InterfaceKitFixture;

TEST_F(WindowColourViews, FollowTheSettingAndRecolourTheirLayers)
{
    // Set before the views are built, so the first checks see the colour picked up during
    // construction.
    setSettings(1);
    QXView view;
    QXViewLightPlus plus;
    QXInnerContainerForPaddingView padding;
    EXPECT_EQ(view.windowColor(), 1);
    EXPECT_EQ(view.layer()->backgroundColor(), QXColor::backgroundColor(1));
    EXPECT_FALSE(plus.layer()->masksToBounds());
    EXPECT_EQ(plus.layer()->backgroundColor().alpha(), 0);
    EXPECT_EQ(padding.layer()->cornerRadius(), 4.0);

    // From here on the views already exist and have to follow the change by themselves.
    setSettings(2);
    EXPECT_EQ(view.windowColor(), 2);
    EXPECT_EQ(plus.windowColor(), 2);
    EXPECT_EQ(view.layer()->backgroundColor(), QXColor::backgroundColor(2));
    EXPECT_EQ(padding.layer()->backgroundColor(), QXColor::darkerBackgroundOverlayForColor(2));

    setSettings(3, 1); // transparent variant
    // The colour number is still reported in the transparent variant; only the painted background
    // disappears.
    EXPECT_EQ(view.windowColor(), 3);
    EXPECT_EQ(view.layer()->backgroundColor().alpha(), 0);

    appearance()->setWindowColor(9); // outside the table: no background
    EXPECT_FALSE(view.layer()->backgroundColor().isValid());
}

// The new origin is the mouse position less the grab offset, with y held at the screen height less
// 50. For the second case (500, 890) - (20, 10) = (480, 880), and 880 is cut to 850. Downwards and
// sideways there is no limit.
TEST(FakeTitleBar, DraggingUpStopsAtTheScreenTopSidewaysIsFree)
{
    const QRectF screen(0, 0, 1440, 900);
    struct Case {
        QPointF mouse;
        QPointF expected;
    } cases[] = {
        { { 500, 400 }, { 480, 390 } },
        { { 500, 890 }, { 480, 850 } }, // would put the bar above the top: held at 900 - 50
        { { -300, 2000 }, { -320, 850 } }, // sideways past the edge is fine
        { { 500, -200 }, { 480, -210 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXFakeTitleBar::draggedWindowOrigin(c.mouse, QPointF(20, 10), screen, 50), c.expected);
}

TEST(ViewHelpers, SmallAnswers)
{
    QXViewLight view;
    view.setLayoutGeometry(QRectF(0, 0, 100, 60));
    // Mirrors y within the height of 60: 60 - 10 - 30 = 20. Position and width along x stay the
    // same.
    EXPECT_EQ(QXViewLight::flipFrameCoordinatesInView(QRectF(5, 10, 20, 30), &view), QRectF(5, 20, 20, 30));
    // The same rule with a rectangle as reference: 50 - 0 - 10 = 40.
    EXPECT_EQ(QXViewLight::flipFrameCoordinatesInRect(QRectF(0, 0, 10, 10), QRectF(0, 0, 50, 50)),
        QRectF(0, 40, 10, 10));
    EXPECT_EQ(QXViewLight::addCommaToString(QStringLiteral("Paris")), QStringLiteral(", Paris"));
    EXPECT_EQ(view.makeTouchBar(), nullptr);
    EXPECT_EQ(view.accessibilityLabel(), QString());
    // The view was never put in a window, and the answer must then be false.
    EXPECT_FALSE(view.isWindowFullScreen());
}

} // namespace
