#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Collects the warnings logged while it lives.
struct LogCapture {
    static inline QStringList messages;
    QtMessageHandler previous;
    LogCapture()
    {
        messages.clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    bool logged(const QString& part) const
    {
        return std::any_of(
            messages.begin(), messages.end(), [&](const QString& m) { return m.contains(part); });
    }
};

// An active constraint first.at (relation) second.secondAt + c, at the priority.
LayoutConstraint* make(View* first, LayoutAttribute at, LayoutRelation relation, View* second,
    LayoutAttribute secondAt, double c, float priority = LayoutPriority::Required)
{
    auto* constraint = LayoutConstraint::create(first, at, relation, second, secondAt, 1, c);
    constraint->setPriority(priority);
    constraint->setActive(true);
    return constraint;
}

TEST(AnimatorProxy, RefusesAPropertyTheTargetDoesNotHave)
{
    View view;
    Layer layer;
    LogCapture log;
    EXPECT_FALSE(Animator(&view).setValue("alphaVlaue", 0.5));
    EXPECT_TRUE(log.logged(QStringLiteral("alphaVlaue")));
    EXPECT_FALSE(Animator(&layer).setValue("constant", 3.0)); // a constraint's, not a layer's
    EXPECT_TRUE(view.dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(layer.dynamicPropertyNames().isEmpty());

    Animator(&view).setAlphaValue(0.5);
    Animator(&layer).setPosition(QPointF(4, 5));
    EXPECT_EQ(view.alphaValue(), 0.5);
    EXPECT_EQ(layer.position(), QPointF(4, 5));
}

TEST(ConstraintConflicts, AConflictingEditIsRefusedLoggedAndLeavesTheLayout)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 400, 300));
    auto* a = new View(&root);
    using A = LayoutAttribute;
    using R = LayoutRelation;
    make(a, A::Leading, R::Equal, &root, A::Leading, 10);
    make(a, A::Top, R::Equal, &root, A::Top, 10);
    make(a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 20);
    make(a, A::Trailing, R::LessThanOrEqual, &root, A::Trailing, 0);
    auto* width = make(a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 100);
    width->setIdentifier(QStringLiteral("row-width"));
    root.layoutSubtreeIfNeeded();
    ASSERT_EQ(a->layoutGeometry(), QRectF(10, 10, 100, 20));

    LogCapture log;
    EXPECT_FALSE(width->editConstant(500)); // wider than the 390 left of the root
    EXPECT_TRUE(log.logged(QStringLiteral("row-width")));
    EXPECT_EQ(width->constant(), 100);
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(a->layoutGeometry(), QRectF(10, 10, 100, 20));
    EXPECT_TRUE(width->editConstant(300));
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(a->layoutGeometry(), QRectF(10, 10, 300, 20));

    // A conflicting required constraint is not taken in either, and says so by its identifier.
    auto* tooWide
        = LayoutConstraint::create(a, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 1, 450);
    tooWide->setIdentifier(QStringLiteral("too-wide"));
    tooWide->setActive(true);
    EXPECT_TRUE(log.logged(QStringLiteral("too-wide")));
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(a->layoutGeometry(), QRectF(10, 10, 300, 20));
}

// Before a tree's first pass its changes wait to reach the solver: they must land in their order,
// and an edit that would break the required constraints must still be refused at once.
TEST(ConstraintConflicts, ChangesBeforeTheFirstPassKeepTheirOrderAndEditsAreStillChecked)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 400, 300));
    auto* a = new View(&root);
    using A = LayoutAttribute;
    using R = LayoutRelation;
    make(a, A::Leading, R::Equal, &root, A::Leading, 10);
    make(a, A::Top, R::Equal, &root, A::Top, 10);
    make(a, A::Trailing, R::LessThanOrEqual, &root, A::Trailing, 0);
    auto* height = make(a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 20);
    auto* wide = make(a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 200);
    auto* narrow = make(a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 50, 500);
    wide->setActive(false); // added and taken back before any pass: the weaker width applies
    EXPECT_TRUE(height->editConstant(30));
    auto* minimum = make(a, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 40);
    minimum->setIdentifier(QStringLiteral("min-width"));
    {
        LogCapture log;
        EXPECT_FALSE(minimum->editConstant(450)); // wider than the 390 left of the root
        EXPECT_TRUE(log.logged(QStringLiteral("min-width")));
    }
    EXPECT_EQ(minimum->constant(), 40);
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(a->layoutGeometry(), QRectF(10, 10, 50, 30));
    narrow->setActive(false);
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(a->layoutGeometry().topLeft(), QPointF(10, 10));
    EXPECT_GE(a->layoutGeometry().width(), 40);
    EXPECT_LE(a->layoutGeometry().width(), 390);
}

