#include "platform/ui/statusitem/StatusStripWindow.h"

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
