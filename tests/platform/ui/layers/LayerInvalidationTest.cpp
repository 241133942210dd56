#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A layer-hosting view that notes the region of each paint.
class RecordingView : public View {
public:
    QList<QRegion> paints;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        paints.append(event->region());
        View::paintEvent(event);
    }
};

struct HostedLayers : ::testing::Test {
    RecordingView view;
    HostedLayers()
    {
        view.setLayoutGeometry(QRectF(0, 0, 200, 100));
        view.setWantsLayer(true);
        view.layer()->setBackgroundColor(Qt::white);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
    }
    // Lets every pending paint happen, then forgets them.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        view.repaint();
        view.paints.clear();
    }
    QRegion nextPaint()
    {
        zvtest::waitUntil([this] { return !view.paints.isEmpty(); }, 2000);
        return view.paints.isEmpty() ? QRegion() : view.paints.takeFirst();
    }
    QColor pixel(int x, int yUp) { return view.grab().toImage().pixelColor(x, 99 - yUp); }
    static ShapeLayer* square(const QRectF& frame, const QColor& color)
    {
        auto* layer = new ShapeLayer;
        QPainterPath path;
        path.addRect(QRectF(QPointF(), frame.size()));
        layer->setPath(path);
        layer->setFillColor(color);
        layer->setAnchorPoint(QPointF(0, 0));
        layer->setFrame(frame);
        return layer;
    }
};

TEST_F(HostedLayers, MovingALayerRepaintsItsOldAndNewRectanglesOnly)
{
    ShapeLayer* moving = square(QRectF(20, 20, 10, 10), Qt::red);
    view.layer()->addSublayer(moving);
    view.layer()->addSublayer(square(QRectF(150, 60, 10, 10), Qt::blue));
    settle();

    moving->setPosition(QPointF(100, 50));
    const QRegion region = nextPaint();
    // In widget coordinates (y downwards): from 20..30 x 70..80 to 100..110 x 40..50.
    const QRect before(20, 70, 10, 10), after(100, 40, 10, 10);
    EXPECT_TRUE(region.contains(before)) << "old rectangle";
    EXPECT_TRUE(region.contains(after)) << "new rectangle";
    // Nothing much beyond the two: a pixel of antialiasing margin around each at most.
    QRegion beyond = region - before.adjusted(-1, -1, 1, 1) - after.adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(beyond.isEmpty()) << beyond.boundingRect().x() << "," << beyond.boundingRect().y() << " "
                                  << beyond.boundingRect().width() << "x" << beyond.boundingRect().height();
    EXPECT_EQ(pixel(105, 55), QColor(Qt::red));
    EXPECT_EQ(pixel(25, 25), QColor(Qt::white));
}

TEST_F(HostedLayers, KeptContentsAreNotRedrawnWhenASiblingChanges)
{
    ShapeLayer* kept = square(QRectF(20, 20, 30, 30), Qt::darkGreen);
    ShapeLayer* sibling = square(QRectF(100, 20, 30, 30), Qt::blue);
    view.layer()->addSublayer(kept);
    view.layer()->addSublayer(sibling);
    settle();
    ASSERT_EQ(kept->contentDrawCount(), 1);

    sibling->setPosition(QPointF(60, 30)); // now overlapping the kept layer's neighbourhood
    sibling->setFillColor(Qt::yellow);
    view.repaint();
    EXPECT_EQ(kept->contentDrawCount(), 1);
    EXPECT_EQ(sibling->contentDrawCount(), 2);
    EXPECT_EQ(pixel(30, 30), QColor(Qt::darkGreen));
    EXPECT_EQ(pixel(75, 45), QColor(Qt::yellow));

    // Marked as needing display, or changed in what it draws, it is drawn again once.
    kept->setNeedsDisplay();
    view.repaint();
    EXPECT_EQ(kept->contentDrawCount(), 2);
    kept->setFillColor(Qt::black);
    view.repaint();
    view.repaint();
    EXPECT_EQ(kept->contentDrawCount(), 3);
    EXPECT_EQ(pixel(30, 30), QColor(Qt::black));
}

