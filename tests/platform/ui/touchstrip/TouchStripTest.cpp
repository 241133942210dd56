#include "platform/ui/touchstrip/Scrubber.h"
#include "platform/ui/touchstrip/TouchBar.h"
#include "platform/ui/touchstrip/TouchBarButton.h"
#include "platform/ui/touchstrip/TouchBarItem.h"
#include "platform/ui/touchstrip/TouchInputView.h"
#include "platform/ui/touchstrip/TouchStripView.h"
#include "platform/ui/touchstrip/TouchStripWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::TouchBarItem;

// Makes buttons of a given width (0: a flexible-width custom view) and counts its calls.
struct Delegate : platform::TouchBarDelegate {
    QHash<QString, double> widths;
    QHash<QString, float> priorities;
    int calls = 0;
    QStringList pressed;
    // Counts the call before looking at the identifier, so a request that ends in no item counts
    // too. An identifier without a width yields null, which is how a test names an item that can't
    // be made.
    TouchBarItem* touchBarMakeItemForIdentifier(platform::TouchBar&, const QString& identifier) override
    {
        ++calls;
        if (!widths.contains(identifier))
            return nullptr;
        auto* item = new TouchBarItem(identifier);
        auto* button = new platform::TouchBarButton;
        button->setTitle(identifier);
        button->setWidth(widths.value(identifier));
        // The identifier is captured by value because the reference need not outlast this call,
        // while the delegate is captured by pointer and so must outlive the button.
        button->setAction([this, identifier] { pressed.append(identifier); });
        item->setView(button);
        item->setVisibilityPriority(priorities.value(identifier, TouchBarItem::visibilityPriorityNormal));
        return item;
    }
};

// Gives a null rectangle for an item that is absent, has no view or was hidden by the layout.
// Visibility is asked relative to the strip view, so the answer is useful even when the window
// itself was never shown.
QRectF frameOf(platform::TouchStripWindow& strip, const QString& identifier)
{
    TouchBarItem* item = strip.touchBar()->itemForIdentifier(identifier);
    return item && item->view() && item->view()->isVisibleTo(strip.stripView()) ? item->view()->frame()
                                                                                : QRectF();
}

TEST(TouchStrip, LaysOutTheEscapeReplacementFirstAndSharesTheRestAmongFlexibleSpaces)
{
    Delegate delegate;
    delegate.widths = { { "back", 64 }, { "a", 72 }, { "b", 72 }, { "c", 72 } };
    platform::TouchBar bar;
    bar.setDelegate(&delegate);
    // The flexible space stands between "a" and "b", which pushes "b" and "c" to the right end.
    // "missing" has no width in the delegate, so no item comes back for it.
    bar.setDefaultItemIdentifiers({ "a", TouchBarItem::flexibleSpaceIdentifier, "b", "missing", "c" });
    bar.setEscapeKeyReplacementItemIdentifier("back");
    platform::TouchStripWindow strip;
    strip.setTouchBarProvider([&bar] { return &bar; });
    ASSERT_EQ(strip.touchBar(), &bar);

    const double m = platform::TouchStripView::margin;
    EXPECT_EQ(frameOf(strip, "back"), QRectF(m, m, 64, 30));
    const double start = m + 64 + platform::TouchStripView::escapeGap;
    EXPECT_EQ(frameOf(strip, "a"), QRectF(start, m, 72, 30));
    // The space takes what is left; "c" ends at the right margin.
    EXPECT_DOUBLE_EQ(frameOf(strip, "c").right(), strip.width() - m);
    // One spacing separates "b" from "c", so the identifier between them leaves no second gap
    // behind. The five items shown are "back", "a", the space, "b" and "c".
    EXPECT_DOUBLE_EQ(
        frameOf(strip, "b").right() + platform::TouchStripView::spacing, frameOf(strip, "c").left());
    // The identifier without an item is left out; items are asked for once.
    EXPECT_EQ(strip.stripView()->shownItems().size(), 5);
    const int calls = delegate.calls;
    // With the explicit bar set to null the provider still supplies one, and the strip lays it out
    // again. Items made earlier are reused, hence a single new call.
    strip.setTouchBar(nullptr);
    EXPECT_EQ(delegate.calls, calls + 1); // only "missing" is asked again

    // Escape presses the replacement.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&strip, &escape);
    EXPECT_EQ(delegate.pressed, QStringList { "back" });
}

