// The settings of one clock in its pop-up: the tabs each kind of clock gets, the tab it opens on,
// the days-off tab and controls bound both ways to the clock's record.
#include "tests/app/core/worldclocks/WorldClocksFixture.h"
#include "tests/support/BindingWarnings.h"

#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelTimeFormat.h"
#include "app/interfacekit/controls/QXSegmentedControl.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "app/preferences/clock/QXWClocksPreferencesViewController.h"
#include "app/preferences/clock/RBWCPrefDaysOff.h"
#include "app/preferences/clock/RBWCPrefGeneral.h"
#include "app/preferences/clock/RBWCPrefTimeFormat.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextField.h"
#include "app/interfacekit/menus/QXToolBar.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using Bits = ZVTimeFormatOptions; // the bits of the option words

using zvtest::cityEntry;
using zvtest::utc;

// Each test starts from two clocks, Paris in the menu bar and one flagged as on Mars. SetUp builds
// no controller: a test calls open() itself, so it can change stored settings first and see how
// the pop-up starts from them.
class PerClockSettingsTest : public WorldClocksFixture {
protected:
    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        modelWith({ { "paris", cityEntry("Paris", "Europe/Paris", { { "ShowInMenuBar", 1 } }) },
                      { "mars", cityEntry("Jezero", "Jezero", { { "isOnMars", 1 } }) } },
            { "paris", "mars" });
    }
    void TearDown() override
    {
        // The controller is a member, so without this reset it would outlive the base fixture's
        // teardown, with its controls still bound to the record.
        m_controller.reset();
        WorldClocksFixture::TearDown();
    }

    // Chooses the clock first, then builds the controller and loads its view, so the tabs are made
    // for that clock. The returned reference lasts until the next open() or until m_controller is
    // reset.
    QXWClocksPreferencesViewController& open(const QString& id)
    {
        QXWorldClockPreferencesModel::sharedInstance().setBundleIdentifier(id);
        m_controller = std::make_unique<QXWClocksPreferencesViewController>();
        m_controller->viewDidLoad();
        return *m_controller;
    }
    // Needs open() first, since it reads through m_controller. The cast gives null when the tab
    // holds another type of view, and the callers use the result unchecked, so type and tab must
    // match.
    template <class T> T* tab(QXWClocksPreferencesViewController::Tab which)
    {
        return qobject_cast<T*>(m_controller->tabView(which));
    }

    std::unique_ptr<QXWClocksPreferencesViewController> m_controller;
};