// A layer first drawn across most of the view, then at the small size it settles at, keeps
// pixels for the small size only.
TEST_F(HostedLayers, KeptContentsShrinkWithTheLayer)
{
    ShapeLayer* light = square(QRectF(5, 5, 190, 90), Qt::green);
    view.layer()->addSublayer(light);
    view.repaint();
    ASSERT_GE(light->keptContentBytes(), 190 * 90 * 4);
    QPainterPath dot;
    dot.addEllipse(QRectF(0, 0, 9, 9));
    light->setPath(dot);
    light->setFrame(QRectF(20, 20, 9, 9));
    view.repaint();
    EXPECT_LE(light->keptContentBytes(), 16 * 16 * 4);
    EXPECT_EQ(pixel(24, 24), QColor(Qt::green));
}

// A hand on a square layer that turns about the layer's centre, and shows nothing but its path.
class Hand : public ShapeLayer {
protected:
    bool showsOnlyContent() const override { return true; }
};

// A view with drawing of its own (none that shows), counting how often it is drawn.
class DrawingView : public RecordingView {
public:
    int drawn = 0;

protected:
    void drawRect(QPainter&, const QRectF&) override { ++drawn; }
};

TEST_F(HostedLayers, ATurningHandRepaintsOneStripAroundOldAndNewHand)
{
    auto* hand = new Hand;
    QPainterPath path;
    path.addRect(QRectF(49, 50, 2, 45)); // from the centre upwards (y up)
    hand->setPath(path);
    hand->setFillColor(Qt::red);
    hand->setFrame(QRectF(0, 0, 100, 100));
    view.layer()->addSublayer(hand);
    EXPECT_EQ(pixel(50, 90), QColor(Qt::red));
    settle();

    hand->setTransform(QTransform().rotate(-10)); // a few minutes on, clockwise on screen
    const QRegion region = nextPaint();
    // One rectangle over the upper half, around where the hand was and where it is.
    EXPECT_EQ(region.rectCount(), 1);
    EXPECT_LE(region.boundingRect().width(), 20);
    EXPECT_LE(region.boundingRect().height(), 55);
    EXPECT_TRUE(region.contains(QPoint(50, 20)));
    EXPECT_EQ(pixel(50, 92), QColor(Qt::white)); // the old hand is gone
    EXPECT_EQ(pixel(57, 90), QColor(Qt::red));
}

