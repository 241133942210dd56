/*
 * Drives the settings window through its controller the way a user does: opening and closing it,
 * switching panes, typing in fields, ending sheets, changing the text size and restoring a backup.
 * Each test has `owner` show the window and then asks it for the current controller, because
 * closing the window makes the owner give that controller up. Values are set through the models
 * behind hub() or through the panes' own widgets, and are read back from the widgets or the store.
 * Order matters where keys are sent: show the window, select the pane, wait until it is exposed or
 * active, and only then set focus and type.
 */
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/tokens/ZVTokenIdentifiersObject.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/preferences/RBPrefToolBarButton.h"
#include "app/preferences/panes/RBPrefAccessibility.h"
#include "app/preferences/panes/RBPrefAdvancedPanel.h"
#include "app/preferences/panes/RBPrefAppearance.h"
#include "app/preferences/panes/RBPrefExportFormat.h"
#include "app/preferences/panes/RBPrefGeneral.h"
#include "app/preferences/panes/RBPrefTakeABreak.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/window/QXMainPreferencesController.h"
#include "app/preferences/window/QXPrefWindowBS.h"
#include "app/preferences/window/QXPreferencesWindowController.h"
#include "platform/core/NotificationCenter.h"
#include "tests/app/preferences/PreferencesFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Hidden windows are left out of the count, because Qt lists a closed top-level widget until it is
// deleted.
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
    // A test may already have closed the window, in which case the owner has no controller and the
    // wait ends at once. Otherwise the wait lets the closing finish, so that no leftover window is
    // counted by openSettingsWindows() in the next test.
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
    // Seven identifiers mean that valid tab positions run from 0 to 6. The widget pane is not
    // among them, although the controller holds its view too.
    EXPECT_EQ(first->toolbarSelectableItemIdentifiers(),
        QStringList({ "General", "Time Format", "Appearance", "Calendar", "Take a Break", "Backup/Restore",
            "Accessibility" }));

    // Moving off the first pane gives the later check its meaning: position 0 after reopening can
    // then only come from a fresh start, not from a position that was never changed.
    first->setTabPosition(3);
    EXPECT_EQ(first->tabPosition(), 3);
    first->window()->close();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !owner.preferencesWindowController(); }));
    EXPECT_EQ(openSettingsWindows(), 0);

    owner.showPreferences();
    // The controller is fetched again because `first` belongs to the closed window and must not be
    // used after the wait above.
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
    // Until the window is exposed, the window system may still place it, which would disturb the
    // corner recorded below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->move(40, 60);
    const QPoint corner = window->pos();

    QSize previous;
    // The order jumps forwards and backwards and starts away from the opening pane 0, so every
    // step is a real change of pane and the window has to grow as well as shrink around a fixed
    // corner.
    for (int tab : { 4, 5, 1, 0, 6 }) {
        controller->setTabPosition(tab);
        SCOPED_TRACE(tab);
        EXPECT_EQ(window->pos(), corner);
        // Equal minimum and maximum sizes are how Qt fixes a window's size. Both have to be moved
        // together on every switch, or the window would stay at the previous pane's size.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
        EXPECT_EQ(window->windowTitle(), "Zonavia Settings");
        EXPECT_EQ(controller->toolBar->selectedTab(), tab);
        EXPECT_TRUE(controller->preferencesViewArray[tab].view->isVisible());
        previous = window->size();
    }
    // The loop ended on pane 6, so pane 4 is selected again to measure its height, with pane 5
    // directly after it for the comparison.
    controller->setTabPosition(4);
    const QSize tall = window->size();
    controller->setTabPosition(5);
    EXPECT_LT(window->height(), tall.height()) << "the placeholder pane is short";
    EXPECT_EQ(window->pos(), corner);

    // With seven panes, 7 is the first index past the end and -1 the first before the start. Both
    // calls must leave pane 5, chosen above, in the window and in the tool bar.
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
    // Both model values are set before the field is focused: a disabled or hidden widget gets no
    // keyboard focus, and the wait below would then run out.
    hub().clockModel()->setDigitalAnalogTimeSettingDigital(1);
    hub().clockModel()->setCustomFormatDate(1);
    QLineEdit* field = timeFormat->customFormatDateField;
    field->setFocus();
    ASSERT_TRUE(zvtest::waitUntil([field] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
    // Focus moves to the pane itself rather than to nothing, so the keyboard stays inside the
    // settings window and a further key press still has a widget to start from.
    EXPECT_EQ(QApplication::focusWidget(), timeFormat);
    EXPECT_TRUE(window->isVisible()) << "the first Escape only ends the typing";
}

// Escape with no typing to end, and Ctrl+W, close the settings window from any control.
TEST_F(PreferencesWindowTest, EscapeAndCtrlWCloseTheWindow)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[]
        = { { "Escape", Qt::Key_Escape, Qt::NoModifier }, { "Ctrl+W", Qt::Key_W, Qt::ControlModifier } };
    // Each pass opens its own window, as the one before ended with the window closed. The wait at
    // the end of the pass therefore also keeps showPreferences() from meeting a controller that is
    // still on its way out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner.showPreferences();
        QXPreferencesWindowController* controller = owner.preferencesWindowController();
        ASSERT_NE(controller, nullptr);
        controller->setTabPosition(1);
        QWidget* window = controller->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto* timeFormat = pane<RBPrefTimeFormat>(controller->clockView);
        // A button is focused instead of a text field, so Escape has no typing to end and goes on
        // to close the window.
        QWidget* box = timeFormat->btnUse24h;
        box->setFocus();
        ASSERT_TRUE(zvtest::waitUntil([box] { return box->hasFocus(); }));
        // The key goes to the focused control, not to the window, which proves that it travels up
        // from there.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_TRUE(zvtest::waitUntil([this] { return !owner.preferencesWindowController(); }));
    }
}

