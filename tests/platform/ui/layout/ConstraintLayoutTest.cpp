/*
 * Checks layout through real view trees: the tests give a root a fixed geometry, activate
 * constraints between its views, run layoutSubtreeIfNeeded on the root and compare the geometry
 * that comes out. After an edit to a constant, a priority or an intrinsic size they run that call
 * again before reading geometry. Tree serves the table of one-view systems and some geometry
 * tests, while HorizontalList fixes one set of scrolling rules and varies only the document width.
 * The later tests build trees of their own to watch pass counts, hooks, layout calls and the
 * number of live constraints.
 */
#include "platform/ui/ConstraintSolver.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using A = LayoutAttribute;
using R = LayoutRelation;

namespace {

// A 400 x 300 root with one child `a`; constraints are made against the root as `super`.
struct Tree {
    // Must stay declared before `a`, whose initialiser passes the address of root as its parent.
    View root;
    View* a = new View(&root);
    Tree() { root.setLayoutGeometry(QRectF(0, 0, 400, 300)); }
    // Builds first.a1 (rel) m * second.a2 + c. The priority is set before activation, so the
    // constraint never takes part at a priority other than the one asked for; 1000 is required,
    // anything lower may be broken.
    LayoutConstraint* make(
        View* first, A a1, R rel, View* second, A a2, double m, double c, float priority = 1000)
    {
        auto* constraint = LayoutConstraint::create(first, a1, rel, second, a2, m, c);
        constraint->setPriority(priority);
        constraint->setActive(true);
        return constraint;
    }
    // A null second view with NotAnAttribute leaves only the constant, so the size does not depend
    // on the root. Both constraints are required and use up the width and height of the view; a
    // later required width can only agree or conflict.
    void fixSize(View* v, double w, double h)
    {
        make(v, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, w);
        make(v, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, h);
    }
    // Runs the pass before reading, since constraints made through make() are not laid out by it.
    QRectF solved(View* v)
    {
        root.layoutSubtreeIfNeeded();
        return v->layoutGeometry();
    }
};

struct SolverCase {
    const char* name;
    // Receives a new Tree for each case and only adds constraints; the test body does the solving
    // afterwards.
    std::function<void(Tree&)> build;
    QRectF expected; // of `a`, in the root's widget coordinates (y downwards)
};

class ConstraintSystems : public ::testing::TestWithParam<SolverCase> { };

TEST_P(ConstraintSystems, SolveToTheExpectedFrame)
{
    Tree tree;
    GetParam().build(tree);
    EXPECT_EQ(tree.solved(tree.a), GetParam().expected) << GetParam().name;
}

// Expected rectangles follow from the 400 x 300 root. Insertion order matters where required
// constraints contradict each other, so keep the order of the calls within a case.
const SolverCase solverCases[] = {
    { "required constant beats a 999 multiple",
        [](Tree& t) {
            t.make(t.a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 100);
            // Asks for 0.5 * 400 = 200, but 999 is still optional and gives way to the required
            // 100.
            t.make(t.a, A::Width, R::Equal, &t.root, A::Width, 0.5, 0, 999);
            t.make(t.a, A::Left, R::Equal, &t.root, A::Left, 1, 0);
            t.make(t.a, A::Top, R::Equal, &t.root, A::Top, 1, 0);
            t.make(t.a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10);
        },
        QRectF(0, 0, 100, 10) },
    { "999 multiple applies when nothing required competes",
        [](Tree& t) {
            // The same constant as in the case above, now at 500, so the 200 asked for at 999
            // wins.
            t.make(t.a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 100, 500);
            t.make(t.a, A::Width, R::Equal, &t.root, A::Width, 0.5, 0, 999);
            t.make(t.a, A::Left, R::Equal, &t.root, A::Left, 1, 0);
            t.make(t.a, A::Top, R::Equal, &t.root, A::Top, 1, 0);
            t.make(t.a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10);
        },
        QRectF(0, 0, 200, 10) },
    { "centre multiplier 0 puts the centre on the container's leading edge",
        [](Tree& t) {
            t.fixSize(t.a, 40, 20);
            // The target is 0 * 200 + 0 = 0, so a view 40 wide starts at -20; vertically, a height
            // of 20 gives -10.
            t.make(t.a, A::CenterX, R::Equal, &t.root, A::CenterX, 0, 0);
            t.make(t.a, A::CenterY, R::Equal, &t.root, A::CenterY, 0, 0);
        },
        QRectF(-20, -10, 40, 20) },
    { "centre multiplier 2 puts the centre on the far edge",
        [](Tree& t) {
            t.fixSize(t.a, 40, 20);
            // The target is 2 * 200 = 400 across and 2 * 150 = 300 down. Taking off half the size
            // gives 380 and 290, so part of the view lies outside the root.
            t.make(t.a, A::CenterX, R::Equal, &t.root, A::CenterX, 2, 0);
            t.make(t.a, A::CenterY, R::Equal, &t.root, A::CenterY, 2, 0);
        },
        QRectF(380, 290, 40, 20) },
    { "width multiplier 0 leaves the constant",
        [](Tree& t) {
            t.make(t.a, A::Width, R::Equal, &t.root, A::Width, 0, 30);
            t.make(t.a, A::Height, R::Equal, &t.root, A::Height, 0.5, 0);
            t.make(t.a, A::Leading, R::Equal, &t.root, A::Leading, 1, 10);
            // The negative constant lifts the bottom edge to 300 - 5 = 295; with a height of 0.5 *
            // 300 = 150 the top lands at 145.
            t.make(t.a, A::Bottom, R::Equal, &t.root, A::Bottom, 1, -5);
        },
        QRectF(10, 145, 30, 150) },
    { "unsatisfiable optional constraint leaves the required ones intact",
        [](Tree& t) {
            t.make(t.a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 100);
            // The required width of 100 leaves this 150 short. It must stay broken rather than
            // stretch the view.
            t.make(t.a, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 1, 250, 750);
            t.make(t.a, A::Left, R::Equal, &t.root, A::Left, 1, 10);
            // Wants the right edge at 50 or less, yet left 10 plus width 100 puts it at 110. Even
            // at 999 it may not move a required edge.
            t.make(t.a, A::Right, R::LessThanOrEqual, &t.root, A::Left, 1, 50, 999);
            t.make(t.a, A::Top, R::Equal, &t.root, A::Top, 1, 0);
            t.make(t.a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10);
        },
        QRectF(10, 0, 100, 10) },
    { "a contradicting required constraint is dropped, the others hold",
        [](Tree& t) {
            t.fixSize(t.a, 100, 10);
            // Contradicts the width of 100 that fixSize added first. The later constraint is the
            // one dropped, so the result keeps 100 and not 200.
            t.make(t.a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 200);
            t.make(t.a, A::Left, R::Equal, &t.root, A::Left, 1, 0);
            t.make(t.a, A::Top, R::Equal, &t.root, A::Top, 1, 0);
        },
        QRectF(0, 0, 100, 10) },
    { "higher priority inequality wins over a lower one",
        [](Tree& t) {
            // No width is both at most 120 and at least 180. The cap at 751 is met first, then 120
            // is the width that misses the 750 floor by the least.
            t.make(t.a, A::Width, R::LessThanOrEqual, nullptr, A::NotAnAttribute, 1, 120, 751);
            t.make(t.a, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 1, 180, 750);
            t.make(t.a, A::Left, R::Equal, &t.root, A::Left, 1, 0);
            t.make(t.a, A::Top, R::Equal, &t.root, A::Top, 1, 0);
            t.make(t.a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10);
        },
        QRectF(0, 0, 120, 10) },
};

INSTANTIATE_TEST_SUITE_P(Layout, ConstraintSystems, ::testing::ValuesIn(solverCases));

// The horizontal list rules: a scroll view centred in its superview, never wider than it, as wide
// as it only at priority 240; the clip view pinned with its trailing edge at 750; the document at
// least as wide as the clip view.
struct HorizontalList {
    View root;
    View* scroll = new View(&root);
    View* clip = new View(scroll);
    View* document = new View(clip);
    LayoutConstraint* documentWidth = nullptr;

