#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/window/QXMainPreferencesController.h"
#include "app/preferences/window/QXPrefWindowBS.h"
#include "app/preferences/window/QXPreferencesWindowController.h"
#include "tests/app/preferences/PreferencesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

int openSettingsWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QXPrefWindowBS*>(widget) && widget->isVisible())
            ++count;
    return count;
}

class PreferencesWindowTest : public PreferencesTest {
protected:
    void TearDown() override
    {
        if (auto* controller = owner.preferencesWindowController())
            controller->window()->close();
        zvtest::waitUntil([this] { return !owner.preferencesWindowController(); });
    }
    QXMainPreferencesController owner;
};

TEST_F(PreferencesWindowTest, OpeningTwiceGivesOneWindowAndReopeningStartsAtTheFirstPaneBoundAgain)
{
    owner.showPreferences();
    QXPreferencesWindowController* first = owner.preferencesWindowController();
    ASSERT_NE(first, nullptr);
    owner.showPreferences();
    EXPECT_EQ(owner.preferencesWindowController(), first);
    EXPECT_EQ(openSettingsWindows(), 1);
    EXPECT_EQ(first->toolbarSelectableItemIdentifiers(),
        QStringList({ "General", "Time Format", "Appearance", "Calendar", "Take a Break", "Backup/Restore",
            "Accessibility" }));

    first->setTabPosition(3);
    EXPECT_EQ(first->tabPosition(), 3);
    first->window()->close();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !owner.preferencesWindowController(); }));
    EXPECT_EQ(openSettingsWindows(), 0);

    owner.showPreferences();
    QXPreferencesWindowController* second = owner.preferencesWindowController();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tabPosition(), 0);
    EXPECT_EQ(second->toolBar->selectedTab(), 0);
    EXPECT_EQ(second->generalView->model(), static_cast<QObject*>(hub().generalModel()));
    EXPECT_EQ(second->takeABreakView->model(), static_cast<QObject*>(hub().takeABreakModel()));
    EXPECT_EQ(second->widgetView->model(), static_cast<QObject*>(hub().widgetModel()))
        << "bound though never listed";
    EXPECT_EQ(openSettingsWindows(), 1);
}

TEST_F(PreferencesWindowTest, SwitchingPanesKeepsTheTopLeftCornerAndSizesTheWindowToThePane)
{
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    QWidget* window = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->move(40, 60);
    const QPoint corner = window->pos();

    QSize previous;
    for (int tab : { 4, 5, 1, 0, 6 }) {
        controller->setTabPosition(tab);
        SCOPED_TRACE(tab);
        EXPECT_EQ(window->pos(), corner);
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
        EXPECT_TRUE(window->windowTitle().isEmpty());
        EXPECT_EQ(controller->toolBar->selectedTab(), tab);
        EXPECT_TRUE(controller->preferencesViewArray[tab].view->isVisible());
        previous = window->size();
    }
    controller->setTabPosition(4);
    const QSize tall = window->size();
    controller->setTabPosition(5);
    EXPECT_LT(window->height(), tall.height()) << "the placeholder pane is short";
    EXPECT_EQ(window->pos(), corner);

    controller->setTabPosition(7);
    controller->setTabPosition(-1);
    EXPECT_EQ(controller->tabPosition(), 5) << "an index beyond the panes changes nothing";
    EXPECT_EQ(controller->toolBar->selectedTab(), 5);

    // A click on a tool-bar item shows its pane.
    controller->toolBar->items()[2]->performClick();
    EXPECT_EQ(controller->tabPosition(), 2);
}

TEST_F(PreferencesWindowTest, EscapeEndsEditingInAPane)
{
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    controller->setTabPosition(1);
    QWidget* window = controller->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* timeFormat = pane<RBPrefTimeFormat>(controller->clockView);
    hub().clockModel()->setDigitalAnalogTimeSettingDigital(1);
    hub().clockModel()->setCustomFormatDate(1);
    QLineEdit* field = timeFormat->customFormatDateField;
    field->setFocus();
    ASSERT_TRUE(zvtest::waitUntil([field] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), timeFormat);
}

} // namespace
