#include "app/calendar/KVCalendarCellView.h"
#include "app/calendar/KVCalendarColumnView.h"
#include "app/calendar/KVCalendarMonthTitleView.h"
#include "app/calendar/KVCalendarObjectDates.h"
#include "app/calendar/KVCalendarView.h"
#include "app/core/calendaraccess/QXEventAccessStandIn.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/popups/QXFloatingPanelController.h"
#include "app/popups/QXPopUpPanel.h"
#include "tests/app/calendar/CalendarFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A month calendar 280 points wide (columns of 40) following a timer of its own.
class CalendarViewTest : public CalendarFixture {
public:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        m_timer = std::make_unique<QXTimer>();
        m_timer->setIsWindowDateActive(true);
        m_timer->forceUpdateTimers();
    }

    void TearDown() override
    {
        m_view.reset();
        m_title.reset();
        m_timer.reset();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        CalendarFixture::TearDown();
    }

    KVCalendarView& view(bool limited = false, int width = 280)
    {
        m_view = std::make_unique<KVCalendarView>();
        m_title = std::make_unique<KVCalendarMonthTitleView>();
        m_title->resize(300, 30);
        m_view->setTimeSource(m_timer.get());
        m_view->setMonthTitleView(m_title.get());
        m_view->resize(width, 300);
        m_view->initCustomControlIsLimitedToOneRow(limited);
        return *m_view;
    }

    // The day shift the calendar wrote into the time source, in days.
    double dayShift() const { return m_timer->doubleDateValue() / 86400; }
    static void settle(int ms = 0)
    {
        if (ms)
            zvtest::waitUntil([] { return false; }, ms);
        QCoreApplication::processEvents();
    }
    QXTimer& timer() { return *m_timer; }
    KVCalendarMonthTitleView& title() { return *m_title; }

private:
    std::unique_ptr<QXTimer> m_timer;
    std::unique_ptr<KVCalendarView> m_view;
    std::unique_ptr<KVCalendarMonthTitleView> m_title;
};

double secondsOf(std::optional<platform::Date> date)
{
    return date ? date->timeIntervalSince1970() : -1;
}
} // namespace

TEST_F(CalendarViewTest, FollowsThePlannedDayAndMarksToday)
{
    KVCalendarView& calendar = view();
    EXPECT_EQ(calendar.numberOfWeeks(), 6);
    EXPECT_EQ(secondsOf(calendar.calendarObject()->autoInternalSelectedDate()), secondsOf(day(2026, 12, 14)));
    // December 2026 is on screen: its leading column starts on Monday 30 November.
    const qint64 december = calendar.calendarObject()->monthIndexForDate(day(2026, 12, 1));
    EXPECT_DOUBLE_EQ(calendar.panDistance(), 7 * december * calendar.columnWidth());
    EXPECT_EQ(title().text(), QStringLiteral("December 2026"));
    settle();
    KVCalendarCellView* today = calendar.cellViewAtDate(secondsOf(day(2026, 12, 14)));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->viewStatus() & 0xF,
        KVCalendarCellView::InMonth | KVCalendarCellView::Selected | KVCalendarCellView::Today);
    KVCalendarCellView* before = calendar.cellViewAtDate(secondsOf(day(2026, 11, 30)));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->viewStatus() & 0xF, KVCalendarCellView::OutOfMonth);
    EXPECT_TRUE(before->isAccessibilityElement());
    EXPECT_EQ(before->accessibilityLabel(), QStringLiteral("Monday, November 30, 2026"));

    // A grid width that seven does not divide shows the same month.
    KVCalendarView& odd = view(false, 283);
    EXPECT_EQ(odd.currentPaneToRef(), double(december));
    EXPECT_EQ(title().text(), QStringLiteral("December 2026"));
}