    explicit HorizontalList(double width)
    {
        root.setLayoutGeometry(QRectF(0, 0, 400, 100));
        // Takes priority before constant, the reverse of Tree::make, and fixes the multiplier at
        // 1.
        auto make = [](View* f, A a1, R r, View* s, A a2, float p = 1000, double c = 0) {
            auto* x = LayoutConstraint::create(f, a1, r, s, a2, 1, c);
            x->setPriority(p);
            x->setActive(true);
            return x;
        };
        make(scroll, A::CenterX, R::Equal, &root, A::CenterX);
        make(scroll, A::Top, R::Equal, &root, A::Top);
        make(scroll, A::Bottom, R::Equal, &root, A::Bottom);
        make(scroll, A::Width, R::LessThanOrEqual, &root, A::Width);
        // Pulls the list out to the full width, but so weakly that the 750 trailing pin below
        // outranks it when the document is narrow.
        make(scroll, A::Width, R::Equal, &root, A::Width, 240);
        make(clip, A::Top, R::Equal, scroll, A::Top);
        make(clip, A::Leading, R::Equal, scroll, A::Leading);
        make(clip, A::Bottom, R::Equal, scroll, A::Bottom);
        // Ties the clip width to the scroll width, because the leading edges are required to
        // match. Being optional, it could give way if the two widths had to differ.
        make(clip, A::Trailing, R::Equal, scroll, A::Trailing, 750);
        make(document, A::Top, R::Equal, clip, A::Top);
        make(document, A::Leading, R::Equal, clip, A::Leading);
        make(document, A::Bottom, R::Equal, clip, A::Bottom);
        // Required, so a narrow document caps the clip view; through the trailing pin at 750 that
        // cap also reaches the scroll view and beats its pull at 240.
        make(clip, A::Width, R::LessThanOrEqual, document, A::Width);
        // Kept in a member so that tests can edit the document width in place.
        documentWidth = make(document, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1000, width);
        root.layoutSubtreeIfNeeded();
    }
};

TEST(HorizontalListRules, NarrowDocumentMakesACentredListAsWideAsTheDocument)
{
    HorizontalList list(150);
    // The clip may not exceed 150 and the scroll view follows it; centring then gives x = (400 -
    // 150) / 2 = 125.
    EXPECT_EQ(list.scroll->layoutGeometry(), QRectF(125, 0, 150, 100));
    EXPECT_EQ(list.clip->layoutGeometry().width(), 150);
}

TEST(HorizontalListRules, WideDocumentTakesTheSuperviewWidthAndScrolls)
{
    HorizontalList list(900);
    // The clip's cap of 900 does not bind here, so the weak pull takes the scroll view to its own
    // limit of 400 while the document keeps 900.
    EXPECT_EQ(list.scroll->layoutGeometry(), QRectF(0, 0, 400, 100));
    EXPECT_EQ(list.clip->layoutGeometry().width(), 400);
    EXPECT_EQ(list.document->layoutGeometry().width(), 900);
}

TEST(HorizontalListRules, ConstantEditsMoveBetweenBothRegimesWithoutRebuilding)
{
    HorizontalList list(150);
    LayoutEngine* engine = list.root.layoutEngine();
    // Taken after the first pass, as the baseline that shows the edits below neither add nor
    // remove solver constraints.
    const int constraints = engine->solver().constraintCount();
    // Crosses the root's width of 400 in both directions, with 399 and 401 just either side of it,
    // and ends at the starting value. A width of 50, for instance, must give x = 175.
    for (double width : { 900.0, 50.0, 399.0, 401.0, 150.0 }) {
        list.documentWidth->setConstant(width);
        list.root.layoutSubtreeIfNeeded();
        const double expected = std::min(width, 400.0);
        EXPECT_EQ(list.scroll->layoutGeometry(), QRectF((400 - expected) / 2, 0, expected, 100)) << width;
    }
    EXPECT_EQ(engine->solver().constraintCount(), constraints);
}

TEST(ConstraintEdits, MatchASolveFromScratch)
{
    // Random edits of several constants in a chain must end where a fresh solve of the final values ends.
    auto build = [](View& root, QList<View*>& views, QList<LayoutConstraint*>& gaps) {
        root.setLayoutGeometry(QRectF(0, 0, 1000, 200));
        View* previous = nullptr;
        for (int i = 0; i < 6; ++i) {
            auto* v = new View(&root);
            views.append(v);
            // The first view hangs off the root's leading edge and each later one off the trailing
            // edge before it, so one gap edit shifts everything further along.
            auto* gap = LayoutConstraint::create(v, A::Leading, R::Equal, previous ? previous : &root,
                previous ? A::Trailing : A::Leading, 1, 5);
            gap->setActive(true);
            gaps.append(gap);
            auto* w = LayoutConstraint::create(
                v, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 1, 20);
            w->setActive(true);
            // Wants 0.1 * 1000 = 100 for each view. At 300 it yields to the end limit at 800, but
            // the width can never go below the required 20.
            auto* fill = LayoutConstraint::create(v, A::Width, R::Equal, &root, A::Width, 0.1, 0);
            fill->setPriority(300);
            fill->setActive(true);
            LayoutConstraint::create(v, A::Top, R::Equal, &root, A::Top, 1, i)->setActive(true);
            LayoutConstraint::create(v, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10)
                ->setActive(true);
            previous = v;
        }
        auto* end
            = LayoutConstraint::create(previous, A::Trailing, R::LessThanOrEqual, &root, A::Trailing, 1, 0);
        end->setPriority(800);
        end->setActive(true);
    };
    View edited;
    QList<View*> editedViews;
    QList<LayoutConstraint*> editedGaps;
    build(edited, editedViews, editedGaps);
    edited.layoutSubtreeIfNeeded();
    // These add up to 449, so the last round, which multiplies by 3, has gaps of 1347 in a root
    // 1000 wide. The end limit cannot hold, every width is driven down to 20, and the two solves
    // have a single answer to agree on.
    const double finals[] = { 40, 0, 300, 12, 7, 90 };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 6; ++i) {
            // Each round shifts the values by one view and scales them. Laying out after every
            // single edit makes the solver pass through 18 intermediate states instead of jumping
            // to the last.
            editedGaps[i]->setConstant(finals[(i + round) % 6] * (round + 1));
            edited.layoutSubtreeIfNeeded();
        }
    }
    View fresh;
    QList<View*> freshViews;
    QList<LayoutConstraint*> freshGaps;
    build(fresh, freshViews, freshGaps);
    for (int i = 0; i < 6; ++i)
        freshGaps[i]->setConstant(editedGaps[i]->constant());
    // First pass of this tree, run only once the final constants are in place.
    fresh.layoutSubtreeIfNeeded();
    for (int i = 0; i < 6; ++i) {
        const QRectF a = editedViews[i]->layoutGeometry(), b = freshViews[i]->layoutGeometry();
        // A tolerance is used because the two solves may round differently on the way.
        EXPECT_NEAR(a.x(), b.x(), 1e-6) << i;
        EXPECT_NEAR(a.width(), b.width(), 1e-6) << i;
    }
}