TEST_F(PreferencesWindowTest, EveryPaneFitsOnASmallScreen)
{
    // A 900-pixel screen keeps room for a panel and the title bar.
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    QWidget* window = controller->window();
    // Selecting a pane resizes the window to it, so the height must be read after each switch.
    // QWidget::height() leaves out the window frame; the title bar and a panel share the 100
    // pixels between 800 and 900.
    for (int tab = 0; tab < 7; ++tab) {
        controller->setTabPosition(tab);
        EXPECT_LE(window->height(), 800) << controller->preferencesViewArray[tab].itendifier.toStdString();
    }
}

// The darkest grey level inside a rectangle of an image, and the share of its pixels that differ
// clearly from a background colour.
int darkest(const QImage& image, const QRect& rect)
{
    // Starts at white, so an empty rectangle yields 255. The bounds are inclusive, as
    // QRect::bottom() is the last row inside: top 10 with height 5 gives bottom 14. The rectangle
    // must lie within the image, since pixel() accepts valid positions only.
    int level = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    return level;
}

// Counts a pixel as ink when its three channel differences add up to more than 90. Against a
// background of 246, 245, 244, text of 20, 20, 20 differs by 226 + 225 + 224 = 675 and counts,
// while a light grey of 220 in each channel differs by 75 and does not. The rectangle must have an
// area, because the count is divided by it.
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
    // Fixed colours replace those of the desktop theme, so the limits used below hold on any
    // machine. They go on the window before the tabs are drawn into images.
    QPalette light = controller->window()->palette();
    light.setColor(QPalette::Window, QColor(246, 245, 244));
    light.setColor(QPalette::WindowText, QColor(20, 20, 20));
    controller->window()->setPalette(light);
    // One tab is now chosen and six are not, so the loop below measures both looks.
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
        // Rounding to whole pixels can push the title's rectangle past the edge of the image, so
        // it is cut back before darkest() reads it.
        const QRect title = RBPrefToolBarButton::titleRectForSize(size).toRect().intersected(image.rect());
        EXPECT_GT(inkShare(image, icon, light.color(QPalette::Window)), 0.08) << "the icon is drawn";
        // The text colour has grey level 20, and smoothed edges only add lighter pixels around it.
        // A title drawn in a faint grey such as 120 would never get below 80.
        EXPECT_LT(darkest(image, title), 80) << "the title is as dark as the text, not faint";
    }
}

