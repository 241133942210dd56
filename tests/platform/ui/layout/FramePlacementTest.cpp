/*
 * Checks how views placed by an explicit frame and views placed by constraints work together in
 * one tree. A shared scene of a root, a container and two children is filled by frames and by
 * constraints, then laid out, and the resulting frames are compared with figures worked out by
 * hand. The table-driven cases cover a single pass, while the tests after them change a frame, a
 * constant, the scroll position or a label's content and solve again. New values are read back
 * after `layoutSubtreeIfNeeded()`, since that call is what runs the pass.
 */
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using A = LayoutAttribute;
using R = LayoutRelation;

namespace {

// Activates `first.a1 == second.a2 + c`. An offset inward from a trailing or bottom edge is
// therefore negative. The constraint is returned so that a caller can still change its priority.
LayoutConstraint* pin(View* first, A a1, View* second, A a2, double c = 0)
{
    auto* constraint = LayoutConstraint::create(first, a1, R::Equal, second, a2, 1, c);
    constraint->setActive(true);
    return constraint;
}

// With no second view the constant alone is the value, which is how a plain width or height is
// set. Callers keep the result when they need to change the constant or deactivate it later.
LayoutConstraint* fix(View* view, A attribute, double c)
{
    auto* constraint = LayoutConstraint::create(view, attribute, R::Equal, nullptr, A::NotAnAttribute, 1, c);
    constraint->setActive(true);
    return constraint;
}

// A 400 x 300 root holding a container, which holds `inner` and `other`. Each case places some of
// them by frame and some by constraints, then checks every frame (widget terms, y downwards).
struct Scene {
    // The order of these members matters: they are initialised as declared, and `container` takes
    // the address of `root` while `inner` and `other` take the value of `container`.
    View root;
    View* container = new View(&root);
    View* inner = new View(container);
    View* other = new View(container);
    Scene() { root.setLayoutGeometry(QRectF(0, 0, 400, 300)); }
};

struct MixCase {
    const char* name;
    std::function<void(Scene&)> build;
    // Each expected frame is in the coordinates of the view's own parent, so `inner` and `other`
    // are relative to the container and not to the root.
    QRectF container, inner, other;
};

class FrameAndConstraintMix : public ::testing::TestWithParam<MixCase> { };

TEST_P(FrameAndConstraintMix, EachViewKeepsItsFrameOrTakesItsSolution)
{
    const MixCase& c = GetParam();
    Scene scene;
    // The case's frames and constraints must be in place before the pass, because a single pass
    // has to settle them together.
    c.build(scene);
    scene.root.layoutSubtreeIfNeeded();
    EXPECT_EQ(scene.container->layoutGeometry(), c.container);
    EXPECT_EQ(scene.inner->layoutGeometry(), c.inner);
    EXPECT_EQ(scene.other->layoutGeometry(), c.other);
}

const MixCase mixCases[] = {
    { "frame-placed container with a constrained child",
        [](Scene& s) {
            s.container->setLayoutGeometry(QRectF(20, 30, 200, 100));
            s.other->setLayoutGeometry(QRectF(1, 2, 3, 4));
            // Insets of 10 at both sides leave 200 - 20 = 180 for the width, and insets of 5 leave
            // 100 - 10 = 90 for the height. The container's own offset of (20, 30) does not enter
            // into the child's frame.
            pin(s.inner, A::Leading, s.container, A::Leading, 10);
            pin(s.inner, A::Trailing, s.container, A::Trailing, -10);
            pin(s.inner, A::Top, s.container, A::Top, 5);
            pin(s.inner, A::Bottom, s.container, A::Bottom, -5);
        },
        QRectF(20, 30, 200, 100), QRectF(10, 5, 180, 90), QRectF(1, 2, 3, 4) },
    { "constrained container with a frame-placed child that a sibling follows",
        [](Scene& s) {
            pin(s.container, A::Leading, &s.root, A::Leading, 40);
            pin(s.container, A::Top, &s.root, A::Top, 50);
            fix(s.container, A::Width, 300);
            fix(s.container, A::Height, 200);
            s.inner->setLayoutGeometry(QRectF(15, 25, 60, 20));
            // The follower is solved from the sibling's fixed frame: leading 15 + 60 + 5 = 80, top
            // 25 + 20 + 1 = 46, width 60 and height 20 + 10 = 30.
            pin(s.other, A::Leading, s.inner, A::Trailing, 5);
            pin(s.other, A::Top, s.inner, A::Bottom, 1);
            pin(s.other, A::Width, s.inner, A::Width);
            pin(s.other, A::Height, s.inner, A::Height, 10);
        },
        QRectF(40, 50, 300, 200), QRectF(15, 25, 60, 20), QRectF(80, 46, 60, 30) },
    { "constrained container sized around a frame-placed child",
        [](Scene& s) {
            pin(s.container, A::Leading, &s.root, A::Leading, 10);
            pin(s.container, A::Top, &s.root, A::Top, 10);
            s.inner->setLayoutGeometry(QRectF(0, 0, 120, 70));
            // Here the size flows from child to parent: 120 + 8 = 128 wide and 70 + 8 = 78 high.
            pin(s.container, A::Width, s.inner, A::Width, 8);
            pin(s.container, A::Height, s.inner, A::Height, 8);
            s.other->setLayoutGeometry(QRectF(2, 3, 4, 5));
        },
        QRectF(10, 10, 128, 78), QRectF(0, 0, 120, 70), QRectF(2, 3, 4, 5) },
    { "explicitly frame-placed view that is also a first item keeps its frame",
        [](Scene& s) {
            s.container->setTranslatesAutoresizingMaskIntoConstraints(true);
            s.container->setLayoutGeometry(QRectF(5, 6, 100, 50));
            // This asks for a width of 30, that of `other`, at a priority below required. The
            // container's explicit frame outweighs it, so the width stays at 100.
            pin(s.container, A::Width, s.other, A::Width, 0)->setPriority(500);
            pin(s.inner, A::Leading, s.container, A::Leading, 1);
            pin(s.inner, A::Top, s.container, A::Top, 2);
            fix(s.inner, A::Width, 10);
            fix(s.inner, A::Height, 10);
            s.other->setLayoutGeometry(QRectF(0, 0, 30, 30));
        },
        QRectF(5, 6, 100, 50), QRectF(1, 2, 10, 10), QRectF(0, 0, 30, 30) },
};

INSTANTIATE_TEST_SUITE_P(Layout, FrameAndConstraintMix, ::testing::ValuesIn(mixCases));

TEST(FramePlacement, ConstrainedChildrenFollowFrameChangesAndScrolling)
{
    Scene scene;
    scene.container->setLayoutGeometry(QRectF(20, 30, 200, 100));
    pin(scene.inner, A::Leading, scene.container, A::Leading, 10);
    pin(scene.inner, A::Trailing, scene.container, A::Trailing, -10);
    pin(scene.inner, A::Top, scene.container, A::Top, 5);
    fix(scene.inner, A::Height, 10);
    scene.root.layoutSubtreeIfNeeded();
    ASSERT_EQ(scene.inner->layoutGeometry(), QRectF(10, 5, 180, 10));

    // The constraints are untouched, so a new width can reach the child only through the
    // container's frame: 300 - 20 = 280.
    scene.container->setLayoutGeometry(QRectF(0, 0, 300, 100));
    scene.root.layoutSubtreeIfNeeded();
    EXPECT_EQ(scene.inner->layoutGeometry(), QRectF(10, 5, 280, 10));
    EXPECT_EQ(scene.container->layoutGeometry(), QRectF(0, 0, 300, 100));

    // A frame-placed view becomes solver-placed when it gains a constraint of its own, and goes
    // back to its frame (the last one solved) when it loses it.
    auto* width = fix(scene.container, A::Width, 250);
    // The container's solved width of 250 now replaces the 300 of its frame, and the child follows
    // with 250 - 20 = 230.
    scene.root.layoutSubtreeIfNeeded();
    EXPECT_EQ(scene.container->layoutGeometry().width(), 250);
    EXPECT_EQ(scene.inner->layoutGeometry(), QRectF(10, 5, 230, 10));
    width->setActive(false);
    // The frame is set after the constraint is gone, so it is the frame that decides again, and
    // the child becomes 100 - 20 = 80 wide.
    scene.container->setLayoutGeometry(QRectF(0, 0, 100, 100));
    scene.root.layoutSubtreeIfNeeded();
    EXPECT_EQ(scene.container->layoutGeometry(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(scene.inner->layoutGeometry(), QRectF(10, 5, 80, 10));
}

// Scrolling moves a view's content, not its children's frames: a document pinned to a scrolled
// view keeps its frame when a later pass solves again, and shows shifted by the scroll.
TEST(FramePlacement, ChildrenOfAScrolledViewKeepTheirFramesAcrossPasses)
{
    Scene scene;
    scene.container->setLayoutGeometry(QRectF(20, 30, 200, 100));
    pin(scene.inner, A::Leading, scene.container, A::Leading);
    pin(scene.inner, A::Top, scene.container, A::Top);
    auto* width = fix(scene.inner, A::Width, 600);
    fix(scene.inner, A::Height, 100);
    scene.root.layoutSubtreeIfNeeded();
    ASSERT_EQ(scene.inner->layoutGeometry(), QRectF(0, 0, 600, 100));

    // `layoutGeometry()` must go on reporting x = 0 after this, while the widget's real
    // `geometry()` moves to x = -250.
    scene.container->setBoundsOrigin(QPointF(250, 0));
    // Changing a constant gives the next pass something to solve. Without it the test would not
    // show that a fresh solution leaves the scroll offset out of the frame.
    width->setConstant(650);
    scene.root.layoutSubtreeIfNeeded();
    EXPECT_EQ(scene.inner->layoutGeometry(), QRectF(0, 0, 650, 100));
    EXPECT_EQ(scene.inner->geometry().topLeft(), QPoint(-250, 0));
}

// A label whose size is given by its content.
class Sized : public View {
public:
    QSizeF size { 50, 20 };
    QSizeF intrinsicContentSize() const override { return size; }
};

TEST(IntrinsicSize, IsAConstantEditAndAnUnchangedSizeLeavesTheSolverAlone)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 400, 300));
    auto* label = new Sized;
    root.addSubview(label);
    pin(label, A::Leading, &root, A::Leading, 5);
    pin(label, A::Top, &root, A::Top, 5);
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layoutGeometry(), QRectF(5, 5, 50, 20));
    LayoutEngine* engine = root.layoutEngine();
    // Taken after the first pass, when the label's constraints have reached the solver, so an
    // equal count later shows that the new size did not add or remove any.
    const int count = engine->solver().constraintCount();

    label->size = QSizeF(80, 20);
    // `size` is a plain field, so assigning it tells nobody. This call is what makes the next pass
    // ask for the content size again.
    label->invalidateIntrinsicContentSize();
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layoutGeometry(), QRectF(5, 5, 80, 20));
    EXPECT_EQ(engine->solver().constraintCount(), count);

    // A frame-placed label keeps its frame whatever its content says.
    auto* placed = new Sized;
    root.addSubview(placed);
    // The frame is deliberately unlike the content size of 50 x 20, so the check can tell which of
    // the two was used.
    placed->setLayoutGeometry(QRectF(100, 100, 10, 10));
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(placed->layoutGeometry(), QRectF(100, 100, 10, 10));
}

} // namespace