TEST(ViewGeometry, FramesGrowUpwardsUnlessTheSuperviewIsFlipped)
{
    struct Flipped : View {
        using View::View;
        bool isFlipped() const override { return true; }
    };
    Tree tree;
    tree.fixSize(tree.a, 50, 40);
    tree.make(tree.a, A::Left, R::Equal, &tree.root, A::Left, 1, 10);
    tree.make(tree.a, A::Top, R::Equal, &tree.root, A::Top, 1, 20);
    tree.root.layoutSubtreeIfNeeded();
    // The constraint measures Top downwards from the root's top edge, while frame() measures y
    // upwards from its bottom, which gives 300 - 20 - 40 = 240.
    EXPECT_EQ(tree.a->frame(), QRectF(10, 300 - 20 - 40, 50, 40));
    EXPECT_EQ(tree.a->geometry(), QRect(10, 20, 50, 40));

    Flipped flipped;
    flipped.setLayoutGeometry(QRectF(0, 0, 400, 300));
    View* child = new View(&flipped);
    child->setFrame(QRectF(10, 20, 50, 40));
    // In a flipped superview the frame's y already runs downwards, so 20 stays 20 and no height is
    // subtracted.
    EXPECT_EQ(child->geometry(), QRect(10, 20, 50, 40));
}

