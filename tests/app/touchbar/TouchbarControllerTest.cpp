/*
 * Checks how the strip controller picks the bar to show, enables its buttons and passes the
 * planned day and the chosen clock on to the scrubber and slider. Each test takes the controller
 * from the fixture, changes state it depends on, such as the window's flags in menus(), the shared
 * timer(), the clock list or a posted notice, and reads the result back from the bars. Steps
 * within a test build on the state left by the ones before, so their order matters. Where the day
 * scrubber is involved, timers().advance() and settle() have to run before its selected day is
 * read.
 */
#include "app/core/support/ZVNotices.h"
#include "tests/app/touchbar/TouchbarFixture.h"

#include "app/touchbar/QXCitiesScrubber.h"
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"
#include "app/touchbar/WXCalendarScrubber.h"

#include "app/core/calendaraccess/QXEventAccess.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using C = QXAppTouchbarController;

TEST_F(TouchbarFixture, WithTheStripOffNothingIsBuilt)
{
    // Counted before the controller is built, so that a window created by its construction would
    // show up as a difference below.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QXAppTouchbarController& bars = controller(false);
    EXPECT_EQ(bars.isTouchBarAvailable(), 0);
    EXPECT_EQ(bars.currentTouchBar(), nullptr);
    EXPECT_EQ(bars.appTouchBar(), nullptr);
    EXPECT_EQ(bars.mainTouchBar(), nullptr);
    EXPECT_EQ(bars.theFirstResponder(), nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    // No bindings either: the window's state does not reach it.
    menus()->setIsDeleteCityModeVisible(true);
    // The controller holds its own copy of the flag, which stays false here although the window's
    // flag has just been set.
    EXPECT_FALSE(bars.isDeleteCityModeVisible());
    menus()->setIsDeleteCityModeVisible(false);
}

TEST_F(TouchbarFixture, StripShowsTheMainBarWithItsButtons)
{
    QXAppTouchbarController& bars = controller();
    EXPECT_EQ(bars.isTouchBarAvailable(), 1);
    ASSERT_NE(bars.theFirstResponder(), nullptr);
    EXPECT_TRUE(bars.theFirstResponder()->isVisible());
    EXPECT_EQ(shownBar(), bars.mainTouchBar());
    EXPECT_EQ(bars.mainTouchBar()->customizationIdentifier(), C::customIdentifier);
    for (const char* identifier :
        { C::showSliderPlusIdentifier, C::calEventsIdentifier, C::calendarIdentifier,
            C::meetingPlannerIdentifier, C::takeABreakIdentifier, C::deleteIdentifier, C::addIdentifier }) {
        platform::TouchBarButton* button = mainButton(identifier);
        // A missing button ends the whole test here, before its frame is read through a null
        // pointer.
        ASSERT_NE(button, nullptr) << identifier;
        EXPECT_EQ(button->frame().width(), 72) << identifier;
    }
    EXPECT_EQ(
        bars.mainTouchBar()->itemForIdentifier(C::addIdentifier)->customizationLabel(), "Add World Clock");
}

// Each step: an action, then the bar that shows.
TEST_F(TouchbarFixture, BarsSwitchAsTheButtonsAndDeleteModeSay)
{
    QXAppTouchbarController& bars = controller();
    struct Step {
        const char* what;
        std::function<void()> act;
        // A getter rather than a bar: it is called after the action has run, so the comparison
        // uses the bar the controller holds at that moment.
        platform::TouchBar* (QXAppTouchbarController::*expected)() const;
    };
    // The steps are cumulative. Ending delete mode gives back the calendar bar only because the
    // third step opened it, and Escape then has a secondary bar to leave.
    const Step steps[] = {
        { "planner button", [&] { bars.actionShowMeetingPlannerTouchbar(); }, &C::appMeetingTouchBar },
        { "back", [&] { bars.actionBackToMainTouchbar(); }, &C::mainTouchBar },
        { "calendar button", [&] { bars.actionShowCalendarTouchBar(); }, &C::appCalendarTouchBar },
        // Delete mode wins over an open secondary bar and gives it back when it ends.
        { "delete mode on", [&] { menus()->setIsDeleteCityModeVisible(true); }, &C::appDeleteTouchBar },
        { "delete mode off", [&] { menus()->setIsDeleteCityModeVisible(false); }, &C::appCalendarTouchBar },
        { "Escape",
            [&] {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers before it returns and leaves ownership with the caller, so
                // the event can live on the stack and the bar has already switched when it is
                // checked.
                QCoreApplication::sendEvent(bars.theFirstResponder(), &escape);
            },
            &C::mainTouchBar },
        { "delete button", [&] { mainButton(C::deleteIdentifier)->performClick(); }, &C::appDeleteTouchBar },
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(shownBar(), (bars.*step.expected)()) << step.what;
    }
    // The last step clicked the strip's delete button, so this shows that the click reached the
    // window's own flag and did not just swap the bar.
    EXPECT_TRUE(menus()->isDeleteCityModeVisible());

    // The secondary bars: the back button replaces Escape, 64 points wide.
    platform::TouchBarItem* back = bars.appCalendarTouchBar()->escapeKeyReplacementItem();
    ASSERT_NE(back, nullptr);
    // The last step left delete mode on, and it wins over a secondary bar, so it has to end before
    // the calendar bar can show.
    menus()->setIsDeleteCityModeVisible(false);
    bars.actionShowCalendarTouchBar();
    EXPECT_EQ(back->view()->frame().width(), 64);
}

TEST_F(TouchbarFixture, RemovingTheLastClockLeavesDeleteMode)
{
    QXAppTouchbarController& bars = controller();
    menus()->setIsDeleteCityModeVisible(true);
    ASSERT_EQ(shownBar(), bars.appDeleteTouchBar());
    // Delete mode is already on, so the checks below see a real change. Emptying the order is
    // followed by a direct reload call, without a notice.
    ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(QStringList());
    bars.worldClocksToBeReloaded();
    EXPECT_FALSE(menus()->isDeleteCityModeVisible());
    EXPECT_EQ(shownBar(), bars.mainTouchBar());
    EXPECT_FALSE(mainButton(C::showSliderPlusIdentifier)->isEnabled());
    EXPECT_FALSE(mainButton(C::deleteIdentifier)->isEnabled());
}

TEST_F(TouchbarFixture, ButtonStatesFollowTheWindow)
{
    controller();
    struct Case {
        bool addPanel, calendarPanel;
        bool slider, calEvents, remove;
    };
    // The slider and delete buttons need the add panel closed; the events button also needs the
    // calendar panel open. In the second row both panels are closed, so only the events button is
    // off.
    const Case cases[] = {
        { false, true, true, true, true },
        { false, false, true, false, true },
        { true, true, false, false, false },
    };
    for (const Case& c : cases) {
        menus()->setIsAddCityPanelVisible(c.addPanel);
        menus()->setIsCalendarPanelVisible(c.calendarPanel);
        EXPECT_EQ(mainButton(C::showSliderPlusIdentifier)->isEnabled(), c.slider)
            << c.addPanel << c.calendarPanel;
        EXPECT_EQ(mainButton(C::calEventsIdentifier)->isEnabled(), c.calEvents)
            << c.addPanel << c.calendarPanel;
        EXPECT_EQ(mainButton(C::deleteIdentifier)->isEnabled(), c.remove) << c.addPanel << c.calendarPanel;
    }
    // A button turns the window's flag over and its label follows.
    mainButton(C::calendarIdentifier)->performClick();
    // The last row left this flag true, so one click makes it false. The add panel is still open
    // at this point, and the calendar button works regardless.
    EXPECT_FALSE(menus()->isCalendarPanelVisible());
}

TEST_F(TouchbarFixture, ShareFollowsTheTimeShiftAndTodayResetsOnlyTheDayShift)
{
    QXAppTouchbarController& bars = controller();
    bars.actionShowMeetingPlannerTouchbar();
    auto share = [&] {
        return qobject_cast<platform::TouchBarButton*>(
            bars.appMeetingTouchBar()->itemForIdentifier(C::shareIdentifier)->view());
    };
    EXPECT_FALSE(share()->isEnabled());
    timer().setDoubleTimeValue(10);
    EXPECT_TRUE(share()->isEnabled());
    timer().setDoubleDateValue(1);
    // Read after the day shift is set, so that the comparison below measures only what
    // actionGoToToday() does to the time of day.
    const double shift = timer().doubleRealTimeValue();
    bars.actionGoToToday();
    EXPECT_EQ(timer().doubleDateValue(), 0);
    EXPECT_EQ(timer().doubleRealTimeValue(), shift);
    timer().resetDoubleTimeValue();
    EXPECT_FALSE(share()->isEnabled());

    // The picker's chosen clock reaches the slider, which appears with it.
    QXMeetingPlannerSliderTouchBarContainer* slider = bars.sliderContainer();
    ASSERT_NE(slider, nullptr);
    // No item was tapped or scrolled to: opening the planner bar is enough for the picker to
    // choose a clock and hand it to the slider.
    EXPECT_EQ(slider->bundleIdentifier(), "C"); // item 0 is the last stored clock
    EXPECT_EQ(slider->alphaValue(), 1);
}

TEST_F(TouchbarFixture, InformationButtonNeedsAccessAndEventsOnThePlannedDay)
{
    QXAppTouchbarController& bars = controller();
    QList<platform::Date> asked;
    // Only 14 December 2026, the planned day at shift 0, has events. The days asked for are
    // recorded to show which day the controller passes.
    bars.setEventsAtDayProvider([&](platform::Date day) {
        asked.append(day);
        return day == zvtest::utc(2026, 12, 14);
    });
    QXEventAccess::sharedInstance()->checkIfStoreAuthorized();
    bars.actionShowCalendarTouchBar();
    auto info = [&] {
        return qobject_cast<platform::TouchBarButton*>(
            bars.appCalendarTouchBar()->itemForIdentifier(C::informationIdentifier)->view());
    };
    platform::NotificationCenter::defaultCenter().post(ZVNotices::needRefreshCalendarEvents);
    EXPECT_TRUE(info()->isEnabled());
    timer().setDoubleDateValue(1);
    platform::NotificationCenter::defaultCenter().post(ZVNotices::needRefreshCalendarEvents);
    EXPECT_FALSE(info()->isEnabled());
    // A day shift of 1 turns 14 December into 15 December, for which the provider answers false.
    EXPECT_EQ(asked.last(), zvtest::utc(2026, 12, 15));
    // Without access the button stays off, whatever the day holds.
    timer().setDoubleDateValue(0);
    // The planned day is back on the 14th, which has events, so only the lost access can keep the
    // button off.
    QXEventAccess::sharedInstance()->turnOffAccess();
    platform::NotificationCenter::defaultCenter().post(ZVNotices::needRefreshCalendarEvents);
    EXPECT_FALSE(info()->isEnabled());
    // The access object is shared by the process, so access is requested again rather than left
    // turned off.
    QXEventAccess::sharedInstance()->checkIfStoreAuthorized();
}

// The day scrubber follows the planned day at most once a minute of planned time, and never
// while the user scrolls it.
TEST_F(TouchbarFixture, CalendarScrubberResyncsOncePerMinuteAndNotWhileScrolling)
{
    QXAppTouchbarController& bars = controller();
    bars.actionShowCalendarTouchBar();
    WXCalendarScrubber* days = bars.calendarScrubber();
    ASSERT_NE(days, nullptr);
    timers().advance(0.3); // the strip's first centring comes to rest
    // A running scroll-stop timer would hold back the first re-sync, so the strip has to be at
    // rest before the steps start.
    ASSERT_EQ(days->jtwTimer(), nullptr);
    const double t0 = now().timeIntervalSince1970();
    auto planned = [&](int days) { return zvtest::utc(2026, 12, 14 + days); };

    // The minute counts from the last re-sync: 30 and 59 seconds after t0 are too early, exactly
    // 60 is enough, and t0 + 125 comes 65 seconds after that one.
    struct Step {
        double date;
        int dayShift;
        bool resynced;
    };
    // Each step moves the planned day first, then the planned time arrives.
    const Step steps[] = {
        { t0, 1, true },
        { t0 + 30, 2, false }, // within the minute: the strip stays
        { t0 + 59, 2, false },
        { t0 + 60, 2, true },
        { t0 + 125, 3, true },
    };
    for (const Step& step : steps) {
        // Taken before the planned day moves. At t0 + 30 this is the 15th while the plan already
        // says the 16th, so an early re-sync would be noticed.
        const platform::Date before = days->selectedDate();
        timer().setDoubleDateValue(step.dayShift);
        timers().advance(0.3);
        bars.setDate(step.date);
        settle();
        // Lets the scrolling caused by a re-sync come to rest, so that the next step is not
        // mistaken for one during a scroll.
        timers().advance(0.3);
        EXPECT_EQ(days->selectedDate(), step.resynced ? planned(step.dayShift) : before) << step.date;
    }
    // While the scroll-stop timer runs, the re-sync waits.
    days->setContentOffset(days->contentOffset() + 10);
    ASSERT_NE(days->jtwTimer(), nullptr);
    timer().setDoubleDateValue(5);
    // Well over a minute after the last re-sync, so the minute limit cannot be what holds the
    // strip back; only the running timer can.
    bars.setDate(t0 + 300);
    settle();
    EXPECT_EQ(days->selectedDate(), planned(3)); // the measured centre did not cross an item
    // The step at t0 + 125 was recorded as t0 + 120, not as its own time, and the update that had
    // to wait at t0 + 300 left the record untouched.
    EXPECT_EQ(bars.genelastDateUpdate(), t0 + 120);
}

} // namespace
