#include "platform/ui/statusitem/StatusStripWindow.h"
#include "platform/ui/statusitem/DBusStatusItem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StatusStripWindow, SitsTopRightOrWhereTheUserPutIt)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    platform::StatusStripWindow strip;
    QWidget content; // destroyed first: the strip holds it as a child
    content.resize(80, 22);
    strip.setContent(&content);
    strip.show();
    EXPECT_EQ(strip.size(), QSize(80, 22));
    EXPECT_EQ(strip.pos(), QPoint(area.right() + 1 - 80, area.top()));

    // The row grows: the strip follows and keeps to the edge.
    content.resize(120, 22);
    EXPECT_EQ(strip.pos(), QPoint(area.right() + 1 - 120, area.top()));

    strip.setRememberedPosition(area.topLeft() + QPoint(30, 40));
    EXPECT_EQ(strip.pos(), area.topLeft() + QPoint(30, 40));
    // Put a little left of the top right corner, it grows towards the screen's inside, and goes
    // back to its place when it shrinks.
    const QRect whole = screen->geometry();
    strip.setRememberedPosition(QPoint(whole.right() + 1 - 150, whole.top()));
    EXPECT_EQ(strip.geometry().right(), whole.right() - 30);
    content.resize(400, 22);
    EXPECT_EQ(strip.geometry(), QRect(whole.right() + 1 - 400, whole.top(), 400, 22));
    content.resize(120, 22);
    EXPECT_EQ(strip.pos(), QPoint(whole.right() + 1 - 150, whole.top()));
    // A position on no screen (a screen that is gone) falls back to the top right.
    strip.setRememberedPosition(QPoint(-100000, -100000));
    EXPECT_EQ(strip.pos(), QPoint(area.right() + 1 - 120, area.top()));
}

TEST(StatusStripWindow, MiddleButtonDragMovesAndReportsThePosition)
{
    platform::StatusStripWindow strip;
    QWidget content;
    content.resize(60, 22);
    strip.setContent(&content);
    strip.setRememberedPosition(QPoint(100, 100));
    strip.show();
    QSignalSpy moved(&strip, &platform::StatusStripWindow::moved);
    QTest::mousePress(&strip, Qt::MiddleButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), strip.mapToGlobal(QPointF(25, 15)), Qt::NoButton,
        Qt::MiddleButton, {});
    QCoreApplication::sendEvent(&strip, &move);
    QTest::mouseRelease(&strip, Qt::MiddleButton, {}, QPoint(25, 15));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toPoint(), QPoint(120, 110));
}

} // namespace

// Before any click a panel's item is taken to sit where the panel keeps its tray items: at the
// right end of a top or bottom panel, at the bottom end of a side panel, on the free side of it.
TEST(DBusStatusItem, ATrayPlaceOnThePanelsEdge)
{
    const QRect screen(0, 0, 1440, 900);
    struct Case {
        const char* panel;
        QRect available;
        QRect place;
    } cases[] = {
        { "none", screen, QRect() },
        { "top", QRect(0, 26, 1440, 874), QRect(1439, 25, 1, 1) },
        { "bottom", QRect(0, 0, 1440, 860), QRect(1439, 860, 1, 1) },
        { "left", QRect(48, 0, 1392, 900), QRect(48, 899, 1, 1) },
        { "right", QRect(0, 0, 1392, 900), QRect(1391, 899, 1, 1) },
        { "top and a thinner left", QRect(20, 30, 1420, 870), QRect(1439, 29, 1, 1) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DBusStatusItem::trayPlace(screen, c.available), c.place) << c.panel;
}