TEST(ViewGeometry, LeadingAndTrailingMirrorRightToLeft)
{
    // Application-wide state: it must be put back before the test ends, or later tests would be
    // mirrored too. The check below is an EXPECT, so a failure there still reaches the reset.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Tree tree;
    tree.make(tree.a, A::Leading, R::Equal, &tree.root, A::Leading, 1, 10);
    tree.make(tree.a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 50);
    tree.make(tree.a, A::Top, R::Equal, &tree.root, A::Top, 1, 0);
    tree.make(tree.a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10);
    // Leading is the right edge here and the constant counts inwards from it: 400 - 10 - 50 = 340.
    EXPECT_EQ(tree.solved(tree.a), QRectF(340, 0, 50, 10));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // No constraint changed, so the tree is marked by hand to get another pass for the new
    // direction.
    tree.root.setNeedsLayout();
    EXPECT_EQ(tree.solved(tree.a), QRectF(10, 0, 50, 10));
}

TEST(IntrinsicSize, HuggingAndCompressionResistanceDecideAgainstOtherPriorities)
{
    struct Label : View {
        using View::View;
        QSizeF size { 80, 20 };
        QSizeF intrinsicContentSize() const override { return size; }
    };
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 300, 100));
    auto* label = new Label(&root);
    // Only the position is constrained; width and height are left to the intrinsic size.
    LayoutConstraint::create(label, A::Left, R::Equal, &root, A::Left)->setActive(true);
    LayoutConstraint::create(label, A::Top, R::Equal, &root, A::Top)->setActive(true);
    auto* stretch = LayoutConstraint::create(label, A::Width, R::Equal, &root, A::Width, 1, 0);
    stretch->setPriority(200); // weaker than hugging (250): the label keeps its size
    stretch->setActive(true);
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layoutGeometry(), QRectF(0, 0, 80, 20));

    stretch->setPriority(300); // stronger than hugging: it stretches
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layoutGeometry().width(), 300);

    // Taken out first, since its pull to 300 would blur the contest between the upper limit of 50
    // and the label's own width.
    stretch->setActive(false);
    auto* squeeze
        = LayoutConstraint::create(label, A::Width, R::LessThanOrEqual, nullptr, A::NotAnAttribute, 1, 50);
    squeeze->setPriority(700); // weaker than compression resistance (750)
    squeeze->setActive(true);
    label->size = QSizeF(120, 20);
    // Assigning the field tells the layout nothing; this call makes it ask for the size again.
    label->invalidateIntrinsicContentSize();
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layoutGeometry().width(), 120);
    // Now 600 is below the 700 of squeeze, so the limit of 50 wins over the content width of 120.
    label->setContentCompressionResistancePriority(600, Qt::Horizontal);
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layoutGeometry().width(), 50);
}