TEST_F(HostedLayers, AroundAMovingSublayerOnlyThatSublayerIsDrawnAgain)
{
    // A dial below, a hand, and a cover over part of the hand's way.
    auto* face = new Layer;
    face->setAnchorPoint(QPointF(0, 0));
    face->setFrame(QRectF(0, 0, 100, 100));
    ShapeLayer* dial = square(QRectF(10, 10, 80, 80), Qt::blue);
    auto* hand = new Hand;
    QPainterPath path;
    path.addRect(QRectF(49, 50, 2, 45));
    hand->setPath(path);
    hand->setFillColor(Qt::red);
    hand->setFrame(QRectF(0, 0, 100, 100));
    ShapeLayer* cover = square(QRectF(40, 80, 20, 6), Qt::green);
    for (Layer* part : { static_cast<Layer*>(dial), static_cast<Layer*>(hand), static_cast<Layer*>(cover) })
        face->addSublayer(part);
    face->setMovingSublayer(hand);
    view.layer()->addSublayer(face);
    settle();
    const int still = face->stillDrawCount();
    ASSERT_GE(still, 1);

    for (int step = 1; step <= 4; ++step) {
        hand->setTransform(QTransform().rotate(-10 * step));
        view.repaint();
    }
    EXPECT_EQ(face->stillDrawCount(), still) << "the dial and the cover are not drawn again";
    EXPECT_LE(hand->contentDrawCount(), 2) << "a hand that turns at every step is drawn straight";
    EXPECT_EQ(pixel(50, 88), QColor(Qt::blue)); // where the hand was
    EXPECT_EQ(pixel(50, 83), QColor(Qt::green)); // the cover stays over the dial
    // The hand, 40 degrees on: at 25 units from the centre, 16 to the right and 19 up.
    EXPECT_EQ(pixel(66, 69), QColor(Qt::red));

    // A change below or above the hand shows at once, and redraws the pictures only where the
    // changed layer lies.
    dial->setFillColor(Qt::yellow);
    view.repaint();
    EXPECT_EQ(pixel(30, 30), QColor(Qt::yellow));
    cover->setHidden(true);
    view.repaint();
    EXPECT_EQ(pixel(50, 83), QColor(Qt::yellow));
    // A second hand below the moving one steps on, as a minute hand does: where it was shows the
    // dial again, where it is shows it, the moving hand stays over it.
    ShapeLayer* minute = square(QRectF(48, 50, 4, 30), Qt::black);
    minute->setAnchorPoint(QPointF(0.5, 0));
    minute->setPosition(QPointF(50, 50));
    face->insertSublayer(minute, 1); // over the dial, under the moving hand
    view.repaint();
    const int withMinute = face->stillDrawCount();
    EXPECT_EQ(pixel(50, 75), QColor(Qt::black));
    EXPECT_EQ(pixel(66, 69), QColor(Qt::red));
    minute->setTransform(QTransform().rotate(-90)); // a quarter on, to the right
    view.repaint();
    EXPECT_EQ(face->stillDrawCount(), withMinute) << "only where the minute hand was and is";
    EXPECT_EQ(pixel(50, 75), QColor(Qt::yellow));
    EXPECT_EQ(pixel(75, 50), QColor(Qt::black));
    EXPECT_EQ(pixel(66, 69), QColor(Qt::red));
    EXPECT_EQ(pixel(30, 30), QColor(Qt::yellow)); // the rest of the dial is kept
    // A sublayer that grows past the pictures draws them whole again.
    QPainterPath longer;
    longer.addRect(QRectF(0, 0, 4, 80));
    minute->setPath(longer);
    view.repaint();
    EXPECT_EQ(face->stillDrawCount(), withMinute + 1);
    EXPECT_EQ(pixel(100 - 2, 50), QColor(Qt::black));
}

