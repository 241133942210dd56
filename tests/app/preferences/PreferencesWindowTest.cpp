#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/preferences/RBPrefToolBarButton.h"
#include "app/preferences/panes/RBPrefAdvancedPanel.h"
#include "app/preferences/panes/RBPrefTakeABreak.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/window/QXMainPreferencesController.h"
#include "app/preferences/window/QXPrefWindowBS.h"
#include "app/preferences/window/QXPreferencesWindowController.h"
#include "tests/app/preferences/PreferencesFixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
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

TEST_F(PreferencesWindowTest, EveryPaneFitsOnASmallScreen)
{
    // A 900-pixel screen keeps room for a panel and the title bar.
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    QWidget* window = controller->window();
    for (int tab = 0; tab < 7; ++tab) {
        controller->setTabPosition(tab);
        EXPECT_LE(window->height(), 800) << controller->preferencesViewArray[tab].itendifier.toStdString();
    }
}

// The darkest grey level inside a rectangle of an image, and the share of its pixels that differ
// clearly from a background colour.
int darkest(const QImage& image, const QRect& rect)
{
    int level = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    return level;
}

double inkShare(const QImage& image, const QRect& rect, QColor background)
{
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red())
                + std::abs(c.green() - background.green()) + std::abs(c.blue() - background.blue());
            ink += distance > 90 ? 1 : 0;
        }
    return double(ink) / double(rect.width() * rect.height());
}

TEST_F(PreferencesWindowTest, EveryTabShowsAnIconAndReadsInTheTextColourChosenOrNot)
{
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    QPalette light = controller->window()->palette();
    light.setColor(QPalette::Window, QColor(246, 245, 244));
    light.setColor(QPalette::WindowText, QColor(20, 20, 20));
    controller->window()->setPalette(light);
    controller->setTabPosition(2);

    const QList<QXToolBarButton*> items = controller->toolBar->items();
    ASSERT_EQ(items.size(), 7);
    // One pane's theme icon left out: the drawn stand-in shows in its place.
    RBPrefToolBarButton standIn(QStringLiteral("zv-no-such-icon"), RBPrefToolBarButton::Pictogram::Clock);
    standIn.setTitle(QStringLiteral("Time Format"));
    standIn.setPalette(light);
    standIn.resize(items.first()->size());
    EXPECT_FALSE(standIn.hasThemeIcon());
    QList<QWidget*> tabs(items.begin(), items.end());
    tabs << &standIn;
    for (QWidget* tab : tabs) {
        SCOPED_TRACE(tab->objectName().toStdString());
        const QImage image = tab->grab().toImage();
        const QSizeF size(tab->size());
        const QRect icon = RBPrefToolBarButton::iconRectForSize(size).toRect();
        const QRect title = RBPrefToolBarButton::titleRectForSize(size).toRect().intersected(image.rect());
        EXPECT_GT(inkShare(image, icon, light.color(QPalette::Window)), 0.08) << "the icon is drawn";
        EXPECT_LT(darkest(image, title), 80) << "the title is as dark as the text, not faint";
    }
}

// Each pane's advanced panel and an option it holds.
struct AdvancedCase {
    const char* pane;
    int tab;
    std::function<RBPrefAdvancedPanel*(QXPreferencesWindowController&)> panel;
    std::function<void(QXPreferencesWindowController&)> open;
    std::function<QList<QWidget*>(QXPreferencesWindowController&)> options;
};

TEST_F(PreferencesWindowTest, AdvancedPanelsOpenAsASheetOnTheSettingsWindowAndEndWithCodeOne)
{
    const AdvancedCase cases[] = {
        { "Time Format", 1,
            [](QXPreferencesWindowController& c) {
                return qobject_cast<RBPrefTimeFormat*>(c.clockView.data())->advancedPanel;
            },
            [](QXPreferencesWindowController& c) {
                qobject_cast<RBPrefTimeFormat*>(c.clockView.data())->btnAdvanced->click();
            },
            [](QXPreferencesWindowController& c) -> QList<QWidget*> {
                return { qobject_cast<RBPrefTimeFormat*>(c.clockView.data())->exportFormatView };
            } },
        { "Take a Break", 4,
            [](QXPreferencesWindowController& c) {
                return qobject_cast<RBPrefTakeABreak*>(c.takeABreakView.data())->advancedPanel;
            },
            [](QXPreferencesWindowController& c) {
                qobject_cast<RBPrefTakeABreak*>(c.takeABreakView.data())->btnAdvanced->click();
            },
            [](QXPreferencesWindowController& c) -> QList<QWidget*> {
                auto* breaks = qobject_cast<RBPrefTakeABreak*>(c.takeABreakView.data());
                return { breaks->btnSmartMode, breaks->btnEnforceMode, breaks->btnQuotesStyle,
                    breaks->importQuoteView };
            } },
    };
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    QWidget* window = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const AdvancedCase& c : cases) {
        SCOPED_TRACE(c.pane);
        controller->setTabPosition(c.tab);
        RBPrefAdvancedPanel* panel = c.panel(*controller);
        ASSERT_NE(panel, nullptr);
        for (QWidget* option : c.options(*controller))
            EXPECT_EQ(option->window(), panel) << "the option waits in the panel";
        QSignalSpy ended(panel, &QDialog::finished);

        // Ended by its Close button, then by Escape: the same code each time.
        for (bool byEscape : { false, true }) {
            c.open(*controller);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            EXPECT_EQ(panel->windowModality(), Qt::WindowModal) << "a sheet blocks the settings window only";
            EXPECT_EQ(panel->parentWidget()->window(), window);
            EXPECT_TRUE(window->isVisible());
            if (byEscape)
                QTest::keyClick(panel, Qt::Key_Escape);
            else
                panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
            EXPECT_FALSE(panel->isVisible());
            EXPECT_EQ(panel->result(), RBPrefAdvancedPanel::endedCode);
            ASSERT_FALSE(ended.isEmpty());
            EXPECT_EQ(ended.takeLast().first().toInt(), 1);
        }
    }
}

} // namespace