TEST(IntrinsicSize, ASizeAskedAgainThatStayedTheSameMovesNothing)
{
    struct Label : View {
        using View::View;
        QSizeF size { 80, 20 };
        int layouts = 0;
        QSizeF intrinsicContentSize() const override { return size; }
        void layout() override { ++layouts; }
    };
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 300, 100));
    auto* label = new Label(&root);
    auto* after = new View(&root); // follows the label
    LayoutConstraint::create(label, A::Left, R::Equal, &root, A::Left)->setActive(true);
    LayoutConstraint::create(label, A::Top, R::Equal, &root, A::Top)->setActive(true);
    // Depends on the label's right edge, so a change of the label's width must move this view as
    // well.
    LayoutConstraint::create(after, A::Left, R::Equal, label, A::Right)->setActive(true);
    LayoutConstraint::create(after, A::Top, R::Equal, &root, A::Top)->setActive(true);
    LayoutConstraint::create(after, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 10)->setActive(true);
    LayoutConstraint::create(after, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10)->setActive(true);
    root.layoutSubtreeIfNeeded();
    LayoutEngine* engine = root.layoutEngine();
    int passes = 0;
    // Connected after the first pass, so that pass is not counted.
    QObject::connect(engine, &LayoutEngine::layoutPassFinished, [&passes] { ++passes; });
    // Baseline for passes that hand out frames, which are counted apart from finished passes: a
    // pass can finish without adding to this number.
    const int framed = engine->framePassCount();
    const int layouts = label->layouts;

    // A text that changed but kept its size: the pass runs (and its hooks), no frame is given again.
    label->invalidateIntrinsicContentSize();
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(engine->framePassCount(), framed);
    EXPECT_EQ(label->layouts, layouts);
    // A new size moves what follows.
    label->size = QSizeF(100, 20);
    label->invalidateIntrinsicContentSize();
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(engine->framePassCount(), framed + 1);
    // The label's right edge went from 80 to 100, and this view follows with its own size
    // unchanged.
    EXPECT_EQ(after->layoutGeometry(), QRectF(100, 0, 10, 10));
    // And a view marked for layout is laid out though no size changed.
    const int resized = label->layouts;
    label->invalidateIntrinsicContentSize();
    // Without this mark the unchanged size would leave layout() uncalled, as the first part of the
    // test shows.
    label->setNeedsLayout();
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(label->layouts, resized + 1);
}

