/*
 * Drives the main window's controller from outside: the fixture builds a new controller over a
 * fixed screen and status item, a test calls completeInit() to make the window, then opens, closes
 * or changes mode and compares the window with the shared timer, settings, pop-up and notices.
 * Those shared objects outlive a single test, so the fixture puts the timer and the panel settings
 * back before each one, and tests that change the text size or window colour restore it
 * themselves. The start-up test needs no window: it hands counting hooks to a start-up controller
 * and checks their order and number.
 */
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/images/QXImageView.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/popups/QXPopUpPanel.h"
#include "app/shell/window/QXMasterView.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVMainWindowController.h"
#include "app/shell/window/ZVStartupController.h"
#include "app/shell/window/ZVTemporaryMessage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// SetUp() stops short of completeInit(), so window() is null until a test calls it. That lets a
// test store a mode or a frame first and see it picked up when the window is made.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before menusModel() is fetched, since a pointer taken earlier could
        // belong to the old instance.
        QXPreferencesModel::resetSharedInstanceForTesting();
        // The stored window and panel settings start as on a first launch, whatever other tests
        // of this program switched on.
        ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
        // Floating has to be off at the start: in modes 0 and 1 it decides whether losing
        // activation closes the window, and several tests rely on that close without setting it.
        menus->setIsFloatingOnTop(false);
        menus->setIsCalendarPanelVisible(false);
        menus->setIsMeetingPlannerSliderVisible(false);
        menus->setIsTakeABreakOn(false);
        // The timer is shared by the whole program, so a planned time left by an earlier test
        // would otherwise show up here.
        QXTimer::sharedTimer().resetDoubleTimeValue();
        controller = std::make_unique<ZVMainWindowController>();
        // The answer is the same for any frame asked about. The rectangles count upwards from the
        // bottom: an available height of 875 out of 900 leaves 25 points at the top, so the
        // available area starts at y = 25 in window coordinates. The last number is how many
        // screens are connected.
        controller->setScreenProvider([](const std::optional<QRect>&) {
            return ZVMainWindowController::ScreenInfo { { 0, 0, 1440, 900 }, { 0, 0, 1440, 875 }, 900, 2 };
        });
        // The item spans x from 1320 to 1340; the attached window's expected place is worked out
        // from that right edge.
        controller->setItemFrameProvider([] { return std::optional<QRect>(QRect(1320, 1, 20, 22)); });
        // Both handlers write into the fixture, so the controller must not outlive it.
        controller->setHighlightHandler([this](bool on) { highlighted = on; });
        controller->setStatusItemHiddenHandler([this](bool hidden) { itemHidden = hidden; });
    }
    // The controller goes here rather than with the fixture's members: the two flags below are
    // declared after it and would be destroyed first, while its handlers still refer to them.
    void TearDown() override { controller.reset(); }
    ZVMainWindow* window() const { return controller->window(); }
    std::unique_ptr<ZVMainWindowController> controller;
    // Holds the last value the controller reported, and stays false if the handler was never
    // called.
    bool highlighted = false;
    bool itemHidden = false;
};

} // namespace

TEST_F(MainWindow, RequestsBeforeTheWindowExistsDoNothing)
{
    // Neither call may create the window or light up the status item; both are simply dropped
    // until completeInit() has run.
    controller->openWindow();
    controller->toggleWindow();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(highlighted);
}

TEST_F(MainWindow, ToggleAndDeactivationPerMode)
{
    controller->completeInit();
    struct Case {
        int mode;
        bool floating;
        bool toggleCloses;
        bool deactivationCloses;
    };
    // Modes 0 and 1 close on a second toggle whether floating or not, but floating keeps them open
    // when another program takes activation. Modes 2 and 3 stay open in both situations.
    const Case cases[] = {
        { 0, false, true, true },
        { 0, true, true, false },
        { 1, false, true, true },
        { 1, true, true, false },
        { 2, false, false, false },
        { 3, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " floating " << c.floating);
        controller->setDetachWindowMode(c.mode);
        controller->setIsFloatingOnTop(c.floating);
        // Mode 3 is the one mode that hides the status item; going back to another mode has to
        // show it again.
        EXPECT_EQ(itemHidden, c.mode == 3);
        // Each case starts from a closed window, so the first toggle has to open it whatever the
        // case before left behind.
        controller->closeWindow();
        controller->toggleWindow();
        ASSERT_TRUE(window()->isVisible());
        EXPECT_TRUE(highlighted);
        // The window date is active exactly while the window is shown here, so it is checked
        // together with the highlight on opening and on closing.
        EXPECT_TRUE(QXTimer::sharedTimer().isWindowDateActive());
        controller->toggleWindow();
        EXPECT_EQ(window()->isVisible(), !c.toggleCloses);
        // Where the toggle closed the window this brings it back, so the loss of activation is
        // tested on an open window in every mode.
        controller->openWindow();
        controller->applicationDidResignActive();
        EXPECT_EQ(window()->isVisible(), !c.deactivationCloses);
        if (!window()->isVisible()) {
            EXPECT_FALSE(highlighted);
            EXPECT_FALSE(QXTimer::sharedTimer().isWindowDateActive());
        }
    }
}