// goTodate writes the whole days between the live day and the date into the time source.
TEST_F(CalendarViewTest, GoToDateWritesTheDayShift)
{
    KVCalendarView& calendar = view();
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    struct Case {
        double dayOffset;
        double shift;
    };
    for (const char* zone : { "UTC", "Pacific/Auckland", "America/Los_Angeles" }) {
        useReferenceZone(zone);
        const platform::Date today = *engine.roundDate(now());
        for (const Case& c : { Case { 0, 0 }, Case { 1, 1 }, Case { -1, -1 }, Case { 30, 30 } }) {
            SCOPED_TRACE(testing::Message() << zone << " " << c.dayOffset);
            calendar.goTodate(engine.adjustDateToCurrentTimeZoneDate(today + c.dayOffset * 86400));
            EXPECT_EQ(dayShift(), c.shift);
        }
    }
    calendar.goTodate(engine.adjustDateToCurrentTimeZoneDate(day(2027, 1, 2)));
    calendar.goToday();
    EXPECT_EQ(dayShift(), 0);
}

// With the planner holding a time on the next day, a picked day is the planned day, at the time
// of day the planner holds; the today button still returns to the live day.
TEST_F(CalendarViewTest, APickedDayKeepsThePlannedTimeOfDay)
{
    KVCalendarView& calendar = view();
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    // The live time is 15:30 in UTC, 00:30 in Tokyo and 07:30 in Los Angeles; each slider position
    // takes the planned time past that zone's next midnight.
    const std::pair<const char*, double> zones[]
        = { { "UTC", 50 }, { "Asia/Tokyo", 99 }, { "America/Los_Angeles", 75 } };
    for (const auto& [zone, slider] : zones) {
        SCOPED_TRACE(zone);
        useReferenceZone(zone);
        calendar.goToday();
        timer().setDoubleTimeValue(slider);
        timer().forceUpdateTimers();
        const double held
            = timer().date() - engine.roundDate(platform::Date(timer().date()))->timeIntervalSince1970();
        const platform::Date today = *engine.roundDate(now());
        ASSERT_NE(secondsOf(engine.roundDate(platform::Date(timer().date()))), secondsOf(today));
        for (double offset : { 0.0, 1.0, 6.0, -2.0 }) {
            const platform::Date picked = *engine.nextDaysForNumberOfDays(today, qint64(offset));
            calendar.goTodate(engine.adjustDateToCurrentTimeZoneDate(picked));
            timer().forceUpdateTimers();
            const platform::Date planned(timer().date());
            EXPECT_EQ(secondsOf(engine.roundDate(planned)), secondsOf(picked)) << offset;
            EXPECT_EQ(planned - *engine.roundDate(planned), held) << offset;
        }
        calendar.goToday();
        EXPECT_EQ(dayShift(), 0);
        timer().setDoubleTimeValue(0);
    }
    useReferenceZone("UTC");
}

// The title names the month on screen after the menu-bar clock's zone changes, also in week mode,
// where the month's index stays the same: the month's first instant is taken again in the new zone.
TEST_F(CalendarViewTest, TheMonthTitleFollowsAChangeOfZone)
{
    useReferenceZone("Asia/Tokyo");
    view(true);
    settle();
    EXPECT_EQ(title().text(), QStringLiteral("December 2026"));
    for (const char* zone : { "Europe/Paris", "America/Los_Angeles", "Asia/Tokyo", "UTC" }) {
        useReferenceZone(zone);
        settle();
        EXPECT_EQ(title().text(), QStringLiteral("December 2026")) << zone;
    }
}

// A touchpad delta is a fifth of its size, but any step over 10 points is 15.
TEST_F(CalendarViewTest, SwipeMovesTheGridByAFifthCappedAtFifteen)
{
    KVCalendarView& calendar = view();
    for (const auto& [delta, moved] :
        { std::pair { 60.0, 15.0 }, std::pair { 45.0, 9.0 }, std::pair { -60.0, -15.0 } }) {
        SCOPED_TRACE(delta);
        const double start = calendar.panDistance();
        calendar.scrollWithDelta(0, Qt::ScrollBegin);
        calendar.scrollWithDelta(delta, Qt::ScrollUpdate);
        EXPECT_DOUBLE_EQ(start - calendar.panDistance(), moved);
        calendar.scrollWithDelta(0, Qt::ScrollEnd);
        ASSERT_TRUE(zvtest::waitUntil([&] { return !calendar.isSnapping(); }));
    }
}