TEST_F(HostedLayers, AMovingSublayerRepaintsAloneOverWhatLiesBeneath)
{
    // A face view over the white window view: a blue dial and a hand that reaches past it.
    auto* face = new DrawingView;
    face->setWantsLayer(true);
    view.addSubview(face);
    face->setFrame(QRectF(0, 0, 100, 100));
    auto* clock = new Layer;
    clock->setAnchorPoint(QPointF(0, 0));
    clock->setFrame(QRectF(0, 0, 100, 100));
    auto* dial = new ShapeLayer;
    QPainterPath circle;
    circle.addEllipse(QRectF(20, 20, 60, 60));
    dial->setPath(circle);
    dial->setFillColor(Qt::blue);
    dial->setAnchorPoint(QPointF(0, 0));
    dial->setFrame(QRectF(0, 0, 100, 100));
    auto* hand = new Hand;
    QPainterPath path;
    path.addRect(QRectF(49, 50, 2, 45));
    hand->setPath(path);
    hand->setFillColor(Qt::red);
    hand->setFrame(QRectF(0, 0, 100, 100));
    hand->setSharesDrawing(true); // as a clock's hands do: one picture for each angle
    // A minute hand under the moving one, upwards from the centre.
    auto* minute = new Hand;
    QPainterPath minutePath;
    minutePath.addRect(QRectF(48, 50, 4, 20));
    minute->setPath(minutePath);
    minute->setFillColor(Qt::black);
    minute->setFrame(QRectF(0, 0, 100, 100));
    // And a cap over the hands' common end.
    auto* cap = new ShapeLayer;
    const auto capOf = [](double half) {
        QPainterPath square;
        square.addRect(QRectF(50 - half, 50 - half, 2 * half, 2 * half));
        return square;
    };
    cap->setPath(capOf(3));
    cap->setFillColor(Qt::green);
    cap->setAnchorPoint(QPointF(0, 0));
    cap->setFrame(QRectF(0, 0, 100, 100));
    clock->addSublayer(dial);
    clock->addSublayer(minute);
    clock->addSublayer(hand);
    clock->addSublayer(cap);
    clock->setMovingSublayer(hand);
    face->layer()->addSublayer(clock);
    settle();
    // Read from the window's pixels: a grab would paint the views again.
    const auto shown = [this](int x, int yUp) {
        auto* pixels = dynamic_cast<QImage*>(view.backingStore()->paintDevice());
        const double ratio = pixels ? pixels->devicePixelRatio() : 1;
        return pixels ? pixels->pixelColor(int((x + 0.5) * ratio), int((99.5 - yUp) * ratio)) : QColor();
    };
    const auto turn = [&](double degrees, Layer* which = nullptr) {
        view.paints.clear();
        face->paints.clear();
        (which ? which : hand)->setTransform(QTransform().rotate(degrees));
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    };
    // The first turn paints as usual, the whole face, which keeps all that lies beneath it.
    turn(-10);
    ASSERT_EQ(face->paints.size(), 1);
    EXPECT_EQ(face->paints.first(), QRegion(face->rect()));

    turn(-90); // to the right, from the centre out past the dial
    EXPECT_TRUE(view.paints.isEmpty()) << "the view beneath is not painted";
    EXPECT_TRUE(face->paints.isEmpty()) << "nor the face through Qt";
    EXPECT_EQ(shown(90, 50), QColor(Qt::red)); // past the dial
    EXPECT_EQ(shown(70, 50), QColor(Qt::red)); // over it
    EXPECT_EQ(shown(57, 89), QColor(Qt::white)) << "where the hand was, past the dial";
    EXPECT_EQ(shown(53, 70), QColor(Qt::blue)) << "where the hand was, over the dial";
    // The next turns start from what lies beneath the hand, kept at the last one: nothing else of
    // the face is drawn again.
    const int drawn = face->drawn;
    turn(-180);
    turn(0);
    EXPECT_EQ(face->drawn, drawn);
    EXPECT_TRUE(view.paints.isEmpty() && face->paints.isEmpty());
    EXPECT_EQ(shown(50, 90), QColor(Qt::red)); // upwards, past the dial
    EXPECT_EQ(shown(50, 10), QColor(Qt::white));
    EXPECT_EQ(shown(50, 25), QColor(Qt::blue));
    EXPECT_EQ(shown(90, 50), QColor(Qt::white));

    // The minute hand steps a quarter on, to the left: painted alone as well, without the face's
    // drawing. The part of the picture beneath the moving hand drawn again is laid over what lay
    // under that picture at the last paint.
    EXPECT_EQ(shown(48, 65), QColor(Qt::black));
    // A mark in the window's pixels, on the face but away from the hands: a paint of more than
    // where the minute hand was and is would cover it.
    const auto mark = [&](QColor colour) {
        auto* pixels = dynamic_cast<QImage*>(view.backingStore()->paintDevice());
        const double ratio = pixels ? pixels->devicePixelRatio() : 1;
        if (pixels)
            pixels->setPixelColor(int(90.5 * ratio), int((99.5 - 90) * ratio), colour);
    };
    mark(Qt::magenta);
    turn(90, minute);
    EXPECT_TRUE(view.paints.isEmpty() && face->paints.isEmpty()) << "the minute hand's step is painted alone";
    EXPECT_EQ(shown(90, 90), QColor(Qt::magenta)) << "and only where the minute hand was and is";
    mark(Qt::white);
    EXPECT_EQ(face->drawn, drawn) << "without the face's drawing";
    EXPECT_EQ(shown(35, 50), QColor(Qt::black));
    EXPECT_EQ(shown(48, 65), QColor(Qt::blue));
    EXPECT_EQ(shown(50, 65), QColor(Qt::red)) << "the moving hand stays over the minute hand's old place";
    // Reaching past the dial at a slant, the minute hand steps over pixels where what lies under
    // the clock shows through the pictures, in full or in part (edges): still painted alone, and
    // as a paint of the whole window shows them.
    const auto minuteOf = [&](double length, double degrees) {
        QPainterPath longer;
        longer.addRect(QRectF(48, 50, 4, length));
        minute->setPath(longer);
        turn(degrees, minute);
    };
    minuteOf(40, 80);
    EXPECT_EQ(face->drawn, drawn);
    EXPECT_TRUE(view.paints.isEmpty() && face->paints.isEmpty());
    const auto strip = [&] {
        QList<QColor> colours;
        for (int y = 40; y <= 62; ++y)
            for (int x = 5; x <= 50; ++x)
                colours << shown(x, y);
        return colours;
    };
    const QList<QColor> slanted = strip();
    ASSERT_EQ(shown(15, 56), QColor(Qt::black)) << "past the dial";
    ASSERT_GT(std::count_if(slanted.begin(), slanted.end(),
                  [](const QColor& c) {
                      return c != QColor(Qt::black) && c != QColor(Qt::white) && c != QColor(Qt::blue)
                          && c != QColor(Qt::red);
                  }),
        10)
        << "edges in part";
    view.repaint();
    EXPECT_EQ(strip(), slanted);
    minuteOf(20, 90);
    EXPECT_EQ(face->drawn, drawn + 1) << "the whole window's paint only";
    EXPECT_EQ(shown(15, 56), QColor(Qt::white));
    EXPECT_EQ(shown(35, 50), QColor(Qt::black));
    // What lies beneath the moving hand is kept again where the minute hand stepped, and still
    // kept everywhere else: its next turns copy those pixels, without the face's drawing.
    const int stepped = face->drawn;
    turn(-90);
    turn(0);
    EXPECT_EQ(face->drawn, stepped);
    EXPECT_EQ(shown(70, 50), QColor(Qt::blue));
    // The dial changes, then the hand turns on: what it starts from shows the new dial.
    dial->setFillColor(Qt::yellow);
    turn(-90);
    EXPECT_EQ(shown(50, 90), QColor(Qt::white)) << "where the hand was";
    EXPECT_EQ(shown(50, 75), QColor(Qt::yellow));
    EXPECT_EQ(shown(35, 50), QColor(Qt::black));
    EXPECT_EQ(shown(70, 50), QColor(Qt::red));
    turn(0);
    EXPECT_EQ(shown(35, 50), QColor(Qt::black));
    EXPECT_EQ(shown(70, 50), QColor(Qt::yellow));
    EXPECT_EQ(shown(50, 90), QColor(Qt::red));
    // So does a change of the face's own layer, beneath the clock.
    face->layer()->setBackgroundColor(Qt::gray);
    turn(-90);
    EXPECT_EQ(shown(50, 90), QColor(Qt::gray));
    EXPECT_EQ(shown(5, 5), QColor(Qt::gray));
    face->layer()->setBackgroundColor(QColor());
    turn(-90);
    EXPECT_EQ(shown(50, 90), QColor(Qt::white));
    EXPECT_EQ(shown(51, 50), QColor(Qt::green)) << "the cap, over the hand";
    // The cap grows: the hand's next turns, on their own, go under all of it.
    cap->setPath(capOf(8));
    turn(-90);
    for (double degrees : { 0.0, -90.0 }) {
        turn(degrees);
        EXPECT_TRUE(view.paints.isEmpty() && face->paints.isEmpty()) << degrees;
        EXPECT_EQ(shown(56, 50), QColor(Qt::green)) << degrees;
        EXPECT_EQ(shown(50, 56), QColor(Qt::green)) << degrees;
        EXPECT_EQ(degrees == 0 ? shown(50, 60) : shown(60, 50), QColor(Qt::red)) << degrees;
    }
    // At a slant the hand's edges cover pixels in part: the paint on its own blends them as a
    // paint of the whole window does, on the dial and past it.
    turn(-37);
    ASSERT_TRUE(view.paints.isEmpty() && face->paints.isEmpty());
    const auto across = [&] {
        QList<QColor> colours;
        for (double r : { 14.0, 24.0, 34.0, 42.0 })
            for (double d = -3; d <= 3; d += 0.5) {
                const double a = qDegreesToRadians(37.0);
                colours << shown(
                    int(50 + r * std::sin(a) + d * std::cos(a)), int(50 + r * std::cos(a) - d * std::sin(a)));
            }
        return colours;
    };
    const QList<QColor> onItsOwn = across();
    ASSERT_GT(onItsOwn.count(QColor(Qt::red)), 0);
    ASSERT_LT(onItsOwn.count(QColor(Qt::red)) + onItsOwn.count(QColor(Qt::white))
            + onItsOwn.count(QColor(Qt::yellow)),
        onItsOwn.size())
        << "edges in part";
    view.repaint();
    EXPECT_EQ(across(), onItsOwn);
    turn(-90);

    // A view over the way of the hand: painted as usual, with the view over it.
    auto* over = new View;
    over->setWantsLayer(true);
    over->layer()->setBackgroundColor(Qt::green);
    view.addSubview(over);
    over->setFrame(QRectF(60, 30, 15, 15));
    settle();
    turn(-180); // downwards, its strip under the view over it
    EXPECT_FALSE(view.paints.isEmpty());
    EXPECT_EQ(shown(65, 40), QColor(Qt::green));
    EXPECT_EQ(shown(50, 10), QColor(Qt::red));
    EXPECT_EQ(shown(90, 50), QColor(Qt::white));
    // Moved away from the hand's way, then hidden, then shown and moved back over it: what covers
    // the face is known again after each change.
    const auto alone = [&](double degrees) {
        turn(degrees);
        return view.paints.isEmpty() && face->paints.isEmpty();
    };
    over->setFrame(QRectF(150, 30, 15, 15));
    settle();
    EXPECT_TRUE(alone(-90) && alone(-180));
    over->setFrame(QRectF(60, 30, 15, 15));
    over->setHidden(true);
    settle();
    EXPECT_TRUE(alone(-90) && alone(-180));
    EXPECT_EQ(shown(65, 40), QColor(Qt::yellow)) << "the dial, where the view was";
    over->setHidden(false);
    settle();
    EXPECT_FALSE(alone(-90) && alone(-180));
    EXPECT_EQ(shown(65, 40), QColor(Qt::green));

    // An effect on the way sends no event: each paint looks for one.
    over->setHidden(true);
    settle();
    ASSERT_TRUE(alone(-90));
    face->setAlphaValue(0.5);
    EXPECT_FALSE(alone(-180));
    face->setAlphaValue(1);
    settle();
    EXPECT_TRUE(alone(-90) && alone(-180));

    // A face that goes while its paint on its own waits is left out of it: the window shows
    // what lay beneath.
    ASSERT_TRUE(alone(-90));
    hand->setTransform(QTransform().rotate(-180));
    delete face;
    settle();
    EXPECT_EQ(shown(50, 10), QColor(Qt::white));
    EXPECT_EQ(shown(50, 50), QColor(Qt::white));
}