TEST_F(PerClockSettingsTest, EveryTabOfEachKindOfClockBindsOnlyPropertiesThatExist)
{
    for (const char* clock : { "paris", "mars" }) {
        SCOPED_TRACE(clock);
        // Made before open(), so that it is already listening while the tabs bind their
        // properties, and made anew for each clock, so that a warning is reported under the right
        // name.
        zvtest::BindingWarnings warnings;
        open(clock);
        EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PerClockSettingsTest, EachKindOfClockGetsItsTabsAndAHiddenLastTabOpensGeneral)
{
    // A stored tab is kept only if this kind of clock has it. Tab 2 is hidden on Mars and tab 5 in
    // Paris, so both fall back to 0, as does 9, which is no tab at all; Paris with 3 and Mars with
    // 5 stay as stored.
    const struct {
        const char* clock;
        qint64 stored;
        qint64 shown;
        bool daysOff;
        bool mars;
    } cases[] = {
        { "mars", 2, 0, false, true },
        { "paris", 5, 0, true, false },
        { "paris", 3, 3, true, false },
        { "mars", 5, 5, false, true },
        { "paris", 9, 0, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clock << " stored " << c.stored);
        group()->setValue("zvWorldClockPrefsLastOpenTab", QVariant::fromValue<qlonglong>(c.stored));
        // The shared model is replaced after the store is written, so that each case opens on a
        // fresh instance and not on one left by the case before.
        QXWorldClockPreferencesModel::resetSharedInstanceForTesting();
        QXWClocksPreferencesViewController& controller = open(c.clock);
        EXPECT_EQ(controller.shownTab(), c.shown);
        EXPECT_EQ(controller.toolbar()->selectedTab(), c.shown);
        // isVisibleTo asks whether the item would show if the toolbar did. The pop-up is not put
        // on screen here, so isVisible could not tell a hidden tab from a shown one.
        EXPECT_EQ(controller.toolbar()->items().at(2)->isVisibleTo(controller.toolbar()), c.daysOff);
        EXPECT_EQ(controller.toolbar()->items().at(5)->isVisibleTo(controller.toolbar()), c.mars);
        // Opening stores nothing until a tab is clicked.
        EXPECT_EQ(group()->value("zvWorldClockPrefsLastOpenTab").toLongLong(), c.stored);
        // Released here because the next round replaces the shared model, and no controller should
        // be left over from the old one.
        m_controller.reset();
    }

    // The last case left 9 in the store, so finding 4 there afterwards proves that the change of
    // selection wrote it.
    QXWClocksPreferencesViewController& controller = open("paris");
    controller.toolbar()->changeSelection(controller.toolbar()->items().at(4));
    EXPECT_EQ(controller.shownTab(), 4);
    EXPECT_EQ(group()->value("zvWorldClockPrefsLastOpenTab").toLongLong(), 4);
}

TEST_F(PerClockSettingsTest, WeekdaySegmentsStoreTheirNumbersInOrder)
{
    open("paris");
    auto* daysOff = tab<RBWCPrefDaysOff>(QXWClocksPreferencesViewController::DaysOff);
    QXSegmentedControl* segments = daysOff->segmentedControl();
    // Weekday n sits on segment n - 1, so 7 and 1 light segments 6 and 0.
    EXPECT_TRUE(segments->isSelectedForSegment(0) && segments->isSelectedForSegment(6)); // "7,1"

    // The selections are listed out of order on purpose: segments 6 and 0 must be stored as 1,7
    // and segments 3 and 1 as 2,4, ascending whatever the order of selection.
    const struct {
        QList<int> selected;
        const char* stored;
    } cases[] = { { { 6, 0 }, "1,7" }, { {}, "" }, { { 3, 1 }, "2,4" } };
    for (const auto& c : cases) {
        // All seven segments are set, off as well as on, so nothing stays selected from the case
        // before. The action then runs once for the finished selection.
        for (int i = 0; i < 7; ++i)
            segments->setSelectedForSegment(c.selected.contains(i), i);
        daysOff->actionSelectSegment();
        EXPECT_EQ(storedRecord("paris").value("Weekly_Days_Off").toString(), c.stored);
    }
    // The model's text shows on the segments; numbers outside 1 to 7 select nothing.
    QXWorldClockPreferencesModel::sharedInstance().daysOffModel()->setWeeklyDaysOff("0,3,9");
    // Of 0, 3 and 9 only 3 has a segment, at index 2; 0 and 9 would fall at -1 and 8, outside the
    // seven.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(segments->isSelectedForSegment(i), i == 2) << i;
}

TEST_F(PerClockSettingsTest, HolidayIsKeptBeforeTheDayChangesEvenBefore1970)
{
    open("paris");
    auto* daysOff = tab<RBWCPrefDaysOff>(QXWClocksPreferencesViewController::DaysOff);
    // Does what a user's pick does: the picker already holds the new day when changeDate runs. The
    // name typed before must still go to the day that was shown until then.
    auto pick = [&](platform::Date day) {
        daysOff->datePicker()->setDateValue(day);
        daysOff->changeDate();
    };
    // Reads the record again at each call, so every expectation sees what is stored at that
    // moment.
    auto holidays = [] { return storedRecord("paris").value("CustomHolidays").toMap(); };

    pick(utc(1965, 7, 14, 12));
    daysOff->labelHolidayDate()->setStringValue("Fête");
    pick(utc(2025, 12, 25, 9)); // the name is kept for 1965 first
    // Keys are the day's start in the calendar's zone, signed before 1970.
    auto keyOf = [](platform::Date day) {
        return WorldClockRecord::holidayKeyForDayStart(
            *QXDateCalendarTimeZone::sharedInstance().roundDate(day));
    };
    const QString key1965 = keyOf(utc(1965, 7, 14, 12));
    const QString key2025 = keyOf(utc(2025, 12, 25, 9));
    EXPECT_TRUE(key1965.startsWith('-'));
    EXPECT_EQ(holidays().value(key1965).toString(), "Fête");
    // 25 December has no name yet, so the field must be empty and not carry over the one typed for
    // 1965.
    EXPECT_EQ(daysOff->labelHolidayDate()->stringValue(), "");
    daysOff->labelHolidayDate()->setStringValue("Christmas");
    // Stores the name while the day stays the same, the other way a name is kept besides picking
    // another day.
    daysOff->commitHoliday();
    EXPECT_EQ(holidays().size(), 2);

    // Back on the day before 1970 the name is found again; clearing it removes the day.
    pick(utc(1965, 7, 14, 0));
    // This pick was at midnight UTC and the first at noon. Both fall on 14 July in Paris, so they
    // round to one day and the name is found.
    EXPECT_EQ(daysOff->labelHolidayDate()->stringValue(), "Fête");
    daysOff->labelHolidayDate()->setStringValue(QString());
    daysOff->commitHoliday();
    EXPECT_FALSE(holidays().contains(key1965));
    EXPECT_TRUE(holidays().contains(key2025));

    // An unchanged name is not written again.
    const int writesBefore = group()->writeCount();
    pick(utc(2025, 12, 25));
    daysOff->commitHoliday();
    EXPECT_EQ(group()->writeCount(), writesBefore);
}

TEST_F(PerClockSettingsTest, HolidayDateStartsOnTodayWhateverTheMenuBarClock)
{
    // 09:51 UTC on 16 December is the 16th in the system zone (UTC) and in each menu-bar city's.
    platform::ScopedFakeClock clock(utc(2026, 12, 16, 9, 51));
    auto& calendar = QXDateCalendarTimeZone::sharedInstance();
    // At that moment it is 18:51 in Tokyo, 10:51 in Paris and 04:51 in New York, all on the 16th,
    // yet the day starts at a different instant in each.
    for (const char* zone : { "Asia/Tokyo", "Europe/Paris", "America/New_York" }) {
        modelWith({ { "city", cityEntry("City", zone, { { "ShowInMenuBar", 1 } }) } }, { "city" });
        open("city");
        auto* daysOff = tab<RBWCPrefDaysOff>(QXWClocksPreferencesViewController::DaysOff);
        const platform::Date shown = daysOff->datePicker()->dateValue();
        // The calendar must have taken the zone of the menu-bar clock first, because the two
        // checks below are worked out in it.
        EXPECT_EQ(calendar.calendar().timeZone().identifier(), QString::fromLatin1(zone));
        // A start rounded in UTC would fail here for New York: midnight UTC on the 16th is 19:00
        // on the 15th there, so the day would read 15.
        EXPECT_EQ(calendar.calendar().component(platform::CalendarUnitDay, shown), 16) << zone;
        // The picker holds the start of the day, not the current moment.
        EXPECT_EQ(shown, *calendar.roundDate(clock.clock.now())) << zone;
    }
}

TEST_F(PerClockSettingsTest, ControlsFollowTheModelAndWriteTheStoreOnce)
{
    open("paris");
    auto* general = tab<RBWCPrefGeneral>(QXWClocksPreferencesViewController::General);
    RBWorldClockPrefModelGeneral* model = QXWorldClockPreferencesModel::sharedInstance().generalModel();
    EXPECT_TRUE(general->btnInMenuBar()->value() == 1);

    // Model to control.
    model->setIsShowDaysOff(1);
    EXPECT_TRUE(general->btnShowDaysOff()->value() == 1);
    model->setCityAliasName("Home");
    EXPECT_EQ(general->labelCityName()->stringValue(), "Home");

    // Control to model: one save per change, the alias at every keystroke.
    const int writesBefore = group()->writeCount();
    // The box was switched on through the model above, so this click turns it off, and the one
    // save must leave 0 in both model and record.
    general->btnShowDaysOff()->performClick();
    EXPECT_EQ(group()->writeCount() - writesBefore, 1);
    EXPECT_EQ(model->isShowDaysOff(), 0);
    EXPECT_FALSE(storedRecord("paris").value("ShowDaysOff").toBool());
    general->labelCityName()->editor()->clear();
    general->labelCityName()->editor()->setFocus();
    QTest::keyClicks(general->labelCityName()->editor(), "Lyon");
    EXPECT_EQ(storedRecord("paris").value("CityAlias").toString(), "Lyon");
    // One save for the box and one for each of the four letters of Lyon. Emptying the editor in
    // code comes after the count was taken, so it must not save either.
    EXPECT_EQ(group()->writeCount() - writesBefore, 1 + 4);

    // The time-format tab: boxes enabled as the model says, hidden by the kind of clock.
    auto* format = tab<RBWCPrefTimeFormat>(QXWClocksPreferencesViewController::TimeFormat);
    // The 24-hour box cannot be used until the Custom box is on, so the order of the two clicks
    // below matters.
    EXPECT_FALSE(format->btn24h()->isEnabled());
    format->btnCustom()->performClick();
    EXPECT_TRUE(format->btn24h()->isEnabled());
    format->btn24h()->performClick();
    // Both clicks end up in one option word: Custom set the override bit, and the 24-hour box
    // added 0x10 without losing it.
    EXPECT_EQ(storedRecord("paris").value("customTimeFormat").toLongLong(), Bits::ClockOverrideActive | 0x10);
    EXPECT_FALSE(format->btnUnix()->isHidden());
    EXPECT_TRUE(format->btnMarsoldate()->isHidden());
}

TEST_F(PerClockSettingsTest, ClockOnMarsCannotBeTheMenuBarClockNorShowDaysOff)
{
    open("mars");
    auto* general = tab<RBWCPrefGeneral>(QXWClocksPreferencesViewController::General);
    // On Mars these two boxes stay on the tab but cannot be used, unlike the days-off tab, which
    // is hidden altogether.
    EXPECT_FALSE(general->btnShowDaysOff()->isEnabled());
    EXPECT_FALSE(general->btnInMenuBar()->isEnabled());
    auto* format = tab<RBWCPrefTimeFormat>(QXWClocksPreferencesViewController::TimeFormat);
    // The reverse of what Paris gets: the Unix box goes and the Marsoldate box appears.
    EXPECT_TRUE(format->btnUnix()->isHidden());
    EXPECT_FALSE(format->btnMarsoldate()->isHidden());
}

// Every text of the pop-up reads on the window colour it is drawn on: the city, the captions, the
// check boxes and Done (the tab titles are checked in the running program), on the dark grey
// and on the black window colour.
TEST_F(PerClockSettingsTest, TextsReadOnTheWindowColour)
{
    for (const qint64 windowColor : { 0, 3 }) {
        SCOPED_TRACE(testing::Message() << "window colour " << windowColor);
        // Set before open(), so the pop-up is built on this colour and the background read below
        // matches it.
        QXPreferencesModel::sharedInstance().worldClockModel()->setWindowColor(windowColor);
        QXWClocksPreferencesViewController& controller = open("paris");
        platform::View* view = controller.view();
        // Lets show() lay out the widgets as for a real window, without one appearing on the
        // screen.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        const QColor background = QXColor::backgroundColorColoredNoTransparency();
        // The strongest contrast inside a text's rectangle: its glyphs' cores.
        auto contrastIn = [&](QWidget* widget, QRect area) {
            QImage image(view->size(), QImage::Format_ARGB32);
            image.fill(background);
            QPainter painter(&image);
            view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.end();
            area = QRect(widget->mapTo(view, area.topLeft()), area.size()) & image.rect();
            // A ratio of 1 means no difference from the background, so a rectangle with nothing
            // drawn in it fails.
            double best = 1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    best = std::max(best, QXColorContrast::contrastRatio(image.pixelColor(x, y), background));
            return best;
        };
        for (const auto tab :
            { QXWClocksPreferencesViewController::General, QXWClocksPreferencesViewController::DaysOff,
                QXWClocksPreferencesViewController::TimeFormat }) {
            controller.changeActiveViewAsPerTabPosition(tab);
            // Lets pending layout and paint work of the newly shown tab run before anything is
            // measured.
            QCoreApplication::processEvents();
            QList<QWidget*> texts;
            for (QXLabel* label : controller.tabView(tab)->findChildren<QXLabel*>())
                texts.append(label);
            // A box hidden for this kind of clock draws nothing and would measure 1, so only the
            // visible ones are taken.
            for (QXButtonCheckBox* box : controller.tabView(tab)->findChildren<QXButtonCheckBox*>())
                if (box->isVisibleTo(view))
                    texts.append(box);
            // An empty list would pass the loop below without checking anything.
            ASSERT_FALSE(texts.isEmpty()) << tab;
            for (QWidget* text : texts)
                EXPECT_GE(contrastIn(text, text->rect()), 4.5)
                    << tab << " " << text->accessibleName().toStdString();
            // Controls stand out too: an empty check box's box, a text field's frame.
            for (QXButtonCheckBox* box : controller.tabView(tab)->findChildren<QXButtonCheckBox*>()) {
                // Only an enabled box that is off is measured, because a mark inside the square
                // would bring contrast of its own and hide a faint outline.
                if (!box->isVisibleTo(view) || !box->isEnabled() || box->value() != 0)
                    continue;
                // The 14 pixel square starts 2 pixels from the left and is centred in height: in a
                // box 22 high it covers rows 4 to 17. Right to left it is mirrored: at a width of
                // 200 it moves by 182 to x 184 and again leaves 2 pixels at the edge.
                const QRect square(2, box->height() / 2 - 7, 14, 14);
                const QRect boxArea = box->layoutDirection() == Qt::RightToLeft
                    ? square.translated(box->width() - 18, 0)
                    : square;
                EXPECT_GE(contrastIn(box, boxArea), 3.0) << tab << " box of " << box->accessibleName().toStdString();
            }
            // Only a strip 2 pixels wide at the left edge is searched, without the top and bottom
            // 4 pixels, so that the frame is measured and not the text in the field.
            for (QXTextField* field : controller.tabView(tab)->findChildren<QXTextField*>())
                if (field->isVisibleTo(view))
                    EXPECT_GE(contrastIn(field, QRect(0, 4, 2, field->height() - 8)), 3.0)
                        << tab << " frame of " << field->accessibleName().toStdString();
        }
        for (QXToolBarButton* item : controller.toolbar()->items())
            if (item->isVisibleTo(view))
                EXPECT_GE(contrastIn(item, item->rect()), 4.5) << "tab title " << item->accessibleName().toStdString();
        EXPECT_GE(contrastIn(controller.cityLabel(), controller.cityLabel()->rect()), 4.5) << "city";
        EXPECT_GE(contrastIn(controller.btnDone(), controller.btnDone()->rect()), 4.5) << "Done";
        m_controller.reset();
    }
}

TEST_F(PerClockSettingsTest, CaptionsGrowWithTheTextSizeAsTheControlsDo)
{
    open("paris");
    auto* general = tab<RBWCPrefGeneral>(QXWClocksPreferencesViewController::General);
    QXBCLabel* caption = nullptr;
    // The caption is found by its English wording, so the test needs untranslated texts. If
    // several labels match, the last one is used.
    for (QXBCLabel* label : general->findChildren<QXBCLabel*>())
        if (label->stringValue().startsWith(QStringLiteral("Alias")))
            caption = label;
    ASSERT_NE(caption, nullptr);
    QXButton* box = general->btnShowDaysOff();
    auto& fonts = QXFontManager::sharedInstance();
    const QString regular = fonts.macOSPreferredContentSizeCategory();
    // A font carried by the attributed text takes the place of the label's own, so it is asked
    // first. QFontInfo reports the font really used, in pixels, which makes label and box
    // comparable.
    auto captionPixels = [&] {
        const auto& attributed = caption->attributedStringValue();
        const QFont font = attributed && attributed->firstRunAttributes().font ? *attributed->firstRunAttributes().font
                                                                                : caption->font();
        return QFontInfo(font).pixelSize();
    };
    const int captionBefore = captionPixels();
    const int boxBefore = QFontInfo(box->titleFont()).pixelSize();
    fonts.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
    // The new size reaches the controls through this notice, and the event loop then runs so that
    // posted updates are done before measuring.
    fonts.notifyNeedUIRefresh();
    QCoreApplication::processEvents();
    const int captionAfter = captionPixels();
    const int boxAfter = QFontInfo(box->titleFont()).pixelSize();
    // The font manager is shared by the whole process, so the size is put back for the tests that
    // follow.
    fonts.setMacOSPreferredContentSizeCategory(regular);
    fonts.notifyNeedUIRefresh();
    EXPECT_GT(boxAfter, boxBefore);
    EXPECT_GT(captionAfter, captionBefore) << "the caption stays " << captionBefore << " px";
    // The caption must reach at least eight tenths of the box's size, in whole numbers: beside a
    // box text of 40 pixels, 32 passes and 31 does not.
    EXPECT_GE(captionAfter * 10, boxAfter * 8) << captionAfter << " px beside " << boxAfter << " px";
}
