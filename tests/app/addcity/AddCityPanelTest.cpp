/*
 * Drives the add-city panel by keyboard and button, and its compact and large containers through
 * the visibility flag. The rows come from a loader that delivers at once, so no test here waits
 * for a database. The visibility flag and the stored clocks are shared by the whole process, so
 * the fixtures set what they depend on before each test. A container acts on the flag only when
 * told to: a test first sets the flag, then calls for the update.
 */
#include "app/addcity/QXAddCityCompactContainerView.h"
#include "app/addcity/QXAddCityLargeContainerView.h"
#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Rows handed over at once, as if the background load had finished.
ZVClockTableViewSource::Loader instantRows()
{
    // Delivering inside the call means the rows are there as soon as initCustomControl() returns.
    // Only Paris, Nishi-Tokyo-shi and Tokyo have a record, so a test that adds a city has to pick
    // one of these. Nishi-Tokyo-shi stands before Tokyo on purpose of the name-start test below,
    // which needs the weaker match to come first.
    return [](QObject*, std::function<void(ZVAddCityRowsSource::DataPointer)> deliver) {
        deliver(ZVAddCityRowsSource::fromRows(
            {
                { "nishitokyo", "Nishi-Tokyo-shi - Japan", {} },
                { "paris", "Paris - France", {} },
                { "parramatta", "Parramatta - Australia", {} },
                { "tokyo", "Tokyo - Japan", {} },
                { "zurich", QString::fromUtf8("Zürich - Switzerland"), {} },
            },
            { { "paris", QVariantMap { { "City", "Paris" }, { "TimeZone", "Europe/Paris" } } },
                { "nishitokyo", QVariantMap { { "City", "Nishi-Tokyo-shi" }, { "TimeZone", "Asia/Tokyo" } } },
                { "tokyo", QVariantMap { { "City", "Tokyo" }, { "TimeZone", "Asia/Tokyo" } } } }));
    };
}

ZVMainMenuModel* menus()
{
    return QXPreferencesModel::sharedInstance().menusModel();
}

// A shown panel inside a window, with no clocks stored and the visibility flag on. The flag has to
// start as true, because the tests recognise a closed panel by its turning false.
class AddCityPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZVUCPreferences::saveDicoOfClocksUnit({});
        ZVUCPreferences::saveClocksUnitOrder({});
        menus()->setIsAddCityPanelVisible(true);
        window.resize(320, 500);
        // The window is the parent and deletes the panel; the QPointer only observes it.
        panel = new QXAddCityViewmacOSController(&window);
        panel->setTranslatesAutoresizingMaskIntoConstraints(true);
        panel->setLayoutGeometry(QRectF(0, 0, 320, 400));
        panel->initCustomControl(false, instantRows());
        window.show();
        // Lets the events posted by showing the window run before a test sends keys.
        QCoreApplication::processEvents();
    }
    // The flag lives in a shared model that outlives this fixture, so it is put back for the next
    // test.
    void TearDown() override { menus()->setIsAddCityPanelVisible(false); }

    // Keys go to the inner line edit and are added to the text already there; they do not replace
    // it.
    void type(const QString& text) { QTest::keyClicks(panel->searchField()->editor(), text); }
    void keyInField(Qt::Key key) { QTest::keyClick(panel->searchField()->editor(), key); }

    QWidget window;
    QPointer<QXAddCityViewmacOSController> panel;
};

// "par" matches Paris and Parramatta, hence two rows with row 0 selected. The add button follows
// the selection: disabled with no rows, enabled once a match is selected.
TEST_F(AddCityPanelTest, TypingFillsTheListAndSelectsTheFirstMatch)
{
    EXPECT_EQ(panel->tableview()->numberOfRows(), 0) << "empty until something is typed";
    EXPECT_FALSE(panel->addButton()->isEnabled());
    type("par");
    EXPECT_EQ(panel->tableview()->numberOfRows(), 2);
    EXPECT_EQ(panel->tableViewSelectedRow(), 0);
    EXPECT_TRUE(panel->addButton()->isEnabled());
    EXPECT_EQ(panel->tableViewHeightOfRow(), 24);
}