// Each pane's advanced panel and an option it holds.
struct AdvancedCase {
    const char* pane;
    int tab;
    // Callables rather than pointers, because the panes exist only once a window is shown, while
    // the table of cases is filled in before that.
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
        // window() climbs to the nearest ancestor that is a window. An option placed directly in
        // the pane would therefore give the settings window here, not the panel.
        for (QWidget* option : c.options(*controller))
            EXPECT_EQ(option->window(), panel) << "the option waits in the panel";
        // One spy serves both ways of closing. takeLast() below removes the entry it reads, so
        // after a single signal the spy is empty again and the second round has to deliver its
        // own.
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
            // QDialog by itself ends with Rejected, which is 0, on Escape. The panel has to turn
            // both ways of closing into its own code, and the literal 1 below pins the value of
            // that code.
            EXPECT_EQ(panel->result(), RBPrefAdvancedPanel::endedCode);
            ASSERT_FALSE(ended.isEmpty());
            EXPECT_EQ(ended.takeLast().first().toInt(), 1);
        }
    }
}

} // namespace

namespace {

// The copy formats in their sheet, used as a user does: each row's field shows its stored tokens
// and literals in readable text, a click on a row and typing edits that row's own setting, and the
// palette offers every token, one of which Space adds to the format being edited.
TEST_F(PreferencesWindowTest, CopyFormatSheetEditsEachRowsOwnFormat)
{
    const QString hour = QString::fromLatin1(ZVTokenIdentifiersObject::tokenHour);
    const QString minute = QString::fromLatin1(ZVTokenIdentifiersObject::tokenMinute);
    // The setting is a list of formats, and each format is itself a list of tokens and literals.
    // The outer list here has one entry, the inner one three: hour, ":" and minute. Both formats
    // are stored before the window opens, so the fields have to show them from the start.
    hub().clockModel()->setTokenArraysTimestamp(
        { QVariant(QVariantList { hour, QStringLiteral(":"), minute }) });
    hub().clockModel()->setTokenArraysMeetingPlanner(
        { QVariant(QVariantList { QStringLiteral("at "), hour }) });
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    controller->setTabPosition(1);
    auto* timeFormat = pane<RBPrefTimeFormat>(controller->clockView);
    timeFormat->btnAdvanced->click();
    RBPrefAdvancedPanel* sheet = timeFormat->advancedPanel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Exposure only means that the sheet is drawn. It must also be active before its fields can
    // take the keyboard focus.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    RBPrefExportFormat* formats = timeFormat->exportFormatView;

    EXPECT_EQ(formats->tokenPalette.size(), ZVTokenIdentifiersObject::validKeys().size());
    for (QXTokenField* token : formats->tokenPalette)
        EXPECT_TRUE(token->isVisible() && token->width() > 10) << token->identifier().toStdString();

    // Each row is paired with the store key it writes and with the key of the other row, which has
    // to stay as it was.
    const struct {
        const char* row;
        QXTokenTextField* field;
        const char* key;
        const char* other;
    } rows[] = {
        { "time stamp", formats->tokenTextFieldTimeStamp, "zvTimeStampCopyFormat", "zvCopyPasteFormats" },
        { "meeting", formats->tokenTextFieldMeetingPlanner, "zvCopyPasteFormats", "zvTimeStampCopyFormat" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Drawn: the field's text stands out from its base.
        const QImage image = r.field->grab().toImage();
        const QColor base = r.field->palette().color(QPalette::Base);
        // A contrast ratio of 1 means two equal colours, so a blank field would stay at 1. The
        // strongest pixel is taken because smoothed edges of letters blend into the base and say
        // little about the text colour.
        double strongest = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(strongest, QXColorContrast::contrastRatio(image.pixelColor(x, y), base));
        EXPECT_GE(strongest, 4.5) << "the stored format is drawn";

        // A click where the user sees the field, then typing at the end.
        const QPoint inWindow = r.field->mapTo(sheet, r.field->rect().center());
        // childAt() returns whatever lies on top at that point, so the click lands where a user's
        // would. If another widget covered the field, it would take the click and the wait for
        // focus would fail.
        QWidget* under = sheet->childAt(inWindow);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(sheet, inWindow));
        ASSERT_TRUE(zvtest::waitUntil([&r] { return r.field->hasFocus(); }));
        // Read within the pass, not once before the loop: when the meeting row is edited, the time
        // stamp format already ends in the "!" typed in the first pass.
        const QVariantList otherBefore = store().arrayForKey(QString::fromLatin1(r.other));
        QTest::keyClick(r.field, Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), "!");
        const QVariantList stored = store().arrayForKey(QString::fromLatin1(r.key));
        ASSERT_EQ(stored.size(), 1);
        // Only the last character of the last piece is compared, so the "!" may stand as a literal
        // of its own or be joined to the text before it.
        EXPECT_EQ(stored.first().toList().last().toString().right(1), "!");
        EXPECT_EQ(store().arrayForKey(QString::fromLatin1(r.other)), otherBefore)
            << "the other row is untouched";
    }

