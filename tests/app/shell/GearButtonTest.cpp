#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/shell/window/ZVGearButton.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GearButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXPreferencesModel::resetSharedInstanceForTesting();
        QXPreferencesModel::sharedInstance().worldClockModel()->setWindowColor(0);
        window = std::make_unique<ZVMainWindow>();
        window->resize(320, 420);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        QXPreferencesModel::sharedInstance().menusModel()->setIsDeleteCityModeVisible(false);
        window.reset();
        QXPreferencesModel::resetSharedInstanceForTesting();
    }
    std::unique_ptr<ZVMainWindow> window;
};

} // namespace

// The gear has a strip of its own above the content at every width, so nothing of the clocks (a
// row's time, its delete button) lies under it.
TEST_F(GearButton, SitsAboveTheContentInBothLayouts)
{
    for (const int width : { 320, 900 }) {
        window->resize(width, 420);
        QCoreApplication::processEvents();
        const QRect gear = window->gearButton()->geometry();
        const QRect content = window->responsiveView()->geometry();
        EXPECT_LE(gear.bottom(), content.top()) << width;
        EXPECT_GT(gear.right(), content.right() - 40) << "at the trailing corner, " << width;
    }
}

// A menu choice made with the mouse leaves the keyboard where it was: the gear neither keeps it
// nor draws itself pressed or lit, and the menu opens under the gear whatever the pointer.
TEST_F(GearButton, AMenuChoiceLeavesNoFocusOrLitButtonBehind)
{
    auto* field = new QLineEdit(window.get());
    field->setGeometry(10, 40, 100, 22);
    field->show();
    field->setFocus();
    ZVGearButton* gear = window->gearButton();
    QTest::mouseClick(gear, Qt::LeftButton);
    QMenu* menu = gear->menu();
    ASSERT_TRUE(zvtest::waitUntil([menu] { return menu->isVisible(); }));
    const QPoint under = gear->mapToGlobal(gear->rect().bottomLeft());
    EXPECT_LE(std::abs(menu->pos().x() - under.x()), 1);
    EXPECT_LE(std::abs(menu->pos().y() - under.y() - 3), 1);
    window->gearMenu()->actionFor(ZVGearMenu::FloatOnTop)->trigger();
    menu->hide();
    QCoreApplication::processEvents();
    // The window's focus, whether or not the window is the active one.
    EXPECT_NE(window->focusWidget(), gear);
    EXPECT_FALSE(gear->isDown());
    EXPECT_EQ(window->focusWidget(), field);

    // Drawn: the window colour around the lighter "more" dots, no filled square.
    const QImage image = window->grab(gear->geometry()).toImage();
    const QColor background = window->palette().color(QPalette::Window);
    int light = 0;
    int asBackground = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            light += qGray(pixel.rgb()) > qGray(background.rgb()) + 40;
            asBackground += std::abs(qGray(pixel.rgb()) - qGray(background.rgb())) < 8;
        }
    }
    const int area = image.width() * image.height();
    EXPECT_GT(light, area / 40) << "the gear is drawn";
    EXPECT_GT(asBackground, area / 2) << "around it, the window shows through";
}

// Tab reaches the gear, which then shows a focus ring, and Return opens its menu.
TEST_F(GearButton, KeyboardReachesItAndOpensTheMenu)
{
    ZVGearButton* gear = window->gearButton();
    gear->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(gear->hasFocus());
    EXPECT_TRUE(gear->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(gear->focusPolicy() & Qt::ClickFocus);
    QTest::keyClick(gear, Qt::Key_Return);
    ASSERT_TRUE(zvtest::waitUntil([gear] { return gear->menu()->isVisible(); }));
    gear->menu()->hide();
    EXPECT_FALSE(gear->accessibleName().isEmpty());
}

// The button is 0.7 opaque while its window is the active one and 0.4 otherwise; its menu takes
// the window colour's dark look over the dark window and the light one over the white window.
TEST_F(GearButton, FollowsItsWindowsActivationAndColour)
{
    ZVGearButton* gear = window->gearButton();
    EXPECT_DOUBLE_EQ(gear->alphaValue(), 0.7);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_DOUBLE_EQ(gear->alphaValue(), 0.4);

    for (const qint64 windowColor : { 0, 3, 1 }) {
        QXPreferencesModel::sharedInstance().worldClockModel()->setWindowColor(windowColor);
        gear->showMenu();
        QMenu* menu = gear->menu();
        ASSERT_TRUE(zvtest::waitUntil([menu] { return menu->isVisible(); }));
        const QColor back = menu->palette().color(QPalette::Window);
        const QColor text = menu->palette().color(QPalette::WindowText);
        EXPECT_EQ(qGray(back.rgb()) < 128, windowColor != 1) << windowColor;
        EXPECT_GE(QXColorContrast::contrastRatio(text, back), 4.5) << windowColor;
        menu->hide();
    }
}

// Right to left the gear's dots are drawn from the first showing, before anything lays the button
// out again.
TEST(GearButtonRightToLeft, ItsDotsShowFromTheStart)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QXPreferencesModel::resetSharedInstanceForTesting();
    {
        ZVMainWindow window;
        window.resize(320, 420);
        window.show();
        QCoreApplication::processEvents();
        ZVGearButton* gear = window.gearButton();
        const QImage image = window.grab(gear->geometry()).toImage();
        int darkest = 255;
        int lightest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
                lightest = std::max(lightest, qGray(image.pixel(x, y)));
            }
        }
        EXPECT_GT(lightest - darkest, 40) << "the gear shows no dots";
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QXPreferencesModel::resetSharedInstanceForTesting();
}