// Less than a column snaps back; a column or more pages to the neighbour in the swipe's direction
// and selects its 1st; right-to-left, the same finger movement pages the other way.
TEST_F(CalendarViewTest, SwipeSnapsToAWholeMonth)
{
    KVCalendarView& calendar = view();
    const double start = calendar.panDistance();
    const double month = 7 * calendar.columnWidth();
    auto swipe = [&](double delta, int steps) {
        calendar.scrollWithDelta(0, Qt::ScrollBegin);
        for (int i = 0; i < steps; ++i)
            calendar.scrollWithDelta(delta, Qt::ScrollUpdate);
        calendar.scrollWithDelta(0, Qt::ScrollEnd);
        EXPECT_TRUE(zvtest::waitUntil([&] { return !calendar.isSnapping(); }));
        settle();
    };
    swipe(-60, 2); // 30 points: less than a column
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start);
    EXPECT_EQ(dayShift(), 0);
    swipe(-60, 3); // 45 points: the next month
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start + month);
    EXPECT_EQ(dayShift(), 18); // 1 January 2027
    settle();
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start + month);
    EXPECT_EQ(title().text(), QStringLiteral("January 2027"));

    QApplication::setLayoutDirection(Qt::RightToLeft);
    swipe(-60, 3);
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start);
    EXPECT_EQ(dayShift(), 0);
}

// A touchpad that reports no phases ends its pan after a quiet moment and snaps like any other.
TEST_F(CalendarViewTest, PhaselessSwipeEndsAfterAQuietPeriod)
{
    KVCalendarView& calendar = view();
    const double start = calendar.panDistance();
    for (int i = 0; i < 4; ++i)
        calendar.scrollWithDelta(-60, Qt::NoScrollPhase);
    EXPECT_TRUE(calendar.isPanning());
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start + 60);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !calendar.isPanning() && !calendar.isSnapping(); }));
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start + 7 * calendar.columnWidth());
}

// Left and right (days, months) swap in a right-to-left interface; weeks and quarters do not.
TEST_F(CalendarViewTest, RightToLeftSwapsOnlySidewaysSteps)
{
    KVCalendarView& calendar = view();
    struct Case {
        void (KVCalendarView::*step)();
        double ltr;
        double rtl;
    };
    for (const Case& c : { Case { &KVCalendarView::goNextDay, 1, -1 },
             Case { &KVCalendarView::goBackDay, -1, 1 }, Case { &KVCalendarView::goNextWeek, 7, 7 },
             Case { &KVCalendarView::goBackWeek, -7, -7 }, Case { &KVCalendarView::goNextMonth, 18, -43 },
             Case { &KVCalendarView::goNextQuarter, 18, 18 } }) {
        for (bool rtl : { false, true }) {
            QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            calendar.goTodateFromTimer(day(2026, 12, 14));
            (calendar.*c.step)();
            EXPECT_EQ(dayShift(), rtl ? c.rtl : c.ltr) << (rtl ? "rtl" : "ltr");
        }
    }
}

TEST_F(CalendarViewTest, CollapsingShowsTheSelectedWeekAndIsStored)
{
    KVCalendarView& calendar = view();
    const double monthHeight = calendar.calendarHeight();
    calendar.collapsingCalendar();
    ASSERT_TRUE(zvtest::waitUntil([&] { return calendar.collapsingPercentage() == 1; }));
    settle();
    EXPECT_EQ(calendar.numberOfWeeks(), 1);
    EXPECT_NEAR(calendar.calendarHeight(), monthHeight - 5 * KVCalendarCellView::cellHeight(), 1);
    EXPECT_EQ(QXPreferencesModel::sharedInstance().calendarModel()->calendarCompactCollapsingState(), 1);
    // The week of 14 December shows in the one row left: seven days in a row.
    const qint64 week = calendar.calendarObject()->firstCalendarColumnForDate(day(2026, 12, 14));
    EXPECT_DOUBLE_EQ(calendar.panDistance(), week * calendar.columnWidth());
    QList<double> shown;
    for (KVCalendarColumnView* column : calendar.columns())
        for (int row = 0; row < KVCalendarColumnView::kRows; ++row)
            if (column->isColumnVisible() && column->cell(row)->cellRow() == 0)
                shown.append(column->cell(row)->date());
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown.last() - shown.first(), 6 * 86400);
    EXPECT_TRUE(shown.contains(secondsOf(day(2026, 12, 14))));

    KVCalendarView& limited = view(true);
    EXPECT_EQ(limited.numberOfWeeks(), 1);
    limited.collapsingCalendar();
    settle(300);
    EXPECT_EQ(limited.numberOfWeeks(), 1);
    EXPECT_EQ(limited.collapsingPercentage(), 1);
}

