/*
 * Drives the shared pop-up panel through its public calls and checks which kind of pop-up is open,
 * where it sits and when its content is torn down. The fixture swaps in a fixed screen and a
 * content factory whose products count their teardowns, so no real clock or event views are built.
 * Tests open a pop-up from one of two sender views in a plain window, then ask again, press keys
 * or move that window. The panel, the menus model and both hooks outlive a test, so each one has
 * to close its pop-up and undo its settings before the next begins.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/popups/KVFloatingPanelWindow.h"
#include "app/popups/QXFloatingPanelContentView.h"
#include "app/popups/QXPopUpPanel.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Hosted content that counts its teardowns.
struct CountingContent : QXPopUpHostedContent {
    explicit CountingContent(int* teardowns)
        : teardowns(teardowns)
        , m_view(new platform::View())
    {
        m_view->setTranslatesAutoresizingMaskIntoConstraints(true);
        m_view->setLayoutGeometry(QRectF(0, 0, 200, 120));
    }
    // A view that still has a parent is left to that parent, which deletes its children. The
    // QPointer turns null if the view has already gone, so it isn't deleted twice.
    ~CountingContent() override
    {
        if (m_view && !m_view->parentWidget())
            delete m_view.data();
    }
    platform::View* view() const override { return m_view; }
    void removeCustomControl() override
    {
        // Counted before the view is checked, so a second teardown of the same content would still
        // show in the total.
        ++*teardowns;
        if (m_view) {
            m_view->removeFromSuperview();
            m_view->deleteLater();
        }
    }
    int* teardowns;
    QPointer<platform::View> m_view;
};

class PopUpPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXFloatingPanelController::setScreenProvider([](const QWidget*) {
            return QXFloatingPanelController::Screen { QRectF(0, 0, 1440, 900), 900 };
        });
        // The first maker serves world clocks, the second event lists. Both capture the fixture,
        // so they must not stay installed after it is destroyed.
        QXPopUpPanel::setContentFactory({
            [this](const QString&) { return std::make_unique<CountingContent>(&clockTeardowns); },
            [this](const QVariantList&, platform::Date) {
                return std::make_unique<CountingContent>(&listTeardowns);
            },
        });
        window.setGeometry(600, 200, 320, 400);
        a = new platform::View(&window);
        b = new platform::View(&window);
        a->setGeometry(0, 0, 320, 40);
        b->setGeometry(0, 40, 320, 40);
        field = new QLineEdit(&window);
        field->setGeometry(0, 100, 100, 20);
        window.show();
    }
    void TearDown() override
    {
        // Closing comes first, while the counters that the hosted content points to still exist.
        panel().closePanelAnimated(true);
        QXPopUpPanel::setContentFactory({});
        QXFloatingPanelController::setScreenProvider({});
        // The flag lives in the shared model. Left set, it would keep later tests from opening
        // anything.
        menus()->setIsWidgetHosted(false);
    }
    static QXPopUpPanel& panel() { return QXPopUpPanel::sharedInstance(); }
    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }

    int clockTeardowns = 0;
    int listTeardowns = 0;
    QWidget window;
    platform::View* a = nullptr;
    platform::View* b = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(PopUpPanelTest, TheSameViewAskingAgainClosesAndAnotherViewReplaces)
{
    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", a, false);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::WorldClock);
    ASSERT_NE(panel().panelController(), nullptr);
    EXPECT_EQ(panel().panelController()->senderView(), a);
    // A QPointer shows when the window is really deleted, which happens after its content has been
    // torn down.
    QPointer<KVFloatingPanelWindow> first = panel().panelController()->panel();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());

    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("tokyo", b, false);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::WorldClock);
    EXPECT_EQ(panel().panelController()->senderView(), b);
    EXPECT_EQ(clockTeardowns, 1);
    EXPECT_TRUE(first) << "the replaced pop-up fades out";
    ASSERT_TRUE(zvtest::waitUntil([&] { return !first; }, 2000));

    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("tokyo", b, false);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::None);
    EXPECT_EQ(panel().panelController(), nullptr);
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().bundleIdentifier(), "tokyo");
    // Three requests give two teardowns in total: one when "tokyo" replaced "paris", one more by
    // the time the repeated request has closed the pop-up.
    EXPECT_EQ(clockTeardowns, 2);
}

TEST_F(PopUpPanelTest, AnEventsListNotKeptIsTornDownBeforeItIsDropped)
{
    const QVariantList events { QVariantMap { { "title", "Standup" } } };
    panel().popUpPanelForEventsAtDateAtViewIsHorizontalStacking(events, platform::Date(0), a, true);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::Events);
    EXPECT_EQ(listTeardowns, 0);

    // The same day asked again: the new list is not shown, and it is torn down.
    panel().popUpPanelForEventsAtDateAtViewIsHorizontalStacking(events, platform::Date(0), a, true);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::None);
    EXPECT_EQ(listTeardowns, 1);

    // A day without events opens nothing and leaves an open pop-up alone.
    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", b, false);
    panel().popUpPanelForEventsAtDateAtViewIsHorizontalStacking({}, platform::Date(0), a, true);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::WorldClock);
    panel().requestCloseFromDate();
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::WorldClock) << "only an events pop-up";
}

TEST_F(PopUpPanelTest, NothingOpensOrClosesInsideAWidgetHost)
{
    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", a, false);
    menus()->setIsWidgetHosted(true);
    panel().closePanelAnimated(true);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::WorldClock);
    menus()->setIsWidgetHosted(false);
    // The pop-up has to be closed before the flag is set again. Were it still open, a repeat
    // request from the same view could close it, and None would not prove that opening was
    // refused.
    panel().closePanelAnimated(true);
    menus()->setIsWidgetHosted(true);
    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", a, false);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::None);
}

TEST_F(PopUpPanelTest, EscapeAndShiftReturnCloseReturnAloneIsSwallowed)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        { Qt::Key_Return, Qt::NoModifier, false },
        { Qt::Key_Return, Qt::ShiftModifier, true },
        { Qt::Key_Escape, Qt::NoModifier, true },
    };
    for (const Case& c : cases) {
        panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", a, false);
        QTest::keyClick(panel().panelController()->panel(), c.key, c.modifiers);
        EXPECT_EQ(panel().panelControllerStatusType() == QXPopUpPanel::None, c.closes) << c.key;
        // Plain Return leaves the pop-up open. Without this close, the next case's request from
        // the same view would toggle it shut and leave no controller to send the key to.
        panel().closePanelAnimated(true);
    }
}

TEST_F(PopUpPanelTest, KeysTypedInTheMainWindowGoToTheOpenPopUp)
{
    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", a, false);
    // The key is sent to the line edit, not to the panel, so it closes the pop-up only if it is
    // passed on from the main window.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(panel().panelControllerStatusType(), QXPopUpPanel::None) << "Escape reached the pop-up";
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab") << "with no pop-up the window types as usual";
}

TEST_F(PopUpPanelTest, ThePanelSitsLeftOfTheWindowPointingAtItsSender)
{
    panel().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking("paris", b, false);
    QXFloatingPanelController* controller = panel().panelController();
    ASSERT_NE(controller, nullptr);
    KVFloatingPanelWindow* w = controller->panel();
    // The content is 200 x 120 and the pointer adds 12 points to the width, giving 212 x 120.
    EXPECT_EQ(w->size(), QSize(212, 120));
    EXPECT_EQ(controller->panelContentView()->pointerSide(), 2);
    // With the window at x = 600 the panel starts at 394 and ends at 606, overlapping the window
    // by 6 points.
    EXPECT_EQ(w->x(), window.geometry().x() - 212 + 6);
    // Centred on the sender: its centre is 60 points down the window.
    EXPECT_EQ(w->y() + 60, window.geometry().y() + 60);
    // The sender spans 40 to 80 down the window, so its centre at 60 is halfway along the
    // 120-point panel.
    EXPECT_FLOAT_EQ(controller->panelContentView()->pointerPrecentage(), 0.5f);

    // The window moves: the panel follows.
    window.move(window.x() + 50, window.y());
    // Pending events are delivered here, so the panel has been told of the move before its
    // position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->x(), window.geometry().x() - 212 + 6);
}

} // namespace