TEST(TouchStrip, LeavesOutTheLeastImportantItemsWhenShortOfRoomAndMirrorsRightToLeft)
{
    Delegate delegate;
    // The three widths add up to 1072, more than the strip holds, while 772 without "low" fits.
    // "low" is listed first, so its priority and not its position makes it the one to go.
    delegate.widths = { { "wide", 700 }, { "low", 300 }, { "high", 72 } };
    delegate.priorities = { { "low", TouchBarItem::visibilityPriorityLow },
        { "high", TouchBarItem::visibilityPriorityHigh } };
    platform::TouchBar bar;
    bar.setDelegate(&delegate);
    bar.setDefaultItemIdentifiers({ "low", "wide", "high" });
    platform::TouchStripWindow strip;
    strip.setTouchBarProvider([&bar] { return &bar; });
    strip.touchBar();
    EXPECT_TRUE(frameOf(strip, "low").isNull());
    EXPECT_FALSE(frameOf(strip, "wide").isNull());
    EXPECT_FALSE(frameOf(strip, "high").isNull());

    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Setting the bar again makes the strip lay out under the new direction. "low" is still left
    // out, so "wide" leads the row and touches the right margin.
    strip.setTouchBar(&bar);
    const double m = platform::TouchStripView::margin;
    EXPECT_DOUBLE_EQ(frameOf(strip, "wide").right(), strip.width() - m);
    // The checks above are EXPECT and not ASSERT, so a failure doesn't return early and this reset
    // is still reached.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(TouchStrip, DisabledButtonIgnoresClicks)
{
    Delegate delegate;
    delegate.widths = { { "a", 72 } };
    platform::TouchBar bar;
    bar.setDelegate(&delegate);
    bar.setDefaultItemIdentifiers({ "a" });
    platform::TouchStripWindow strip;
    strip.setTouchBarProvider([&bar] { return &bar; });
    strip.show();
    auto* button = qobject_cast<platform::TouchBarButton*>(strip.touchBar()->itemForIdentifier("a")->view());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    // One entry after two clicks: the first shows that the button works, so the silence of the
    // second comes from its being disabled.
    EXPECT_EQ(delegate.pressed, QStringList { "a" });
}

// Shown at the bottom of the free area, the strip takes its height from that area for the
// program's own windows; hidden, it takes nothing.
TEST(TouchStrip, TakesItsRoomFromTheFreeAreaWhileShownAtTheBottom)
{
    platform::TouchStripWindow strip;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    strip.placeAtBottom();
    // Being placed isn't enough to reserve room; the area stays whole until the strip is shown.
    EXPECT_EQ(platform::TouchStripWindow::availableGeometryAboveStrip(screen), area);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    EXPECT_EQ(strip.frameGeometry().bottom(), area.bottom());
    QRect above = area;
    // QRect::bottom() is the last row inside the rectangle, so the free area ends one row above
    // the strip: a strip starting at row 870 leaves 869 as the bottom.
    above.setBottom(strip.frameGeometry().top() - 1);
    EXPECT_EQ(platform::TouchStripWindow::availableGeometryAboveStrip(screen), above);
    strip.hide();
    EXPECT_EQ(platform::TouchStripWindow::availableGeometryAboveStrip(screen), area);
}

// A scrubber of numbered items that records what it is told.
struct Numbers : platform::ScrubberDelegate {
    // A test may change this, but the scrubber is told through reloadData().
    qint64 count = 20;
    QList<platform::ScrubberRange> ranges;
    QStringList events;
    qint64 numberOfItemsForScrubber(platform::Scrubber&) override { return count; }
    platform::ScrubberTextItem scrubberViewForItemAtIndex(platform::Scrubber& s, qint64 index) override
    {
        auto item = s.makeItemWithIdentifier("n");
        item.text = QString::number(index);
        return item;
    }
    void scrubberDidSelectItemAtIndex(platform::Scrubber&, qint64 index) override
    {
        events.append(QStringLiteral("tap %1").arg(index));
    }
    void scrubberDidChangeVisibleRange(platform::Scrubber&, platform::ScrubberRange range) override
    {
        ranges.append(range);
    }
    void didBeginInteractingWithScrubber(platform::Scrubber&) override { events.append("begin"); }
    void didFinishInteractingWithScrubber(platform::Scrubber&) override { events.append("finish"); }
    void didCancelInteractingWithScrubber(platform::Scrubber&) override { events.append("cancel"); }
};

// Five items share a 100-point view, so each is 20 wide; 20 items make 400 points of content and
// the offset runs from 0 to 300. The delegate is set before the reload, which asks it for the
// count and reports the first visible range.
struct ScrubberCase : ::testing::Test {
    ScrubberCase()
    {
        scrubber.setFrame(QRectF(0, 0, 100, 30));
        scrubber.setProportionalLayout(5);
        scrubber.setMode(platform::Scrubber::Mode::Free);
        scrubber.setItemAlignment(platform::Scrubber::Alignment::Center);
        scrubber.registerItemIdentifier("n");
        scrubber.setDelegate(&numbers);
        scrubber.reloadData();
    }
    // Presses, moves once and then either releases or cancels; after a cancel no release is sent.
    // Going from a larger x to a smaller one scrolls towards later items in left-to-right layout.
    void drag(double fromX, double toX, bool cancel = false)
    {
        QTest::mousePress(&scrubber, Qt::LeftButton, {}, QPoint(int(fromX), 10));
        // A move event changes no button, so its button is NoButton, and the left one appears only
        // among those held.
        QMouseEvent move(QEvent::MouseMove, QPointF(toX, 10), scrubber.mapToGlobal(QPointF(toX, 10)),
            Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&scrubber, &move);
        if (cancel)
            scrubber.cancelInteraction();
        else
            QTest::mouseRelease(&scrubber, Qt::LeftButton, {}, QPoint(int(toX), 10));
    }
    // Declared before the scrubber, so it is destroyed after it and the delegate pointer stays
    // valid throughout.
    Numbers numbers;
    platform::Scrubber scrubber;
};

TEST_F(ScrubberCase, ProportionalLayoutReportsVisibleRangesAndCentresItems)
{
    EXPECT_DOUBLE_EQ(scrubber.itemWidth(), 20);
    ASSERT_FALSE(numbers.ranges.isEmpty());
    EXPECT_EQ(numbers.ranges.last(), (platform::ScrubberRange { 0, 5 }));
    scrubber.scrollItemAtIndexToCenter(10);
    // Item 10 spans 200 to 220; its centre 210 less half the view, 50, gives 160. Dividing by the
    // width 20 makes item 8 the first visible one.
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 160);
    EXPECT_EQ(numbers.ranges.last(), (platform::ScrubberRange { 8, 5 }));
    // The ends hold: no offset before the first item or past the last.
    scrubber.scrollItemAtIndexToCenter(0);
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 0);
    scrubber.scrollItemAtIndexToCenter(19);
    // Centring item 19 would need 390 - 50 = 340, which is held to 400 - 100 = 300.
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 300);
    // Indexes just outside 0 to 19 are ignored, not clamped to an end; the offset stays as it was.
    scrubber.scrollItemAtIndexToCenter(20);
    scrubber.scrollItemAtIndexToCenter(-1);
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 300);
    // A wider view keeps the same items in view.
    scrubber.scrollItemAtIndexToCenter(10);
    // Items become 200 / 5 = 40 wide, so keeping item 8 first means the offset moves from 160 to
    // 320.
    scrubber.setFrame(QRectF(0, 0, 200, 30));
    EXPECT_EQ(scrubber.visibleRange(), (platform::ScrubberRange { 8, 5 }));
    // Fewer items pull the offset back.
    numbers.count = 7;
    scrubber.reloadData();
    // Seven items of 40 make 280 points, and less the 200 of the view that leaves 80 as the
    // largest offset.
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 80);
}