TEST_F(HostedLayers, HandsThatShareTheirDrawingKeepOnePicturePerAngle)
{
    // Two hands of one shape on two dials; each turns as a seconds hand does.
    const auto makeHand = [this](double x) {
        auto* hand = new Hand;
        QPainterPath path;
        path.addRect(QRectF(19, 20, 2, 18)); // from the centre upwards (y up)
        hand->setPath(path);
        hand->setFillColor(Qt::red);
        hand->setFrame(QRectF(x, 30, 40, 40));
        hand->setSharesDrawing(true);
        view.layer()->addSublayer(hand);
        return hand;
    };
    // Within a few levels: a kept picture blends onto the dial, and a turned edge covers a pixel
    // nearly but not wholly.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 20 && std::abs(a.green() - b.green()) <= 20
            && std::abs(a.blue() - b.blue()) <= 20;
    };
    Hand* first = makeHand(10);
    Hand* second = makeHand(110);
    settle();
    const int drawn = first->contentDrawCount() + second->contentDrawCount();
    EXPECT_EQ(drawn, 1) << "the second hand shows the first one's picture";

    for (int angle : { -30, -60, 0, -30, -60 }) {
        first->setTransform(QTransform().rotate(angle));
        second->setTransform(QTransform().rotate(angle));
        view.repaint();
    }
    EXPECT_EQ(first->contentDrawCount() + second->contentDrawCount(), drawn + 2)
        << "a picture for each new angle, none for an angle shown before";
    // At 60 degrees clockwise, 12 units from the centre: 10 to the right and 6 up, on both dials.
    EXPECT_PRED2(near, pixel(30 + 10, 50 + 6), QColor(Qt::red));
    EXPECT_PRED2(near, pixel(130 + 10, 50 + 6), QColor(Qt::red));
    EXPECT_EQ(pixel(30, 50 + 12), QColor(Qt::white)) << "where the hand was";

    // A new colour, size or scale is a new drawing.
    second->setFillColor(Qt::blue);
    view.repaint();
    EXPECT_PRED2(near, pixel(130 + 10, 50 + 6), QColor(Qt::blue));
    EXPECT_PRED2(near, pixel(30 + 10, 50 + 6), QColor(Qt::red));
    QPainterPath longer;
    longer.addRect(QRectF(19, 20, 2, 19.5));
    first->setPath(longer);
    view.repaint();
    EXPECT_PRED2(near, pixel(30 + 16, 50 + 9), QColor(Qt::red)) << "the longer hand's tip";
    const int before = first->contentDrawCount();
    QImage doubled(400, 200, QImage::Format_ARGB32_Premultiplied);
    doubled.setDevicePixelRatio(2);
    doubled.fill(Qt::white);
    {
        QPainter painter(&doubled);
        painter.setWorldTransform(view.layerTransform());
        view.layer()->render(painter);
    }
    EXPECT_EQ(first->contentDrawCount(), before + 1) << "drawn again at twice the pixels";
    EXPECT_PRED2(near, doubled.pixelColor(2 * (30 + 10), 2 * (99 - 50 - 6)), QColor(Qt::red));
}