    // Space on a palette token adds it to the format being edited, once.
    QXTokenField* year = nullptr;
    for (QXTokenField* token : formats->tokenPalette)
        if (token->identifier() == QLatin1String(ZVTokenIdentifiersObject::tokenYear))
            year = token;
    ASSERT_NE(year, nullptr);
    // Focusing the field first makes it the format being edited, and that choice has to survive
    // the focus moving on to the palette token.
    formats->tokenTextFieldMeetingPlanner->setFocus();
    year->setFocus();
    // Space is pressed twice on purpose: the second press must not add the year again, so the
    // stored format holds it exactly once.
    QTest::keyClick(year, Qt::Key_Space);
    QTest::keyClick(year, Qt::Key_Space);
    const QVariantList planner = store().arrayForKey(QStringLiteral("zvCopyPasteFormats")).first().toList();
    EXPECT_EQ(planner.count(QString::fromLatin1(ZVTokenIdentifiersObject::tokenYear)), 1);
    sheet->endSheet();
}

} // namespace

namespace {

// The tool bar's titles and the pop-ups follow the text size both ways: at the largest size every
// title is whole and the items do not overlap; back at the default size (as after Restore…, which
// refreshes every font) the titles are as large as before and the pop-ups wide enough again.
TEST_F(PreferencesWindowTest, ToolBarAndPopUpsFollowTheTextSize)
{
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    controller->setTabPosition(2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    auto* appearance = pane<RBPrefAppearance>(controller->worldClockView);
    auto& fonts = QXFontManager::sharedInstance();
    // The list of sizes below ends with this category. An empty setting is replaced by a named
    // one, so the last pass asks for a definite size.
    const QString regular = fonts.macOSPreferredContentSizeCategory().isEmpty()
        ? QStringLiteral("NSCTContentSizeCategoryL")
        : fonts.macOSPreferredContentSizeCategory();
    const QFont before = controller->toolBar->items().first()->titleFont();

    auto titlesAreWhole = [&] {
        // Starts as a null rectangle, which intersects nothing, so the first item passes. From
        // then on each item is compared with its left-hand or right-hand neighbour before it.
        QRect previous;
        for (QXToolBarButton* item : controller->toolBar->items()) {
            auto* tab = qobject_cast<RBPrefToolBarButton*>(item);
            ASSERT_NE(tab, nullptr);
            const QFontMetricsF metrics(tab->titleFont());
            EXPECT_LE(metrics.horizontalAdvance(tab->title()), tab->titleRect().width())
                << tab->title().toStdString();
            EXPECT_GE(tab->titleRect().height(), metrics.height()) << tab->title().toStdString();
            EXPECT_GE(tab->titleRect().top(), 0);
            EXPECT_FALSE(previous.intersects(tab->geometry())) << tab->title().toStdString();
            previous = tab->geometry();
        }
        QComboBox* faces = appearance->btnAnalogClockFace->comboBox();
        int longest = 0;
        for (int i = 0; i < faces->count(); ++i)
            longest = std::max(longest, faces->fontMetrics().horizontalAdvance(faces->itemText(i)));
        // Strictly wider than the longest text, as the pop-up needs room for its frame and arrow
        // as well.
        EXPECT_GT(appearance->btnAnalogClockFace->width(), longest) << "the longest face is whole";
    };
    // Every pane's plain captions and check boxes take the text size as the kit's controls do,
    // and every caption, check box and pop-up is whole in a row tall enough for it.
    auto panesAreWhole = [&](double multiplier) {
        for (int tab = 0; tab < 7; ++tab) {
            controller->setTabPosition(tab);
            // Switching panes posts layout requests, and handling one can post another, so a
            // single round might leave sizes half settled.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QWidget* shown = controller->preferencesViewArray.at(tab).view;
            SCOPED_TRACE(shown->objectName().toStdString());
            for (QWidget* part : shown->findChildren<QWidget*>()) {
                if (!part->isVisibleTo(shown))
                    continue;
                if (auto* label = qobject_cast<QLabel*>(part); label && !label->text().isEmpty()) {
                    // The expected size is the application font times the multiplier: a 10 point
                    // font must show as 14.375 points at 1.4375 and as 8.125 points at 0.8125.
                    EXPECT_NEAR(label->font().pointSizeF(), QApplication::font().pointSizeF() * multiplier, 0.01)
                        << label->text().toStdString();
                    // A label that wraps may spread its text over several lines, so the one-line
                    // width says nothing about it.
                    if (!label->wordWrap())
                        EXPECT_LE(label->fontMetrics().horizontalAdvance(QString(label->text()).remove('&')),
                            label->contentsRect().width())
                            << label->text().toStdString();
                }
                if (auto* box = qobject_cast<QAbstractButton*>(part); box && !box->text().isEmpty())
                    EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
                if (auto* combo = qobject_cast<QComboBox*>(part)) {
                    EXPECT_GE(combo->height(), combo->sizeHint().height()) << combo->currentText().toStdString();
                    EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
                }
            }
        }
        // Goes back to the Appearance pane, since titlesAreWhole() measures that pane's pop-up in
        // the next pass.
        controller->setTabPosition(2);
        // The advanced sheets, windows of their own, read in the same size.
        auto* timeFormat = qobject_cast<RBPrefTimeFormat*>(controller->clockView.data());
        auto* breaks = qobject_cast<RBPrefTakeABreak*>(controller->takeABreakView.data());
        for (QDialog* sheet : { static_cast<QDialog*>(timeFormat->advancedPanel),
                 static_cast<QDialog*>(breaks->advancedPanel) }) {
            SCOPED_TRACE(sheet->windowTitle().toStdString());
            // The sheets are closed at this point, so visibility is not asked for here and each
            // label with text is checked.
            for (QLabel* label : sheet->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    EXPECT_NEAR(label->font().pointSizeF(), QApplication::font().pointSizeF() * multiplier, 0.01)
                        << label->text().toStdString();
        }
    };
    // Largest, then smallest, then the regular size, marked by a null category. The last pass thus
    // has to grow back from the smallest size and also shows that nothing is left over from the
    // largest.
    const struct {
        const char* category;
        double multiplier;
    } sizes[] = { { "NSCTContentSizeCategoryAccessibilityXXXL", 1.4375 }, { "NSCTContentSizeCategoryXS", 0.8125 },
        { nullptr, 1 } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.category ? size.category : "regular");
        // The category is set before the refresh is announced, because the listeners read the new
        // size when they update. The event rounds after it let the layouts settle before anything
        // is measured.
        fonts.setMacOSPreferredContentSizeCategory(
            size.category ? QString::fromLatin1(size.category) : regular);
        fonts.notifyNeedUIRefresh();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        titlesAreWhole();
        panesAreWhole(size.multiplier);
    }
    // Both measures are compared because a QFont is sized either in points or in pixels, and the
    // measure not in use reads -1.
    EXPECT_EQ(controller->toolBar->items().first()->titleFont().pointSizeF(), before.pointSizeF());
    EXPECT_EQ(controller->toolBar->items().first()->titleFont().pixelSize(), before.pixelSize());
}

} // namespace

TEST_F(PreferencesWindowTest, RestoredSettingsShowWithTheirEnabledStatesAtOnce)
{
    // Before the restore every dependent control is enabled: a window of its own, the
    // long-break cycle on, the interface text size set by hand.
    hub().generalModel()->setDetachWindowMode(2);
    // The three starting values are the opposite of those restored below (2 against 0, 1 against
    // 0, 0 against 1), so each control has to change and none can pass by having been right
    // already.
    hub().takeABreakModel()->setIsPomodoroStyleUsed(1);
    hub().accessibilityModel()->setGeneralUseSystemSize(0);
    owner.showPreferences();
    QXPreferencesWindowController* controller = owner.preferencesWindowController();
    ASSERT_NE(controller, nullptr);
    auto* general = pane<RBPrefGeneral>(controller->generalView);
    auto* breaks = pane<RBPrefTakeABreak>(controller->takeABreakView);
    auto* accessibility = pane<RBPrefAccessibility>(controller->accessibilityView);
    ASSERT_TRUE(general && breaks && accessibility);
    // Confirms the starting point: without it, a control that was disabled all along would pass
    // the check after the restore.
    EXPECT_TRUE(general->buttonVisibleInAllSpace->isEnabled());
    EXPECT_TRUE(breaks->btnLongBreakAfter->isEnabled());
    EXPECT_TRUE(accessibility->sliderDynamicGeneralInterface->isEnabled());

    const QColor buttonBefore = general->buttonDetachWindow->comboBox()->palette().color(QPalette::Button);

    // The backup turns each of them off: each control greys out with its value. The pop-ups keep
    // the settings window's colours (the clocks' window colour is not theirs).
    store().restorePreferencesWithDictionary({ { "zvApplicationType", 0 }, { "tbIsPomodoroStyleUsed", 0 },
        { "zvGeneralUseSystemSize", 1 } });
    // All conditions are polled together, as the controls may follow the store at different
    // moments. On failure the streamed values show which of them lagged behind.
    EXPECT_TRUE(zvtest::waitUntil([&] {
        return general->buttonDetachWindow->selectedTag() == 0 && !general->buttonVisibleInAllSpace->isEnabled()
            && !breaks->btnLongBreakAfter->isEnabled()
            && !accessibility->sliderDynamicGeneralInterface->isEnabled();
    })) << general->buttonDetachWindow->selectedTag() << general->buttonVisibleInAllSpace->isEnabled()
        << breaks->btnLongBreakAfter->isEnabled() << accessibility->sliderDynamicGeneralInterface->isEnabled();
    // A general refresh can repaint the pop-ups, so the colour is compared only after the notice
    // and its events have been handled.
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::needRefresh));
    QCoreApplication::processEvents();
    EXPECT_EQ(general->buttonDetachWindow->comboBox()->palette().color(QPalette::Button), buttonBefore);
}