TEST_F(ScrubberCase, DragScrollsAndRestsOnTheGridTapSelects)
{
    drag(80, 23); // 57 points: rests at 60
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 60);
    EXPECT_EQ(numbers.events, (QStringList { "begin", "finish" }));
    numbers.events.clear();
    // The view's x of 45 plus the offset 60 is 105 in the content, and 105 / 20 falls in item 5.
    QTest::mouseClick(&scrubber, Qt::LeftButton, {}, QPoint(45, 10)); // third visible item
    EXPECT_EQ(numbers.events, (QStringList { "begin", "finish", "tap 5" }));
    EXPECT_EQ(scrubber.selectedIndex(), 5);
    numbers.events.clear();
    // This would bring the offset to 120 if it were released, so returning to 60 shows that the
    // cancel restores the starting offset.
    drag(80, 20, true);
    EXPECT_DOUBLE_EQ(scrubber.contentOffset(), 60); // a cancelled drag goes back
    EXPECT_EQ(numbers.events, (QStringList { "begin", "cancel" }));
}

TEST_F(ScrubberCase, RightToLeftPutsTheFirstItemAtTheRight)
{
    // Set before the scrubber is made and loaded, since the fixture's own scrubber was already
    // loaded left to right.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    platform::Scrubber mirrored;
    mirrored.setFrame(QRectF(0, 0, 100, 30));
    mirrored.setProportionalLayout(5);
    mirrored.setDelegate(&numbers);
    mirrored.reloadData();
    // Mirrored, item 0 occupies 380 to 400 of the content, so the view must start at 300 to show
    // it. The point at 95 is then 395 in the content, inside item 0.
    EXPECT_DOUBLE_EQ(mirrored.contentOffset(), 300); // the leading end
    EXPECT_EQ(mirrored.itemIndexAt(QPointF(95, 10)), 0);
    EXPECT_EQ(mirrored.visibleRange(), (platform::ScrubberRange { 0, 5 }));
    mirrored.scrollItemAtIndexToCenter(19);
    // Item 19 now lies at 0 to 20; centring it asks for 10 - 50 = -40, which is held to 0.
    EXPECT_DOUBLE_EQ(mirrored.contentOffset(), 0);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

struct Recorder : platform::TouchInputView {
    QStringList phases;
    void touchesBeganWithEvent(const platform::TouchEvent& e) override { record("began", e); }
    void touchesMovedWithEvent(const platform::TouchEvent& e) override { record("moved", e); }
    void touchesEndedWithEvent(const platform::TouchEvent& e) override { record("ended", e); }
    void touchesCancelledWithEvent(const platform::TouchEvent& e) override { record("cancelled", e); }
    // Reads the first touch without a check, so each event must carry at least one. Only x is
    // kept, giving entries such as "moved 30".
    void record(const char* name, const platform::TouchEvent& e)
    {
        phases.append(QStringLiteral("%1 %2").arg(name).arg(e.touches.first().location.x()));
    }
};

TEST(TouchInputView, PointerStandsInForOneDirectTouch)
{
    Recorder view;
    view.setFrame(QRectF(0, 0, 200, 30));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(view.phases.isEmpty()); // only when direct touches are accepted
    view.setAcceptsDirectTouches(true);
    view.show();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), view.mapToGlobal(QPointF(30, 10)), Qt::NoButton,
        Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 10));
    // Hiding the view while the button is still down has to close the open touch, and it does so
    // as cancelled, at the last known place, 50.
    view.hide();
    EXPECT_EQ(view.phases, (QStringList { "began 10", "moved 30", "ended 30", "began 50", "cancelled 50" }));
}

} // namespace