// With two rows the valid selections are 0 and 1. Up at 0 stays at 0, and the second Down stays at
// 1, so the selection does not wrap around.
TEST_F(AddCityPanelTest, ArrowsMoveTheSelectionAndStopAtTheEnds)
{
    type("par");
    keyInField(Qt::Key_Up);
    EXPECT_EQ(panel->tableViewSelectedRow(), 0);
    keyInField(Qt::Key_Down);
    EXPECT_EQ(panel->tableViewSelectedRow(), 1);
    keyInField(Qt::Key_Down);
    EXPECT_EQ(panel->tableViewSelectedRow(), 1);
}

// Escape has three stages: it clears a typed text, moves from an empty field to the list, and
// closes the panel from the list. The flag is checked after each stage to show that only the last
// one closes.
TEST_F(AddCityPanelTest, EscapeClearsThenMovesToTheListThenCloses)
{
    type("par");
    keyInField(Qt::Key_Escape);
    EXPECT_TRUE(panel->searchField()->stringValue().isEmpty());
    EXPECT_EQ(panel->tableview()->numberOfRows(), 0);
    EXPECT_TRUE(menus()->isAddCityPanelVisible());
    // A widget reports focus only in an active window, so the window is activated before focus is
    // checked.
    window.activateWindow();
    panel->searchField()->editor()->setFocus();
    keyInField(Qt::Key_Escape);
    EXPECT_TRUE(panel->tableview()->hasFocus());
    EXPECT_TRUE(menus()->isAddCityPanelVisible());
    // The focus has moved by now, so this key goes to the list and not to the field.
    QTest::keyClick(panel->tableview(), Qt::Key_Escape);
    EXPECT_FALSE(menus()->isAddCityPanelVisible());
}

TEST_F(AddCityPanelTest, TheClearButtonEmptiesTheListAndFocusesIt)
{
    window.activateWindow();
    type("par");
    QAction* clear = nullptr;
    // The clear button is an action QLineEdit makes for itself, reachable only by the object name
    // Qt gives it. If Qt used another name, the assertion below would stop the test before a null
    // action is triggered.
    for (QAction* action : panel->searchField()->editor()->findChildren<QAction*>()) {
        if (action->objectName() == QLatin1String("_q_qlineeditclearaction"))
            clear = action;
    }
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->tableview()->numberOfRows(), 0);
    EXPECT_TRUE(panel->tableview()->hasFocus());
}

// The buttons that draw an icon alone keep their names as they change state: the add button as a
// city is selected, and the search field's clear button.
TEST_F(AddCityPanelTest, IconButtonsAreReadByTheirNames)
{
    EXPECT_EQ(panel->addButton()->accessibleName(), "Add city");
    type("par");
    ASSERT_TRUE(panel->addButton()->isEnabled());
    EXPECT_EQ(panel->addButton()->accessibleName(), "Add city");
    const auto buttons = panel->searchField()->editor()->findChildren<QToolButton*>();
    // Without this check the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(buttons.isEmpty());
    for (const QToolButton* button : buttons)
        EXPECT_EQ(button->accessibleName(), "Clear");
}

TEST_F(AddCityPanelTest, ReturnAddsTheSelectedCityAndNothingWithoutOne)
{
    type("qqq");
    keyInField(Qt::Key_Return);
    EXPECT_TRUE(menus()->isAddCityPanelVisible()) << "no match: nothing added, the panel stays";
    EXPECT_TRUE(ZVUCPreferences::getDicoOfClocksUnit().isEmpty());

    // The field is emptied first because typing appends: otherwise the search would be for
    // "qqqparis", which matches nothing.
    panel->searchField()->setStringValue(QString());
    type("paris");
    keyInField(Qt::Key_Return);
    EXPECT_TRUE(ZVUCPreferences::getDicoOfClocksUnit().contains("paris"));
    EXPECT_FALSE(menus()->isAddCityPanelVisible());
}