// Collapsed to the week of the 14th (the third row), the rows above it have slid up out of the
// grid: the weekday names look as they did above the month, with no day number drawn over them,
// and the rows left out are no longer shown at all.
TEST_F(CalendarViewTest, CollapsedWeekDrawsNoDayNumbersOverTheWeekdayNames)
{
    KVCalendarView& calendar = view();
    calendar.show();
    settle();
    ASSERT_EQ(calendar.calendarObject()->selectedRow(), 2);
    const int header = int(KVCalendarColumnView::headerHeight());
    auto headers = [&] {
        QMap<double, QImage> byDay;
        for (KVCalendarColumnView* column : calendar.columns())
            if (column->isColumnVisible() && column->startDateForColumn())
                byDay.insert(column->startDateForColumn()->timeIntervalSince1970() / 86400,
                    column->grab(QRect(0, 0, column->width(), header)).toImage());
        return byDay;
    };
    // The same weekday names, keyed by weekday (the days differ by whole weeks).
    auto byWeekday = [](const QMap<double, QImage>& images) {
        QMap<int, QImage> out;
        for (auto it = images.cbegin(); it != images.cend(); ++it)
            out.insert(int(std::fmod(std::floor(it.key()), 7)), it.value());
        return out;
    };
    const QMap<int, QImage> month = byWeekday(headers());
    ASSERT_EQ(month.size(), 7);
    calendar.collapsingCalendar();
    ASSERT_TRUE(zvtest::waitUntil([&] { return calendar.collapsingPercentage() == 1; }));
    settle();
    const QMap<int, QImage> week = byWeekday(headers());
    ASSERT_EQ(week.size(), 7);
    for (auto it = month.cbegin(); it != month.cend(); ++it)
        EXPECT_TRUE(week.value(it.key()) == it.value()) << "weekday header " << it.key() << " changed";
    for (KVCalendarColumnView* column : calendar.columns())
        for (int row = 0; row < KVCalendarColumnView::kRows; ++row)
            if (column->cell(row)->cellRow() == -1) {
                EXPECT_FALSE(column->cell(row)->isVisible());
            }
}

// The calendar counts today in the reference zone: when the menu-bar clock moves to a zone where
// it is already tomorrow, the mark of today moves to tomorrow at once, and "today" means it.
TEST_F(CalendarViewTest, TodayFollowsALiveChangeOfTheReferenceZone)
{
    for (const bool limited : { false, true }) {
        SCOPED_TRACE(limited ? "week strip" : "month");
        useReferenceZone("UTC");
        KVCalendarView& calendar = view(limited);
        calendar.show();
        settle();
        // 15:30 UTC on the 14th is 00:30 on the 15th in Tokyo.
        useReferenceZone("Asia/Tokyo");
        settle();
        const auto marked = [&] {
            QList<double> days;
            for (KVCalendarColumnView* column : calendar.columns())
                for (int row = 0; row < KVCalendarColumnView::kRows; ++row) {
                    KVCalendarCellView* cell = column->cell(row);
                    if (column->isColumnVisible() && cell->cellRow() != -1
                        && (cell->viewStatus() & KVCalendarCellView::Today))
                        days.append(cell->date());
                }
            return days;
        };
        EXPECT_EQ(marked(), QList<double> { secondsOf(day(2026, 12, 15)) });
        EXPECT_EQ(
            secondsOf(calendar.calendarObject()->autoInternalSelectedDate()), secondsOf(day(2026, 12, 15)));
        KVCalendarCellView* selected = calendar.cellViewAtDate(secondsOf(day(2026, 12, 15)));
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(selected->viewStatus() & KVCalendarCellView::Selected);
        calendar.goToday();
        EXPECT_EQ(dayShift(), 0);
    }
    useReferenceZone("UTC");
}