TEST_F(MainWindow, AttachedWindowSitsUnderTheItemAndStaysNarrow)
{
    controller->completeInit();
    controller->setDetachWindowMode(0);
    window()->resize(400, 300);
    controller->openWindow();
    // y-down: the available area's top is 25 down, the window hangs one point under it.
    EXPECT_EQ(window()->geometry(), QRect(940, 26, 400, 300));
    // The narrow limit belongs to the attached mode only; leaving for mode 2 must lift it again,
    // or the user could not widen the decorated window.
    EXPECT_LE(window()->maximumWidth(), 549);
    controller->setDetachWindowMode(2);
    EXPECT_GT(window()->maximumWidth(), 549);
}

TEST_F(MainWindow, ChangingTheModeKeepsTheWindowShownAndThePlannedTime)
{
    controller->completeInit();
    controller->setDetachWindowMode(2);
    controller->openWindow();
    // Only a value other than zero matters: closing the window sets the planned time to 0, so a
    // mode change that closed and reopened it on the way would be caught by the check after the
    // loop.
    QXTimer::sharedTimer().setDoubleTimeValue(40);
    ASSERT_NE(QXTimer::sharedTimer().doubleTimeValue(), 0);
    for (int mode : { 0, 1, 3, 2 }) {
        controller->setDetachWindowMode(mode);
        EXPECT_TRUE(window()->isVisible()) << mode;
    }
    EXPECT_NE(QXTimer::sharedTimer().doubleTimeValue(), 0);
    // Through the settings model too.
    QXPreferencesModel::sharedInstance().generalModel()->setDetachWindowMode(1);
    // The controller follows the settings model by itself, with no direct call from the test.
    EXPECT_EQ(controller->detachWindowMode(), 1);
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(MainWindow, EveryWayOfClosingEndsThePlannedTimeAndWhatFloatsBesideTheWindow)
{
    controller->completeInit();
    QXTimer& timer = QXTimer::sharedTimer();
    struct Case {
        const char* path;
        int mode;
        std::function<void()> close;
    };
    // Each path runs in a mode where it really closes the window: a toggle or lost activation does
    // so in mode 0 with floating off, while mode 2 has the desktop's own close button.
    const Case cases[] = {
        { "status item or hot key", 0, [this] { controller->toggleWindow(); } },
        // The first Escape goes to the pop-up, which closes; the second closes the window.
        { "Escape", 1,
            [this] {
                QTest::keyClick(window(), Qt::Key_Escape);
                EXPECT_EQ(QXPopUpPanel::sharedInstance().panelControllerStatusType(), QXPopUpPanel::None);
                QTest::keyClick(window(), Qt::Key_Escape);
            } },
        { "click in another program", 0, [this] { controller->applicationDidResignActive(); } },
        { "the desktop's close button", 2, [this] { window()->close(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        controller->setDetachWindowMode(c.mode);
        controller->openWindow();
        ASSERT_TRUE(window()->isVisible());
        // The pop-up needs a view inside the window to sit beside. It is deleted at the end of the
        // pass, once the pop-up that was placed by it has closed.
        auto* row = new platform::View(window());
        row->setGeometry(10, 10, 100, 40);
        QXPopUpPanel::sharedInstance().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking(
            QStringLiteral("paris"), row, false);
        ASSERT_EQ(QXPopUpPanel::sharedInstance().panelControllerStatusType(), QXPopUpPanel::WorldClock);
        // Both planned offsets are set, the time and the date, because every path has to clear
        // both and not just the one last used.
        timer.setDoubleTimeValue(40);
        timer.setDoubleDateValue(2);
        ASSERT_TRUE(timer.isWindowDateActive());

        c.close();
        EXPECT_FALSE(window()->isVisible());
        EXPECT_EQ(timer.doubleTimeValue(), 0);
        EXPECT_EQ(timer.doubleDateValue(), 0);
        EXPECT_FALSE(timer.isWindowDateActive()) << "the window's clocks keep the time they showed";
        // The pop-up is a shared panel and not part of the controller, so closing the window has
        // to dismiss it explicitly or it would be left alone on the screen.
        EXPECT_EQ(QXPopUpPanel::sharedInstance().panelControllerStatusType(), QXPopUpPanel::None);
        EXPECT_FALSE(highlighted);
        delete row;
    }
}

TEST_F(MainWindow, DeleteModeHoldsTheClocksAtTheLiveTime)
{
    controller->completeInit();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    QXTimer& timer = QXTimer::sharedTimer();
    timer.setDoubleTimeValue(12.5);
    menus->setIsDeleteCityModeVisible(true);
    EXPECT_TRUE(timer.isDeleteCityModeVisible());
    // Entering delete mode drops the 12.5 planned before, and the timer then refuses new values: 0
    // + 7.5 below still reads 0.
    EXPECT_EQ(timer.doubleTimeValue(), 0);
    // A swipe on the list or the map adds to the planned time; it stays at the live time.
    timer.setDoubleTimeValue(timer.doubleTimeValue() + 7.5);
    EXPECT_EQ(timer.doubleTimeValue(), 0);
    menus->setIsDeleteCityModeVisible(false);
    EXPECT_FALSE(timer.isDeleteCityModeVisible());
    timer.setDoubleTimeValue(7.5);
    // The refused 7.5 is not kept for later; the timer takes values again only from the next call
    // after delete mode ends.
    EXPECT_EQ(timer.doubleTimeValue(), 7.5);
}

TEST_F(MainWindow, TheModeAndOpeningAreAnnouncedToTheCompactPanels)
{
    QStringList heard;
    QObject listener;
    for (const char* name :
        { "ZVWindowWillGoMenuBarMode", "ZVWindowWillExitMenuBarMode", "ZVWindowDidMenuBarOpen" })
        platform::NotificationCenter::defaultCenter().addObserver(&listener, QString::fromLatin1(name),
            [&heard](const platform::Notification& notice) { heard << notice.name; });
    controller->completeInit();
    controller->setDetachWindowMode(3);
    // Drops the notices from start-up and from entering mode 3, so the list starts with the change
    // into mode 0.
    heard.clear();
    controller->setDetachWindowMode(0);
    controller->openWindow();
    controller->setDetachWindowMode(2);
    controller->openWindow();
    controller->setDetachWindowMode(1);
    controller->openWindow();
    // Mode 0 gives the "go" notice and its opening the "open" one. Mode 2 gives "exit" and opens
    // in silence. Mode 1 gives "exit" again, although mode 0 was already left, yet its opening is
    // announced like that of mode 0.
    EXPECT_EQ(heard,
        (QStringList { "ZVWindowWillGoMenuBarMode", "ZVWindowDidMenuBarOpen", "ZVWindowWillExitMenuBarMode",
            "ZVWindowWillExitMenuBarMode", "ZVWindowDidMenuBarOpen" }));
    // The notification centre is shared and the callback writes to a local list, so the observer
    // is removed before that list goes away.
    platform::NotificationCenter::defaultCenter().removeObserver(&listener);
}

TEST_F(MainWindow, EscapeClosesWhatIsOpenFirst)
{
    controller->completeInit();
    controller->setDetachWindowMode(2);
    controller->openWindow();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    menus->setIsDeleteCityModeVisible(true);
    menus->setIsGoToDateVisible(true);
    // One key press closes one thing: delete mode first, then the date panel, then the window.
    // Both panels are opened beforehand so that the order between them is tested too.
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(menus->isDeleteCityModeVisible());
    EXPECT_TRUE(menus->isGoToDateVisible());
    EXPECT_TRUE(window()->isVisible());
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(menus->isGoToDateVisible());
    EXPECT_TRUE(window()->isVisible());
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(MainWindow, GearMenuTitlesAndBindings)
{
    controller->completeInit();
    ZVGearMenu* gear = window()->gearMenu();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    EXPECT_EQ(gear->actionFor(ZVGearMenu::Calendar)->text(), QXMessagesObject::gearMenumacOSIsOn(2, false));
    EXPECT_EQ(gear->actionFor(ZVGearMenu::Quit)->text(), QXMessagesObject::gearMenumacOSIsOn(11, false));
    const QString off = gear->actionFor(ZVGearMenu::TakeABreak)->text();
    menus->setIsTakeABreakOn(true);
    // The title itself changes with the setting, so comparing it with the earlier text shows that
    // the menu follows the model without being reopened.
    EXPECT_NE(gear->actionFor(ZVGearMenu::TakeABreak)->text(), off);
    EXPECT_EQ(gear->actionFor(ZVGearMenu::TakeABreak)->text(), QXMessagesObject::gearMenumacOSIsOn(4, true));

    gear->actionFor(ZVGearMenu::FloatOnTop)->trigger();
    // The action writes to the settings model and the controller picks the change up from there;
    // the lines after it test the opposite way, from the model to the menu.
    EXPECT_TRUE(menus->isFloatingOnTop());
    EXPECT_TRUE(controller->isFloatingOnTop());
    menus->setIsCalendarPanelVisible(true);
    EXPECT_TRUE(gear->actionFor(ZVGearMenu::Calendar)->isChecked());
    menus->setIsAddCityPanelVisible(true);
    EXPECT_FALSE(gear->actionFor(ZVGearMenu::DeleteCity)->isEnabled());
}

TEST_F(MainWindow, TemporaryMessageFadeRemovesOnlyItsOwnBox)
{
    controller->completeInit();
    controller->openWindow();
    ZVTemporaryMessage* messages = controller->temporaryMessage();
    messages->showMessage(QStringLiteral("first"), QImage(), 1.5f, window());
    // A QPointer turns null when its widget is deleted, which is how the test sees the first box
    // disappear without touching freed memory.
    QPointer<QWidget> first = messages->messageView();
    ASSERT_TRUE(first);
    // Starts the fade at once instead of waiting out the 1.5 seconds, so the second message
    // arrives while the first box is still fading.
    messages->fireDisplayTimer(); // the fade of the first message starts
    messages->showMessage(QStringLiteral("second"), QImage(), 1.5f, window());
    QPointer<QWidget> second = messages->messageView();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // When the first fade ends it must remove the box it was started for. If it removed the
    // current one instead, the second message would vanish early.
    EXPECT_TRUE(zvtest::waitUntil([&] { return !first; }));
    EXPECT_TRUE(second);
    EXPECT_EQ(messages->messageView(), second);
    EXPECT_LE(second->width(), 300);

    messages->showMessage(QStringLiteral("no window"), QImage(), 1.5f, nullptr);
    // Without an active window (offscreen) nothing is shown.
    if (!QApplication::activeWindow()) {
        EXPECT_EQ(messages->messageView(), nullptr);
    }
}

// The message's text follows the user's text size, as every label does: larger at the largest
// size, back to the body size at the default one, and still inside its box.
TEST_F(MainWindow, TemporaryMessageTextFollowsTheTextSize)
{
    controller->completeInit();
    controller->setDetachWindowMode(2);
    window()->resize(320, 400);
    controller->openWindow();
    QXFontManager& fonts = QXFontManager::sharedInstance();
    // The font manager is shared, so the size is put back at the end for the tests that follow.
    const QString before = fonts.macOSPreferredContentSizeCategory();
    ZVTemporaryMessage* messages = controller->temporaryMessage();
    QMap<QString, double> heights;
    for (const char* size : { "NSCTContentSizeCategoryL", "NSCTContentSizeCategoryAccessibilityXXXL" }) {
        SCOPED_TRACE(size);
        fonts.setMacOSPreferredContentSizeCategory(QString::fromLatin1(size));
        fonts.notifyNeedUIRefresh();
        messages->showMessage(QStringLiteral("Take a Break Activated"), QImage(), 1.5f, window());
        ASSERT_NE(messages->messageView(), nullptr);
        auto* label = messages->messageView()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        const QFont body = fonts.qxPreferredFontForTextStyle(0);
        // QFontInfo gives the size of the font really used, so the comparison holds even where a
        // font was set in points and its own pixelSize() would be -1.
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), QFontInfo(body).pixelSize());
        heights[QString::fromLatin1(size)] = QFontMetricsF(label->font()).height();
        // The box holds every line of the text at its width.
        messages->messageView()->layout()->activate();
        // The layout was activated just before, as a new box may not have been laid out yet and
        // the label's height would be meaningless. heightForWidth() is the height the wrapped text
        // needs at that width.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        messages->removeCurrentMessage();
    }
    EXPECT_GT(heights.value(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL")),
        heights.value(QStringLiteral("NSCTContentSizeCategoryL")) * 1.3);
    fonts.setMacOSPreferredContentSizeCategory(before);
    fonts.notifyNeedUIRefresh();
}

// The message reads in every window colour: its text stands out from its card, and its icon is
// drawn in the window's tertiary label colour.
TEST_F(MainWindow, TemporaryMessageReadsInEveryWindowColour)
{
    controller->completeInit();
    controller->setDetachWindowMode(2);
    window()->resize(320, 400);
    controller->openWindow();
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    const qint64 before = appearance->windowColor();
    QImage cup(48, 48, QImage::Format_ARGB32_Premultiplied);
    cup.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on, so nothing is still
        // drawing on it.
        QPainter painter(&cup);
        painter.fillRect(QRect(12, 12, 24, 24), Qt::white);
    }
    for (const qint64 colour : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(colour);
        appearance->setWindowColor(colour);
        ZVTemporaryMessage* messages = controller->temporaryMessage();
        messages->showMessage(QStringLiteral("Take a Break Activated"), cup, 1.5f, window());
        QWidget* box = messages->messageView();
        ASSERT_NE(box, nullptr);
        auto* icon = box->findChild<QXImageView*>();
        ASSERT_NE(icon, nullptr) << "the icon is shown";
        ASSERT_TRUE(icon->tintColor().has_value());
        // The expected colour is read after the window colour was set, because label colours
        // depend on that setting.
        EXPECT_EQ(*icon->tintColor(), QXColor::qxTertiaryLabelColor());
        auto* label = box->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        const QImage shot = box->grab().toImage();
        // One pixel near the top edge, above the text, stands for the card's own grey.
        const int plate = qGray(shot.pixel(box->width() / 2, 3));
        const QRect text = label->geometry();
        // Finds the pixel in the text's rectangle that differs most from the card. On a card of
        // grey 40, for example, some pixel must be lighter than 160; text in nearly the card's
        // colour fails.
        int farthest = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                farthest = std::max(farthest, std::abs(qGray(shot.pixel(x, y)) - plate));
        EXPECT_GT(farthest, 120) << "text against a card of grey " << plate;
        messages->removeCurrentMessage();
    }
    // The window colour is a stored setting, so the earlier one is put back.
    appearance->setWindowColor(before);
}

// The root view is the group assistive technologies name "Zonavia Window"; hung from the status
// item the window has round corners, clipped; the decorated modes keep the desktop's frame.
TEST_F(MainWindow, RootViewIsANamedGroupAndRoundsTheAttachedWindow)
{
    controller->completeInit();
    QXMasterView* root = window()->masterView();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(root);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Grouping);
    EXPECT_EQ(accessible->text(QAccessible::Name),
        QXMessagesObject::QXLocalizeString(QStringLiteral("Zonavia Window")));

    controller->setDetachWindowMode(0);
    window()->resize(320, 400);
    controller->openWindow();
    // Lets pending show and resize events run, so the mask is read for the final size of 320 by
    // 400.
    QCoreApplication::processEvents();
    const QRegion clip = window()->mask();
    // A window without a mask returns an empty region, which contains no corner either; without
    // this check the corner tests below would pass with no clipping at all.
    ASSERT_FALSE(clip.isEmpty());
    EXPECT_TRUE(clip.contains(QPoint(160, 200)));
    EXPECT_TRUE(clip.contains(QPoint(160, 1)));
    for (const QPoint corner : { QPoint(0, 0), QPoint(319, 0), QPoint(0, 399), QPoint(319, 399) })
        EXPECT_FALSE(clip.contains(corner)) << corner.x() << "," << corner.y();
    controller->setDetachWindowMode(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window()->mask().isEmpty());
}

TEST(Startup, CreationOrderLaunchKindsAndEarlyRequests)
{
    struct Case {
        int kind;
        bool visibleAtLaunch;
        int opensAtOnce;
        int opensQueued;
        int whatsNew;
    };
    // The numbers split openings by moment: those made inside initCustomControl() and those that
    // wait for the event loop. A first launch with the window set visible gives 1 at once and 1
    // queued, so 2 in all, and a later reopen makes it 3.
    const Case cases[] = {
        { ZVStartupController::FirstLaunch, false, 1, 0, 0 },
        { ZVStartupController::FirstLaunch, true, 1, 1, 0 },
        { ZVStartupController::FirstAfterPreviousVersion, false, 0, 0, 1 },
        { ZVStartupController::FirstAfterPreviousVersion, true, 0, 1, 1 },
        { ZVStartupController::SameBuild, false, 0, 0, 0 },
        { ZVStartupController::SameBuild, true, 0, 1, 0 },
        { ZVStartupController::NewerBuild, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " visible " << c.visibleAtLaunch);
        std::vector<std::string> order;
        int opens = 0;
        int whatsNew = 0;
        ZVStartupController::Hooks hooks;
        // Each step only notes its name, so the recorded list shows both the order and that no
        // step ran twice.
        for (const char* name : { "timer", "fonts", "keyboardShortcuts", "preferences", "windowController",
                 "completeInit", "menus", "shortcutEvents", "takeABreak", "containers" })
            hooks.steps.push_back({ name, [&order, name] { order.emplace_back(name); } });
        hooks.launchKind = [&c] { return c.kind; };
        hooks.isVisibleAtLaunch = [&c] { return c.visibleAtLaunch; };
        hooks.openWindow = [&opens] { ++opens; };
        hooks.openWhatsNew = [&whatsNew] { ++whatsNew; };
        ZVStartupController startup(hooks);
        startup.applicationShouldHandleReopen();
        EXPECT_EQ(opens, 0) << "a reopen before start-up completed is ignored";
        startup.initCustomControl();
        EXPECT_TRUE(startup.isInitComplete());
        EXPECT_EQ(order,
            (std::vector<std::string> { "timer", "fonts", "keyboardShortcuts", "preferences",
                "windowController", "completeInit", "menus", "shortcutEvents", "takeABreak", "containers" }));
        EXPECT_EQ(opens, c.opensAtOnce);
        // Runs what start-up put in the event queue; before this call the queued opening must not
        // have been counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(opens, c.opensAtOnce + c.opensQueued);
        EXPECT_EQ(whatsNew, c.whatsNew);
        startup.initCustomControl();
        EXPECT_EQ(order.size(), 10u) << "start-up runs once";
        startup.applicationShouldHandleReopen();
        EXPECT_EQ(opens, c.opensAtOnce + c.opensQueued + 1);
    }
}

TEST_F(MainWindow, TheClickThatTookActivationAwayDoesNotReopen)
{
    controller->completeInit();
    controller->setDetachWindowMode(0);
    controller->openWindow();
    // Clicking the status item first takes activation away (the window closes), then toggles.
    controller->applicationDidResignActive();
    // Only this one toggle is swallowed, as it belongs to the click that closed the window; the
    // next toggle opens it as usual.
    controller->toggleWindow();
    EXPECT_FALSE(window()->isVisible());
    controller->toggleWindow();
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(MainWindow, DecoratedFrameIsStoredYUpAndRestored)
{
    controller->completeInit();
    controller->setDetachWindowMode(2);
    controller->openWindow();
    window()->setGeometry(100, 50, 400, 300);
    // The primary screen of the fixture is 900 high: the bottom edge at 350 is 550 above it.
    EXPECT_EQ(
        QXPreferencesDB::sharedInstance().stringForKey(QString::fromLatin1(ZVMainWindowController::frameKey)),
        QStringLiteral("{{100, 550}, {400, 300}}"));

    // The attached mode leaves the stored frame alone.
    controller->setDetachWindowMode(0);
    window()->resize(380, 300);
    EXPECT_EQ(
        QXPreferencesDB::sharedInstance().stringForKey(QString::fromLatin1(ZVMainWindowController::frameKey)),
        QStringLiteral("{{100, 550}, {400, 300}}"));

    // With one screen connected, a frame kept on a screen not connected now stays as it is,
    // wherever the window goes; one on the connected screen follows the window.
    controller->setScreenProvider([](const std::optional<QRect>&) {
        // The same screen as in the fixture, but with a count of 1 instead of 2, which is what
        // makes a far-off stored frame count as being on a missing screen.
        return ZVMainWindowController::ScreenInfo { { 0, 0, 1440, 900 }, { 0, 0, 1440, 875 }, 900, 1 };
    });
    const QString frameKey = QString::fromLatin1(ZVMainWindowController::frameKey);
    // Written while the attached mode is on, which does not store frames, so the value is still
    // there when mode 2 returns. x = 5000 lies far beyond the 1440 wide screen.
    QXPreferencesDB::sharedInstance().updateStringForkey(QStringLiteral("{{5000, 550}, {400, 300}}"), frameKey);
    controller->setDetachWindowMode(2);
    window()->setGeometry(200, 60, 400, 300);
    EXPECT_EQ(QXPreferencesDB::sharedInstance().stringForKey(frameKey), QStringLiteral("{{5000, 550}, {400, 300}}"));
    QXPreferencesDB::sharedInstance().updateStringForkey(QStringLiteral("{{100, 550}, {400, 300}}"), frameKey);
    window()->setGeometry(120, 60, 400, 300);
    // The window's bottom edge is at 60 + 300 = 360, which is 900 - 360 = 540 above the bottom of
    // the screen.
    EXPECT_EQ(QXPreferencesDB::sharedInstance().stringForKey(frameKey), QStringLiteral("{{120, 540}, {400, 300}}"));

    // A damaged stored frame leaves the window where the desktop puts it.
    QXPreferencesDB::sharedInstance().updateStringForkey(
        QStringLiteral("{{100, nonsense}}"), QString::fromLatin1(ZVMainWindowController::frameKey));
    // A second controller is needed because the stored frame is applied when a window is made, and
    // the fixture's window already exists.
    auto other = std::make_unique<ZVMainWindowController>();
    other->setScreenProvider([](const std::optional<QRect>&) {
        return ZVMainWindowController::ScreenInfo { { 0, 0, 1440, 900 }, { 0, 0, 1440, 875 }, 900, 2 };
    });
    QXPreferencesModel::sharedInstance().generalModel()->setDetachWindowMode(2);
    other->completeInit();
    EXPECT_NE(other->window()->geometry(), QRect(100, 50, 400, 300));
}

TEST_F(MainWindow, StoredFrameComesBackOnTheNextStart)
{
    // Mode and frame are stored before completeInit(), as they would be from an earlier run.
    QXPreferencesModel::sharedInstance().generalModel()->setDetachWindowMode(2);
    QXPreferencesDB::sharedInstance().updateStringForkey(
        QStringLiteral("{{20, 250}, {400, 300}}"), QString::fromLatin1(ZVMainWindowController::frameKey));
    controller->completeInit();
    // y-down top = 900 - (250 + 300).
    EXPECT_EQ(window()->geometry(), QRect(20, 350, 400, 300));
}

// A minimized window comes back through every way of opening it (the item, the hot key, a second
// start): in a mode that closes on a click of the item, that click opens it instead.
TEST_F(MainWindow, AMinimizedWindowIsBroughtBack)
{
    controller->completeInit();
    for (const int mode : { 1, 2 }) {
        SCOPED_TRACE(mode);
        controller->setDetachWindowMode(mode);
        controller->openWindow();
        // Qt still counts a minimized window as visible, so a toggle going by isVisible() alone
        // would close it in mode 1. Adding the flag to the present state keeps the other state
        // flags.
        window()->setWindowState(window()->windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(window()->isMinimized());
        controller->toggleWindow();
        EXPECT_TRUE(window()->isVisible());
        EXPECT_FALSE(window()->isMinimized());
        // Minimized once more, so that openWindow() is tested on its own and not on a window the
        // toggle has already restored.
        window()->setWindowState(window()->windowState() | Qt::WindowMinimized);
        controller->openWindow();
        EXPECT_FALSE(window()->isMinimized());
    }
}
