/*
 * Checks which screen is taken as the user's and how a window is centred on it. The program may
 * install a provider function; its answer counts only if it is a connected screen, and otherwise
 * the primary one is used.
 */
#include "platform/ui/UserScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class UserScreenTest : public ::testing::Test {
protected:
    // The provider is static and would carry over into later tests. TearDown also runs when an
    // ASSERT has ended the test early.
    void TearDown() override { platform::UserScreen::setProvider(nullptr); }
};

TEST_F(UserScreenTest, IsThePrimaryUnlessTheProgramTellsAConnectedOne)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(platform::UserScreen::current(), primary);
    platform::UserScreen::setProvider([] { return nullptr; });
    EXPECT_EQ(platform::UserScreen::current(), primary);
    platform::UserScreen::setProvider([primary] { return primary; });
    EXPECT_EQ(platform::UserScreen::current(), primary);
    // A screen object that is no longer connected (here: no screen at all) is not used.
    platform::UserScreen::setProvider([] { return reinterpret_cast<QScreen*>(0x10); });
    // The address 0x10 holds no object, so the pointer may be compared with the connected screens
    // but not read through.
    EXPECT_EQ(platform::UserScreen::current(), primary);
}

TEST_F(UserScreenTest, CentresAWindowNotShownAndLeavesAShownOneWhereItIs)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget hidden;
    hidden.resize(200, 100);
    hidden.move(area.topLeft());
    platform::UserScreen::centre(&hidden);
    // On an area of 1440x900 at the origin, both centres are (719, 449) with the window at (620,
    // 400).
    EXPECT_EQ(hidden.frameGeometry().center(), area.center());

    QWidget shown;
    shown.resize(200, 100);
    shown.move(area.topLeft() + QPoint(5, 5));
    shown.show();
    // Read after show(), because the window system may have placed the window elsewhere than
    // asked.
    const QPoint where = shown.pos();
    platform::UserScreen::centre(&shown);
    EXPECT_EQ(shown.pos(), where);
}

} // namespace
