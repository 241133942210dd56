/*
 * Tests a seven-segment weekday picker whose selection is written and read as comma-separated
 * weekday numbers. Segment order stays fixed whatever the first day of the week; right-to-left
 * layout changes where segments are drawn and which arrow leads onward. The tests set the text,
 * then check selected segments, painted pixels and the text that comes back, and toggle single
 * days by click or key. The week start is a shared setting, so the fixture resets it after each
 * test.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/controls/QXSegmentedControl.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "tests/app/interfacekit/controlkit/ControlTestSupport.h"

#include <QTest>

using namespace controlkit;

namespace {

struct WeekDaysTest : InterfaceKitFixture {
    void SetUp() override { setSettings(1); }
    void TearDown() override
    {
        // Reset before the base class tears down; otherwise a start day of 2 would carry over into
        // later tests.
        if (RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel())
            calendar->setCalendarStartWeekOn(0);
        InterfaceKitFixture::TearDown();
    }
};

// Segment i is weekday i + 1 (Sunday 1) whatever the first day of the week and the direction;
// the stored text goes in and comes back unchanged.
TEST_F(WeekDaysTest, DaysOffRoundTripInEveryWeekStartAndDirection)
{
    RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel();
    ASSERT_NE(calendar, nullptr);
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    for (int firstDay : { 1, 2 }) {
        for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            SCOPED_TRACE(
                testing::Message() << "first day " << firstDay << " rtl " << (direction == Qt::RightToLeft));
            calendar->setCalendarStartWeekOn(firstDay);
            ASSERT_EQ(QXDateCalendarTimeZone::sharedInstance().calendarStartingDay(), firstDay);
            ScopedDirection scoped(direction);
            Host host(QSizeF(320, 40));
            auto* control = host.place(new QXSegmentedControl(7), 5, 5, 308, 24);
            host.layoutSubtreeIfNeeded();
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(control->labelForSegment(i), formatter.stringWeekDayFromInteger(i + 1));

            control->setWeeklyDaysOff("1,7");
            EXPECT_TRUE(control->isSelectedForSegment(0));
            EXPECT_TRUE(control->isSelectedForSegment(6));
            EXPECT_EQ(control->weeklyDaysOff(), QStringLiteral("1,7"));
            EXPECT_EQ(control->selectedSegmentIndex(), 0);

            // Sunday's segment shows the tint: at the left end, or the right end right-to-left.
            const QImage image = host.image();
            // Frames are in the control's coordinates, and the control sits at (5, 5) in the host,
            // so they are shifted to fit the host's image.
            const QRectF sunday = control->frameForSegment(0).translated(5, 5);
            const QRectF monday = control->frameForSegment(1).translated(5, 5);
            EXPECT_EQ(sunday.center().x() > monday.center().x(), direction == Qt::RightToLeft);
            // Samples 8 pixels below the centre, still inside the 24-pixel control, since the
            // exact centre could hit a letter of the label instead of the fill.
            EXPECT_LE(
                distance(image.pixelColor(sunday.center().toPoint() + QPoint(0, 8)), QXColor::tintColor()),
                20);
            EXPECT_GT(
                distance(image.pixelColor(monday.center().toPoint() + QPoint(0, 8)), QXColor::tintColor()),
                100);

            // A click on Monday's segment stores "1,2,7".
            int actions = 0;
            control->addTargetWithActionForControlEvents(&host, [&](QXSegmentedControl*) { ++actions; });
            // The click takes the control's own coordinates, so no shift is needed. It adds
            // weekday 2 and keeps the others.
            QTest::mouseClick(control, Qt::LeftButton, {}, control->frameForSegment(1).center().toPoint());
            EXPECT_EQ(control->weeklyDaysOff(), QStringLiteral("1,2,7"));
            EXPECT_EQ(actions, 1);
        }
    }
}

TEST_F(WeekDaysTest, ReadingSkipsPartsOutsideTheWeek)
{
    QXSegmentedControl control(7);
    // Day 2 is selected first so that its absence below shows that new text replaces the old
    // selection.
    control.setWeeklyDaysOff("2,3");
    // Blanks and order do not matter: 7, 1 and 3 count, while x, 0, 8 and the empty part after the
    // last comma are dropped. Reading gives rising order.
    control.setWeeklyDaysOff("7, 1,x,0,8,3,");
    EXPECT_EQ(control.weeklyDaysOff(), QStringLiteral("1,3,7"));
    control.setWeeklyDaysOff(QString());
    EXPECT_EQ(control.weeklyDaysOff(), QString());
}

TEST_F(WeekDaysTest, KeyboardMovesOnScreenAndToggles)
{
    for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        ScopedDirection scoped(direction);
        // A new control starts with segment 0 as the current one, so two steps reach index 2,
        // which is weekday 3.
        QXSegmentedControl control(7);
        EXPECT_EQ(control.focusPolicy(), Qt::StrongFocus);
        // Two presses of the arrow pointing away from Sunday's end reach Tuesday.
        const Qt::Key away = direction == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
        QTest::keyClick(&control, away);
        QTest::keyClick(&control, away);
        QTest::keyClick(&control, Qt::Key_Space);
        EXPECT_EQ(control.weeklyDaysOff(), QStringLiteral("3"));
        QTest::keyClick(&control, Qt::Key_Return);
        EXPECT_EQ(control.weeklyDaysOff(), QString());
    }
}

TEST_F(WeekDaysTest, OutlinesAndAccessibility)
{
    // Segment, count, right-to-left → outline (-1 rounded left, 1 rounded right, 0 plain).
    const QList<std::tuple<int, int, bool, int>> rows = { { 0, 1, false, -1 }, { 0, 1, true, -1 },
        { 0, 7, false, -1 }, { 0, 7, true, 1 }, { 6, 7, false, 1 }, { 6, 7, true, -1 }, { 3, 7, false, 0 } };
    // A lone segment gives -1 in both directions. In a row of seven the ends swap: segment 0 gives
    // -1 left-to-right and 1 right-to-left.
    for (const auto& [segment, count, rtl, outline] : rows)
        EXPECT_EQ(KVSegmentedCell::outlineForSegment(segment, count, rtl), outline)
            << segment << count << rtl;

    QXSegmentedControl control(7);
    EXPECT_EQ(control.accessibilityLabel(), QStringLiteral("week days"));
    EXPECT_EQ(control.accessibleName(), QStringLiteral("week days"));
    EXPECT_EQ(control.accessibilityRole(), QStringLiteral("group"));
    EXPECT_DOUBLE_EQ(control.layer()->cornerRadius(), 6.0);
}

} // namespace