// A constant set (rather than edited) before a tree's first pass is checked at that pass: one the
// required constraints refuse is logged there and the constraint gets its previous constant back,
// while the edits that fit land in their order, whatever size the root was given meanwhile.
TEST(ConstraintConflicts, ASetConstantBeforeTheFirstPassIsCheckedAtThatPass)
{
    View root;
    auto* a = new View(&root);
    using A = LayoutAttribute;
    using R = LayoutRelation;
    make(a, A::Leading, R::GreaterThanOrEqual, &root, A::Leading, 0);
    make(a, A::Trailing, R::Equal, &root, A::Trailing, -10);
    make(a, A::Top, R::Equal, &root, A::Top, 10);
    auto* height = make(a, A::Height, R::Equal, nullptr, A::NotAnAttribute, 20);
    make(a, A::Width, R::Equal, nullptr, A::NotAnAttribute, 100, 500);
    auto* minimum = make(a, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 40);
    minimum->setIdentifier(QStringLiteral("min-width"));
    QList<double> announced;
    QObject::connect(minimum, &LayoutConstraint::constantChanged, [&](double c) { announced.append(c); });
    root.setLayoutGeometry(QRectF(0, 0, 400, 300));
    height->setConstant(25);
    height->setConstant(30);
    minimum->setConstant(450); // wider than the 390 left of the root
    EXPECT_EQ(minimum->constant(), 450);

    LogCapture log;
    root.layoutSubtreeIfNeeded();
    EXPECT_TRUE(log.logged(QStringLiteral("min-width")));
    EXPECT_EQ(minimum->constant(), 40);
    EXPECT_EQ(announced, QList<double>({ 450, 40 }));
    EXPECT_EQ(a->layoutGeometry(), QRectF(290, 10, 100, 30));
    // The root's size, set after its tree was made, still holds when it changes again.
    root.setLayoutGeometry(QRectF(0, 0, 300, 300));
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(a->layoutGeometry(), QRectF(190, 10, 100, 30));
}

TEST(ScrollViewPasses, MovingTheViewAroundKeepsOneHookInItsTree)
{
    View root;
    auto* first = new View(&root);
    auto* second = new View(&root);
    auto* scroll = new ScrollView;
    first->addSubview(scroll);
    for (int i = 0; i < 5; ++i) {
        (i % 2 ? first : second)->addSubview(scroll);
        root.layoutSubtreeIfNeeded();
    }
    EXPECT_EQ(root.layoutEngine()->passHookCount(), 1);
}

// A view that writes a line of full blocks along the top quarter of its bounds.
class TextView : public View {
public:
    bool flipped = false;
    bool isFlipped() const override { return flipped; }

protected:
    void drawRect(QPainter& painter, const QRectF&) override
    {
        QFont font;
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRectF top = flipped ? QRectF(0, 0, 100, 25) : QRectF(0, 75, 100, 25);
        View::drawText(painter, top, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("\u2588\u2588\u2588"));
    }
};

class UprightText : public ::testing::TestWithParam<bool> { };

TEST_P(UprightText, LandsAtTheTopWhicheverWayTheViewRuns)
{
    TextView view;
    view.flipped = GetParam();
    view.setLayoutGeometry(QRectF(0, 0, 100, 100));
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int inkTop = 0, inkBelow = 0, firstInkRow = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (image.pixelColor(x, y).red() >= 128)
                continue;
            (y < 25 ? inkTop : inkBelow)++;
            if (firstInkRow < 0)
                firstInkRow = y;
        }
    }
    EXPECT_GT(inkTop, 0);
    EXPECT_EQ(inkBelow, 0);
    EXPECT_LT(firstInkRow, 6); // set from the top edge, not the bottom of the rectangle
}

INSTANTIATE_TEST_SUITE_P(Views, UprightText, ::testing::Bool());

} // namespace