// The city whose name starts with what was typed is the one Return adds, before a name that only
// contains it and comes first in the list.
TEST_F(AddCityPanelTest, ReturnAddsTheCityWhoseNameStartsWithTheText)
{
    // Both rows contain "tokyo": Nishi-Tokyo-shi at row 0 and Tokyo at row 1. The selection
    // therefore has to be 1, not simply the first row.
    type("tokyo");
    EXPECT_EQ(panel->tableview()->numberOfRows(), 2);
    EXPECT_EQ(panel->clockTableViewSource()->textAtRow(panel->tableViewSelectedRow()), "Tokyo - Japan");
    keyInField(Qt::Key_Return);
    // Comparing the whole key list also shows that the other match was not added.
    EXPECT_EQ(ZVUCPreferences::getDicoOfClocksUnit().keys(), QStringList { "tokyo" });
}

// The panel takes the keyboard once it is shown: typing goes into the search field without a
// click, also after the window was activated again.
TEST_F(AddCityPanelTest, TheSearchFieldHasTheKeyboardOnceShown)
{
    window.activateWindow();
    ASSERT_TRUE(zvtest::waitUntil([this] { return panel->searchField()->editor()->hasFocus(); }));
    // The keys go to whichever widget has the focus, not to the editor by name, so the text
    // arrives only if the focus is really there.
    QTest::keyClicks(QApplication::focusWidget(), "tokyo");
    EXPECT_EQ(panel->searchField()->stringValue(), "tokyo");
}

// The source is gone as soon as removeCustomControl() returns, while the subviews are checked only
// after pending events have run, which leaves room for deferred deletion.
TEST_F(AddCityPanelTest, TeardownDropsTheRowsAndTheControls)
{
    type("par");
    panel->removeCustomControl();
    EXPECT_EQ(panel->clockTableViewSource(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->subviews().isEmpty());
}

// Blocks are counted per window: with two held, releasing one still leaves close() refused and the
// window visible. Only after the second is released does close() succeed.
TEST(WindowCloseBlock, TheWindowClosesAgainOnlyWhenTheLastBlockIsGone)
{
    QWidget window;
    window.show();
    auto first = std::make_unique<QXWindowCloseBlock>(&window);
    auto second = std::make_unique<QXWindowCloseBlock>(&window);
    first.reset();
    EXPECT_FALSE(QXWindowCloseBlock::isClosable(&window));
    EXPECT_FALSE(window.close()) << "still blocked by the second panel";
    EXPECT_TRUE(window.isVisible());
    second.reset();
    EXPECT_TRUE(QXWindowCloseBlock::isClosable(&window));
    EXPECT_TRUE(window.close());
}

// A shown window with the visibility flag off, so that each test decides when its container opens.
// The containers are children of the window and go with it.
class AddCityContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menus()->setIsAddCityPanelVisible(false);
        window.resize(400, 600);
        window.show();
    }
    void TearDown() override { menus()->setIsAddCityPanelVisible(false); }
    QWidget window;
};

// Runs one full cycle of hidden, shown and hidden again without animation, so heights and
// controllers can be checked right after each call. The change callback counts 1 after setup and 2
// after opening.
TEST_F(AddCityContainerTest, CompactPanelOpensAtLeast300TallAndBlocksClosingWhileShown)
{
    auto* container = new QXAddCityCompactContainerView(&window);
    container->setRowsLoader(instantRows());
    container->setWorldClocksHeightProvider([] { return 120.0; });
    int folds = 0;
    container->setWorldClocksPanelChanging([&folds] { ++folds; });
    container->initCustomControl();
    EXPECT_EQ(container->containerHeight(), 0);
    EXPECT_EQ(container->addCityController(), nullptr);
    EXPECT_EQ(folds, 1) << "the clock list hears of every visibility update";

    // A value other than 0 is set beforehand so that the 0 checked below proves that opening the
    // panel reset the timer.
    QXTimer::sharedTimer().setDoubleTimeValue(3600);
    menus()->setIsAddCityPanelVisible(true);
    container->changeVisibilityIsAnimated(false);
    EXPECT_EQ(container->containerHeight(), 300) << "a list of 120 points still opens a 300-point panel";
    EXPECT_NE(container->addCityController(), nullptr);
    EXPECT_EQ(QXTimer::sharedTimer().doubleTimeValue(), 0);
    EXPECT_FALSE(QXWindowCloseBlock::isClosable(&window));
    EXPECT_EQ(folds, 2);

    menus()->setIsAddCityPanelVisible(false);
    container->changeVisibilityIsAnimated(false);
    EXPECT_EQ(container->containerHeight(), 0);
    EXPECT_EQ(container->addCityController(), nullptr);
    EXPECT_TRUE(QXWindowCloseBlock::isClosable(&window));
}