TEST(ViewTree, RemovingASubviewDropsConstraintsToTheRestAndKeepsItsOwn)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 200, 200));
    auto* box = new View(&root);
    auto* inner = new View(box);
    auto* outer = LayoutConstraint::create(box, A::Width, R::Equal, &root, A::Width, 0.5, 0);
    outer->setActive(true);
    auto* own = LayoutConstraint::create(inner, A::Width, R::Equal, box, A::Width, 1, -10);
    own->setActive(true);
    // The holder is the nearest view containing both ends: box for inner and box, root for box and
    // root.
    EXPECT_EQ(own->holder(), box);
    EXPECT_EQ(outer->holder(), &root);

    box->removeFromSuperview();
    EXPECT_FALSE(outer->isActive());
    EXPECT_TRUE(own->isActive());
    // The constraint inside box is still active but left this engine together with its holder.
    EXPECT_EQ(root.layoutEngine()->constraintCount(), 0);

    root.addSubview(box);
    // Only the inner constraint comes back. The one to the root was deactivated by the removal and
    // stays so, which is why box gets a new width next.
    EXPECT_EQ(root.layoutEngine()->constraintCount(), 1);
    LayoutConstraint::create(box, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 60)->setActive(true);
    root.layoutSubtreeIfNeeded();
    // Follows from the new box width: 60 - 10.
    EXPECT_EQ(inner->layoutGeometry().width(), 50);
    // Box has to be visible again only if the root itself is.
    EXPECT_TRUE(box->isVisible() || !root.isVisible());
}

TEST(ViewTree, DeletingViewsWithLiveConstraintsIsSafe)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 200, 200));
    auto* a = new View(&root);
    auto* b = new View(a);
    auto* c = new View(&root);
    // Runs from c, which survives, to b, which sits inside the view about to be deleted.
    auto* cross = LayoutConstraint::create(c, A::Width, R::Equal, b, A::Width, 1, 0);
    cross->setActive(true);
    LayoutConstraint::create(b, A::Width, R::Equal, a, A::Width)->setActive(true);
    // Turns null if the constraint is destroyed, so the ASSERT below ends the test before cross is
    // dereferenced.
    QPointer<LayoutConstraint> watch(cross);
    delete a;
    ASSERT_TRUE(watch);
    EXPECT_FALSE(cross->isActive());
    root.layoutSubtreeIfNeeded();
    // The constraint between b and a must be gone as well, not just the one from c.
    EXPECT_EQ(root.layoutEngine()->constraintCount(), 0);
}

TEST(LayoutPass, RunsViewLayoutAndThePassHooks)
{
    struct Counting : View {
        using View::View;
        int layouts = 0;
        void layout() override { ++layouts; }
    };
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 200, 200));
    auto* v = new Counting(&root);
    auto* width = LayoutConstraint::create(v, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 10);
    width->setActive(true);
    int hooks = 0;
    QObject owner;
    root.layoutEngine()->addPassHook(&owner, [&hooks] { ++hooks; });
    root.layoutSubtreeIfNeeded();
    // The first pass may call layout() more than once, so later checks count from here instead of
    // from a fixed number.
    const int first = v->layouts;
    EXPECT_GE(first, 1);
    EXPECT_EQ(hooks, 1);
    root.layoutSubtreeIfNeeded(); // nothing changed: no pass
    EXPECT_EQ(hooks, 1);
    width->setConstant(20);
    root.layoutSubtreeIfNeeded();
    // One edited constant must cost exactly one more layout() call and one more hook run.
    EXPECT_EQ(v->layouts, first + 1);
    EXPECT_EQ(hooks, 2);
}

} // namespace