TEST_F(HostedLayers, AKeptMaskFollowsChangesOfTheMaskLayer)
{
    ShapeLayer* masked = square(QRectF(10, 10, 80, 80), Qt::red);
    masked->setMask(square(QRectF(0, 0, 40, 80), Qt::black)); // the left half, in masked's coordinates
    view.layer()->addSublayer(masked);
    view.repaint();
    EXPECT_EQ(pixel(20, 50), QColor(Qt::red));
    EXPECT_EQ(pixel(70, 50), QColor(Qt::white));

    masked->mask()->setPosition(QPointF(40, 0)); // now the right half
    const QRegion region = nextPaint();
    EXPECT_TRUE(region.contains(QRect(10, 10, 80, 80)));
    EXPECT_EQ(pixel(20, 50), QColor(Qt::white));
    EXPECT_EQ(pixel(70, 50), QColor(Qt::red));
}

TEST_F(HostedLayers, HitTestingFindsTheFrontMostLayerInItsOwnGeometry)
{
    Layer* root = view.layer();
    ShapeLayer* back = square(QRectF(10, 10, 80, 80), Qt::gray);
    ShapeLayer* front = square(QRectF(20, 20, 20, 20), Qt::red);
    ShapeLayer* turned = square(QRectF(120, 40, 40, 10), Qt::blue);
    turned->setAnchorPoint(QPointF(0.5, 0.5));
    turned->setPosition(QPointF(140, 45));
    turned->setRotation(M_PI / 2); // now 10 wide and 40 high around (140, 45)
    auto* clipped = new Layer;
    clipped->setAnchorPoint(QPointF(0, 0));
    clipped->setFrame(QRectF(50, 50, 20, 20));
    clipped->setMasksToBounds(true);
    ShapeLayer* spilling = square(QRectF(0, 0, 100, 10), Qt::green); // reaches beyond its clip
    clipped->addSublayer(spilling);
    back->addSublayer(clipped); // in back's coordinates: 60..80
    root->addSublayer(back);
    root->addSublayer(front);
    root->addSublayer(turned);
    auto* hidden = square(QRectF(170, 70, 20, 20), Qt::black);
    hidden->setHidden(true);
    root->addSublayer(hidden);

    const struct {
        QPointF point;
        Layer* expected;
    } cases[] = {
        { { 25, 25 }, front },
        { { 15, 15 }, back },
        { { 65, 65 }, spilling },
        { { 85, 62 }, back }, // the clipped part of `spilling`
        { { 140, 62 }, turned },
        { { 155, 45 }, root }, // inside the unturned rectangle only
        { { 180, 80 }, root }, // hidden
        { { 300, 50 }, nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.layerAt(c.point), c.expected) << c.point.x() << "," << c.point.y();
}

} // namespace
