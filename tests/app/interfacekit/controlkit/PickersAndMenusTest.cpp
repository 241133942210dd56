/*
 * Drives the date and time pickers, the tool bar and the pop-up button by calls, keys and clicks,
 * then checks the values, states and pixels that result. Much of what they depend on is shared by
 * the whole process: the reference time zone, the clock preference, the window colour setting and
 * the layout direction. Each test sets what it needs of these, and the fixture or the test itself
 * puts back the zone, the clock preference and the direction.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/menus/QXPopUpButton.h"
#include "app/interfacekit/menus/QXToolBar.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "platform/core/NotificationCenter.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "tests/app/interfacekit/controlkit/ControlTestSupport.h"

#include <QComboBox>
#include <QTest>

using namespace controlkit;
using platform::Date;

namespace {

struct PickersTest : InterfaceKitFixture {
    void SetUp() override { setSettings(1); }
    void TearDown() override
    {
        // The engine is a shared instance, so a zone left behind would shift the days of later
        // tests. Clearing it here also covers a test that stops early at a failed ASSERT.
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        InterfaceKitFixture::TearDown();
    }
    static platform::TimeZone zone(const char* name)
    {
        // Dereferenced without a check, so the name must be one the lookup knows.
        return *QXDateCalendarTimeZone::timezoneWithName(QString::fromLatin1(name));
    }
};

// The reference clock is in Tokyo while the system zone is something else (UTC here): a day
// picked is that day of the reference clock, and its start is what the days-off tab rounds to.
TEST_F(PickersTest, PickedDayIsADayOfTheReferenceZone)
{
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    for (const char* reference : { "Asia/Tokyo", "America/Los_Angeles" }) {
        SCOPED_TRACE(reference);
        // Set before the picker is created, so that the picker works in this zone from the start.
        engine.setCurrentReferenceTimeZone(zone(reference));
        const platform::TimeZone tz = zone(reference);
        QXDatePicker picker;
        picker.initControl();
        int changes = 0;
        picker.setTargetAction(nullptr, [&](QXDatePicker*) { ++changes; });
        // 12:30 on some day in the reference zone.
        platform::Calendar calendar = platform::Calendar::gregorian();
        calendar.setTimeZone(tz);
        platform::DateComponents noon;
        // The date starts in February and the pick is in March. In Los Angeles summer time begins
        // on 8 March 2026, so 12:30 has to survive a change of offset from UTC-8 to UTC-7; adding
        // whole days of 86400 seconds would give 13:30.
        noon.year = 2026;
        noon.month = 2;
        noon.day = 20;
        noon.hour = 12;
        noon.minute = 30;
        picker.setDateValue(*calendar.dateFromComponents(noon));

        // Only year, month and day are replaced; the 12:30 already in the picker has to stay.
        picker.pickDay(2026, 3, 10);
        platform::DateComponents expected = noon;
        expected.month = 3;
        expected.day = 10;
        EXPECT_EQ(picker.dateValue(), *calendar.dateFromComponents(expected));
        // One call also means that setDateValue above sent nothing: only the user's pick counts as
        // a change.
        EXPECT_EQ(changes, 1); // continuous: sent at once
        // Its day start in the reference calendar: midnight of 10 March there.
        expected.hour = 0;
        expected.minute = 0;
        EXPECT_EQ(*engine.roundDate(picker.dateValue()), *calendar.dateFromComponents(expected));
        if (QByteArrayLiteral("Asia/Tokyo") == reference) {
            // A fixed number, so that the check doesn't rest on the calendar alone: midnight of 10
            // March in Tokyo, at UTC+9, is 15:00 UTC on 9 March.
            EXPECT_EQ(engine.roundDate(picker.dateValue())->timeIntervalSince1970(), 1773068400.0);
        }
        picker.removeControl();
    }
}

TEST_F(PickersTest, HourFieldFollowsTheTwentyFourHourSetting)
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    ASSERT_NE(model, nullptr);
    // The model is shared, so the user's value is kept here and written back at the end.
    const qint64 saved = model->use24h();
    QXTimePicker picker;
    picker.initControl();
    picker.setCalendar(platform::Calendar::gregorian()); // UTC
    picker.setDateValue(Date(1773499500)); // 14 March 2026 14:45 UTC
    // Needed because a time picker too starts out with year, month and day.
    picker.setDatePickerElements(QXDatePicker::HourMinute);
    using Field = QXDatePicker::Field;

    // Nothing is called on the picker after the setting changes; its fields have to follow the
    // model by themselves.
    model->setUse24h(1);
    EXPECT_EQ(picker.fields(), (QList<Field> { Field::Hour, Field::Minute }));
    EXPECT_EQ(picker.textForField(Field::Hour), QStringLiteral("14"));

    model->setUse24h(0);
    EXPECT_EQ(picker.fields(), (QList<Field> { Field::Hour, Field::Minute, Field::AmPm }));
    EXPECT_EQ(picker.textForField(Field::Hour), QStringLiteral("2"));
    EXPECT_TRUE(picker.textForField(Field::AmPm).contains(QStringLiteral("PM")))
        << picker.textForField(Field::AmPm).toStdString();

    // Keyboard alone: to the AM/PM field, then up flips the half of the day.
    picker.selectField(Field::Hour);
    // Two steps to the right: hour to minute, then minute to AM/PM.
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::keyClick(&picker, Qt::Key_Right);
    EXPECT_EQ(picker.selectedField(), Field::AmPm);
    QTest::keyClick(&picker, Qt::Key_Up);
    // 14:45 becomes 02:45 on the same day, twelve hours earlier, with the minutes kept.
    EXPECT_EQ(picker.dateValue(), Date(1773499500 - 12 * 3600));
    model->setUse24h(saved);
    picker.removeControl();
}

TEST_F(PickersTest, BothPickersTakeTheFixedLookAndFollowColourAndFont)
{
    for (bool timePicker : { false, true }) {
        // Held as the base class, so one set of checks serves both kinds.
        std::unique_ptr<QXDatePicker> picker(timePicker ? new QXTimePicker : new QXDatePicker);
        picker->initControl();
        EXPECT_EQ(picker->datePickerElements(), unsigned(QXDatePicker::YearMonthDay));
        EXPECT_FALSE(picker->isBordered());
        EXPECT_TRUE(picker->drawsBackground());
        EXPECT_TRUE(picker->isContinuous());
        EXPECT_DOUBLE_EQ(picker->layer()->cornerRadius(), 3.0);
        EXPECT_TRUE(picker->acceptsFirstResponder());
        EXPECT_FALSE(picker->accessibleName().isEmpty());

        setSettings(3);
        EXPECT_TRUE(picker->isVibrantDark());
        EXPECT_EQ(picker->textColor(), QXColor::qxLabelColor());
        // rgb() leaves alpha out, so the faint white ground is checked in two parts: its colour
        // here, its opacity of about 5 percent next.
        EXPECT_EQ(picker->backgroundColor().rgb(), QColor(Qt::white).rgb());
        EXPECT_NEAR(picker->backgroundColor().alphaF(), 0.05, 0.005);
        setSettings(1);

        // The notice alone has to make the picker take its font again; no method of the picker is
        // called.
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont));
        EXPECT_EQ(picker->font(), QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0));
        picker->removeControl();
    }
}

TEST_F(PickersTest, KeyboardStepsFieldsAndGridDays)
{
    QXDatePicker picker;
    picker.initControl();
    picker.setCalendar(platform::Calendar::gregorian());
    picker.setDateValue(Date(1773446400)); // 14 March 2026 00:00 UTC
    picker.selectField(QXDatePicker::Field::Day);
    QTest::keyClick(&picker, Qt::Key_Up);
    // One day on, 15 March, as the day field is the selected one.
    EXPECT_EQ(picker.dateValue(), Date(1773446400 + 86400));
    picker.selectField(QXDatePicker::Field::Year);
    // Four typed digits fill the year field; the picker has to take them as one number.
    QTest::keyClicks(&picker, "2027");
    EXPECT_EQ(
        platform::Calendar::gregorian().component(platform::CalendarUnitYear, picker.dateValue()), 2027);

    picker.setDatePickerStyle(QXDatePicker::Style::ClockAndCalendar);
    // Typing moved the date to 2027, so it is put back to 14 March 2026 before the grid is tried.
    picker.setDateValue(Date(1773446400));
    QTest::keyClick(&picker, Qt::Key_Down);
    // In the grid Down moves a week, from 14 to 21 March, where Up in a field moved one unit of
    // that field. Left then goes back one day to 20 March.
    EXPECT_EQ(picker.dateValue(), Date(1773446400 + 7 * 86400));
    QTest::keyClick(&picker, Qt::Key_Left);
    EXPECT_EQ(picker.dateValue(), Date(1773446400 + 6 * 86400));
    picker.removeControl();
}

// Tool bar and pop-up button.

struct Delegate : QXToolBarDelegate {
    int calls = 0;
    void toolbarSelectionDidChange() override { ++calls; }
};

TEST_F(PickersTest, ToolBarSelectsOneTabByTag)
{
    Host host(QSizeF(300, 60));
    auto* bar = host.place(new QXToolBar, 0, 5, 300, 50);
    for (int tag : { 1, 2, 3, 4 }) {
        auto* button = new QXToolBarButton;
        button->setTitle(QStringLiteral("Tab %1").arg(tag));
        button->setTag(tag);
        bar->addItem(button);
    }
    bar->awakeFromNib();
    Delegate delegate;
    bar->setDelegate(&delegate);
    // The buttons need their places and sizes before a click at a point inside one can land.
    host.layoutSubtreeIfNeeded();
    // Index 2 holds tag 3; the selected tab is given as a tag, not as an index.
    QXToolBarButton* third = bar->items()[2];
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(bar->selectedTab(), 3);
    EXPECT_EQ(delegate.calls, 1);
    // Exactly one item may be on, so choosing a tab also has to switch the others off.
    for (QXToolBarButton* item : bar->items())
        EXPECT_EQ(item->state(), item == third ? QXButton::On : QXButton::Off);
    // The spoken label carries the state as well as the title, and both ways of asking for it have
    // to agree.
    EXPECT_EQ(third->accessibilityLabel(), QStringLiteral("Tab 3, selected"));
    EXPECT_EQ(third->accessibleName(), QStringLiteral("Tab 3, selected"));

    // Keyboard: Space on a focused tab chooses it.
    EXPECT_EQ(bar->items()[3]->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(bar->items()[3], Qt::Key_Space);
    EXPECT_EQ(bar->selectedTab(), 4);
    EXPECT_EQ(delegate.calls, 2);

    // No item has tag 9, so nothing matches and every tab goes off, the fourth included.
    bar->setSelectedTab(9);
    for (QXToolBarButton* item : bar->items())
        EXPECT_EQ(item->state(), QXButton::Off);
}

TEST_F(PickersTest, ToolBarCellDrawsImageAboveTitleBandTinted)
{
    // The 36-point image is centred across the width, (60 - 36) / 2 = 12, and the title takes the
    // 50 - 36 = 14 points left below it.
    EXPECT_EQ(QXToolBarButtonCell::imageRectForSize(QSizeF(60, 50)), QRectF(12, 0, 36, 36));
    EXPECT_EQ(QXToolBarButtonCell::titleRectForSize(QSizeF(60, 50)), QRectF(0, 36, 60, 14));

    Host host(QSizeF(60, 50));
    auto* button = host.place(new QXToolBarButton, 0, 0, 60, 50);
    QImage square(QSize(36, 36), QImage::Format_ARGB32);
    // Solid black, so any other colour read back comes from the tint and not from the picture.
    square.fill(Qt::black);
    button->setImage(square);
    button->setState(QXButton::On);
    // The pixel (30, 18) is the middle of the image rectangle, 12 + 18 across and 18 down, well
    // away from its edges.
    const QColor chosen = host.image().pixelColor(30, 18);
    // Only the hue is compared, because blending a colour with white changes its strength but not
    // its hue.
    EXPECT_NEAR(chosen.hsvHueF(), QXColor::tintColor().hsvHueF(), 0.03);
    button->setState(QXButton::Off);
    const QColor off = host.image().pixelColor(30, 18);
    // The label colours may be translucent, so they are flattened over the host's white first. A
    // sum of 6 leaves about two steps per channel for rounding.
    EXPECT_LE(distance(off, overWhite(QXColor::qxQuaternaryLabelColor())), 6);
    button->setHighlighted(true);
    EXPECT_LE(distance(host.image().pixelColor(30, 18), overWhite(QXColor::qxQuinaryLabelColor())), 6);
}

// Every tab's title reads at 4.5:1 on the window it stands in, the chosen one (in the accent) too,
// in every window colour, also while pressed.
TEST_F(PickersTest, ToolBarTitlesReadInEveryWindowColourAndState)
{
    for (qint64 colour : { 0, 1, 2, 3 }) {
        setSettings(colour);
        // Read after setSettings, since the colour depends on the setting just made.
        const QColor window = QXColor::backgroundColorColoredNoTransparency();
        for (bool on : { true, false })
            for (bool pressed : { false, true }) {
                SCOPED_TRACE(
                    testing::Message() << "colour " << colour << " on " << on << " pressed " << pressed);
                // A new host and button for each of the 16 combinations, so no state is carried
                // over from the one before.
                Host host(QSizeF(60, 50));
                host.layer()->setBackgroundColor(window);
                auto* button = host.place(new QXToolBarButton, 0, 0, 60, 50);
                QPalette ground = button->palette();
                // The ground is given twice, as the host's painted layer and as the button's
                // Window colour, so both match the colour the contrast is measured against.
                ground.setColor(QPalette::Window, window);
                button->setPalette(ground);
                QImage square(QSize(36, 36), QImage::Format_ARGB32);
                square.fill(Qt::black);
                button->setImage(square);
                button->setState(on ? QXButton::On : QXButton::Off);
                button->setHighlighted(pressed);
                // The icon is tinted as the title is; its middle is all tint.
                const QColor tint = host.image().pixelColor(30, 18);
                EXPECT_GE(QXColorContrast::contrastRatio(tint, window), 4.5) << tint.name().toStdString();
            }
    }
}

TEST_F(PickersTest, PopUpButtonLocalisesRefontsAndAlignsRightToLeft)
{
    // Declared first, so the pop-up is built while right-to-left is in force and is gone before
    // the direction goes back.
    ScopedDirection rtl(Qt::RightToLeft);
    QXPopUpButton popup;
    popup.addItemWithTitle(QStringLiteral("Monday"), 2);
    popup.addItemWithTitle(QStringLiteral("Sunday"), 1);
    popup.awakeFromNib();
    EXPECT_EQ(popup.cell().alignment(), Qt::Alignment(Qt::AlignRight));
    EXPECT_EQ(popup.comboBox()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(popup.numberOfItems(), 2);
    EXPECT_EQ(popup.itemFontAtIndex(1), QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0));
    // Tag 1 is Sunday, the second entry; the tags run against the order of the list.
    popup.selectItemWithTag(1);
    EXPECT_EQ(popup.selectedTag(), 1);
    EXPECT_EQ(popup.focusProxy(), popup.comboBox());
    // Up moves by position, from Sunday to Monday above it, so the tag goes from 1 to 2.
    QTest::keyClick(popup.comboBox(), Qt::Key_Up);
    EXPECT_EQ(popup.selectedTag(), 2);

    QXMenu menu(QStringLiteral("Edit"));
    QXMenuItem* item = menu.addItemWithTitle(QStringLiteral("Copy"), 5);
    menu.awakeFromNib();
    // The wording isn't fixed here, only that a title and a text remain after awakeFromNib and
    // that the tag is untouched.
    EXPECT_FALSE(menu.title().isEmpty());
    EXPECT_FALSE(item->text().isEmpty());
    EXPECT_EQ(item->tag(), 5);
}

} // namespace

// The picker writes the date as the locale does: its separator between day, month and year.
TEST(DatePickerSeparator, TheLocalesShortDateSeparator)
{
    // The locale is passed in by name, so no picker, fixture or system locale is needed. The cases
    // cover three separators, with "/" and "-" each used by two locales.
    const std::pair<const char*, const char*> cases[]
        = { { "en_US", "/" }, { "de_DE", "." }, { "sv_SE", "-" }, { "fr_FR", "/" }, { "nl_NL", "-" } };
    for (const auto& [locale, separator] : cases)
        EXPECT_EQ(
            QXDatePicker::dateSeparatorForLocale(QString::fromLatin1(locale)), QString::fromLatin1(separator))
            << locale;
}