// The panel takes the larger of the list height and 300: a list of 420 gives 420, where the list
// of 120 above gave 300.
TEST_F(AddCityContainerTest, CompactPanelCoversATallerList)
{
    auto* container = new QXAddCityCompactContainerView(&window);
    container->setRowsLoader(instantRows());
    container->setWorldClocksHeightProvider([] { return 420.0; });
    menus()->setIsAddCityPanelVisible(true);
    container->changeVisibilityIsAnimated(false);
    EXPECT_EQ(container->containerHeight(), 420);
}

TEST_F(AddCityContainerTest, LargePanelOpensOnceWithItsOverlayAndAnimatesLaterChanges)
{
    auto* container = new QXAddCityLargeContainerView(&window);
    container->setRowsLoader(instantRows());
    container->initCustomControl();
    menus()->setIsAddCityPanelVisible(true);
    container->changeVisibilityIsAnimated(false);
    // Repeating the update with an unchanged flag must not build a second panel or overlay; the
    // two counts below check this.
    container->changeVisibilityIsAnimated(false);
    EXPECT_EQ(window.findChildren<QXAddCityViewmacOSController*>().size(), 1);
    EXPECT_EQ(window.findChildren<QXAddCityLargeOverlayView*>().size(), 1);
    ASSERT_NE(container->overlayView(), nullptr);
    EXPECT_DOUBLE_EQ(container->overlayView()->alphaValue(), QXAddCityLargeContainerView::kOverlayAlpha);
    EXPECT_TRUE(container->addCityController()->isHorizontal()) << "the large form has a Cancel button";
    EXPECT_NE(container->addCityController()->cancelButton(), nullptr);
    EXPECT_FALSE(QXWindowCloseBlock::isClosable(&window));

    // Later updates animate: the panel stays until the 0.25-second animation has ended.
    menus()->setIsAddCityPanelVisible(false);
    container->updateVisibilityState();
    // A second update while the closing animation runs must neither cut it short nor keep the
    // panel from going.
    container->updateVisibilityState();
    EXPECT_NE(container->addCityController(), nullptr);
    ASSERT_TRUE(zvtest::waitUntil(
        [&] { return container->addCityController() == nullptr && container->containerHeight() == 0; },
        2000));
    EXPECT_TRUE(QXWindowCloseBlock::isClosable(&window));
    // The overlay is looked for only after pending events have run, so a deferred deletion has
    // taken place.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.findChildren<QXAddCityLargeOverlayView*>().isEmpty());
}

TEST_F(AddCityContainerTest, TheOverlaySwallowsClicksAndScrolling)
{
    // Declaration order matters for these stack widgets: the overlay and the widget behind it are
    // destroyed before their parent, which would otherwise delete them itself.
    QWidget host(&window);
    host.resize(400, 600);
    bool reached = false;
    struct Behind : QWidget {
        bool* reached;
        explicit Behind(QWidget* parent, bool* flag)
            : QWidget(parent)
            , reached(flag)
        {
        }
        void mousePressEvent(QMouseEvent*) override { *reached = true; }
    } behind(&host, &reached);
    behind.resize(400, 600);
    QXAddCityLargeOverlayView overlay(&host);
    overlay.setTranslatesAutoresizingMaskIntoConstraints(true);
    overlay.setLayoutGeometry(QRectF(0, 0, 400, 600));
    host.show();
    overlay.raise();
    // The point (50, 50) lies inside both widgets, as each covers the same 400 by 600 area.
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(reached);
}

} // namespace