// Ticks within a minute change nothing; a planner move to another day moves the grid there.
TEST_F(CalendarViewTest, TimerTicksMoveTheGridOnlyWhenTheDayChanges)
{
    KVCalendarView& calendar = view();
    zvtest::NoticeCounter selections("QXUISelectDate");
    const double start = calendar.panDistance();
    calendar.setDate(timer().windowDate() + 20);
    settle();
    EXPECT_EQ(selections.count, 0);
    calendar.setDate(timer().windowDate() + 15 * 60);
    settle();
    EXPECT_EQ(selections.count, 1);
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start);
    timer().setDoubleDateValue(40);
    settle();
    EXPECT_EQ(secondsOf(calendar.calendarObject()->autoInternalSelectedDate()), secondsOf(day(2027, 1, 23)));
    EXPECT_DOUBLE_EQ(calendar.panDistance(), start + 7 * calendar.columnWidth());
}

// The week-number column comes in from beyond the leading edge over a quarter of a second and
// goes out the same way; at set-up it is simply where the setting puts it.
TEST_F(CalendarViewTest, WeekNumberColumnSlidesInAndOut)
{
    RBPrefCalendarModel* settings = QXPreferencesModel::sharedInstance().calendarModel();
    for (const bool rtl : { false, true }) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        settings->setShowCalendarWeek(1);
        KVCalendarView& calendar = view();
        // Shown: a tenth of the width on the leading side, the days beside it.
        const QRect shownWeek = rtl ? QRect(252, 0, 28, 300) : QRect(0, 0, 28, 300);
        EXPECT_EQ(calendar.weekGrid()->geometry(), shownWeek);
        EXPECT_EQ(calendar.grid()->width(), 252);
        calendar.show();

        // How much of the week-number column shows.
        auto weekShown = [&] { return 280 - calendar.grid()->width(); };
        for (const int target : { 0, 1 }) {
            settings->setShowCalendarWeek(target);
            EXPECT_EQ(weekShown(), target ? 0 : 28) << "the change is not made at once";
            ASSERT_TRUE(zvtest::waitUntil([&] { return weekShown() > 0 && weekShown() < 28; }));
            ASSERT_TRUE(zvtest::waitUntil([&] { return weekShown() == 28 * target; }));
            EXPECT_EQ(calendar.grid()->x(), rtl ? 0 : 28 * target);
            EXPECT_EQ(calendar.weekGrid()->isVisible(), target == 1);
            EXPECT_DOUBLE_EQ(calendar.columnWidth(), (280 - 28 * target) / 7.0);
        }
        EXPECT_EQ(calendar.weekGrid()->geometry(), shownWeek);
        settings->setShowCalendarWeek(0);
    }
}

// A day's events open next to that day's cell, not next to the whole calendar.
TEST_F(CalendarViewTest, DaysEventsOpenNextToTheirCell)
{
    QXPreferencesModel::sharedInstance().calendarModel()->setShowCalendarEvents(1);
    QXEventAccessStandIn access;
    QXEventAccess::setSharedInstance(&access);
    access.checkIfStoreAuthorized();
    const double day17 = secondsOf(day(2026, 12, 17));
    KVCalendarView::setEventsProvider([day17](double dayStart) {
        if (dayStart != day17)
            return QVariantList();
        return QVariantList { QVariantMap { { "title", "Review" }, { "startDate", day17 + 36000 },
            { "endDate", day17 + 39600 }, { "allDay", false },
            { "color", QVariantList { 0.6, 0.8, 0.9, 1.0 } } } };
    });
    KVCalendarView& calendar = view();
    calendar.show();
    settle();
    QXPopUpPanel& popUp = QXPopUpPanel::sharedInstance();
    calendar.showEventsPanelAtDate(day17);
    EXPECT_EQ(popUp.panelControllerStatusType(), QXPopUpPanel::Events);
    ASSERT_NE(popUp.panelController(), nullptr);
    KVCalendarCellView* cell = calendar.cellViewAtDate(day17);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(popUp.panelController()->senderView(), cell);
    // Asked again for the same day, it closes.
    calendar.showEventsPanelAtDate(day17);
    EXPECT_EQ(popUp.panelControllerStatusType(), QXPopUpPanel::None);

    popUp.closePanelAnimated(true);
    KVCalendarView::setEventsProvider({});
    QXEventAccess::setSharedInstance(nullptr);
}
