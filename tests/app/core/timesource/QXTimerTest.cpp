/*
 * Drives the time source with fake timers and a fake clock, so that ticks, planner offsets, sleep
 * and hand-off can be checked to the exact second. The timer ticks once when it is made, then
 * waits for the next whole second, or the next whole minute if nothing shown has seconds, and
 * repeats from there. Offsets shift the date it gives out, and the dates for window and menu bar
 * are announced to bound views. The fake timers must exist before the QXTimer in every test that
 * counts ticks. Settings, hand-off and calendar engine are shared, so tests that change them put
 * them back.
 */
#include "app/core/timesource/QXTimer.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/shell/QXHandOff.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"

#include "platform/core/HapticPerformer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/core/SystemEvents.h"
#include "platform/core/TimerSource.h"

#include <QDateTime>
#include <QTimeZone>
#include "tests/support/TestSupport.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// 2024-03-05 at the given UTC time of day.
double at(int hour, int minute, double second = 0)
{
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc());
    // The time is added as plain seconds, which allows fractions such as 0.4.
    return double(day.toSecsSinceEpoch()) + hour * 3600.0 + minute * 60.0 + second;
}

class QXTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reads the member on each call, so a test can press or release Shift at any
        // point by setting the flag.
        QXTimer::setShiftKeyStateForTesting([this] { return shift; });
        platform::HapticPerformer::setDefaultPerformer(&haptics);
    }
    void TearDown() override
    {
        // An activity left by a test that moved the slider would otherwise still be current in the
        // next one.
        QXHandOff::sharedInstance().resetHandOffForMeetingPlanner();
        QXTimer::setShiftKeyStateForTesting({});
        // The performer is a member of this object, so the shared pointer to it has to go before
        // the fixture is destroyed.
        platform::HapticPerformer::setDefaultPerformer(nullptr);
        // Runs whatever is still queued while the members it may use are alive.
        QCoreApplication::processEvents();
    }

    bool shift = false;
    platform::RecordingHapticPerformer haptics;
    QObject secondsViewer; // stands for a view that shows seconds
};

// The start at 0.4 s makes the two phases visible: a wait up to the whole second, then a repeating
// timer. The tick at creation keeps its fraction, and the ones that follow do not.
TEST_F(QXTimerTest, TicksAtOnceThenOnEveryWholeSecond)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20, 0.4)));
    QXTimer timer;
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    EXPECT_DOUBLE_EQ(timer.date(), at(10, 20, 0.4)); // the tick at creation
    EXPECT_TRUE(timer.isAligning());

    std::vector<double> ticks;
    QObject::connect(
        &timer, &QXTimer::takeabreakDateChanged, [&] { ticks.push_back(timer.takeabreakDate()); });
    // Runs to 10:20:05.4. The wait ends at :01 without a tick and the repeating timer fires at
    // :02, :03, :04 and :05, hence four.
    fake.timers.advance(5.0);

    ASSERT_EQ(ticks.size(), 4u); // the repeating timer starts at :01 and first fires at :02
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], std::floor(ticks[i])) << "tick " << i << " is not on a whole second";
        EXPECT_DOUBLE_EQ(ticks[i], at(10, 20, 2.0 + double(i)));
    }
    EXPECT_FALSE(timer.isAligning());
    // The timer used for the wait must be gone, or there would be a second source of ticks.
    EXPECT_EQ(fake.timers.activeRepeatingCount(), 1);
    EXPECT_DOUBLE_EQ(timer.menubarDate(), at(10, 20, 5.0));
    EXPECT_DOUBLE_EQ(timer.date(), at(10, 20, 5.0));
}

// While nothing shown has seconds, the clock ticks on the whole minute only. A view with seconds
// in the window counts while the window shows; it makes the clock tick at once, then every
// second, until it is gone.
TEST_F(QXTimerTest, TicksOnTheMinuteUnlessSecondsAreShown)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20, 15.4)));
    QXTimer timer;
    std::vector<double> ticks;
    QObject::connect(&timer, &QXTimer::dateChanged, [&] { ticks.push_back(timer.date()); });
    // Runs from 10:20:15.4 to 10:22:05.4, across two whole minutes.
    fake.timers.advance(110);
    EXPECT_EQ(ticks, (std::vector<double> { at(10, 21), at(10, 22) }));
    EXPECT_FALSE(timer.ticksEverySecond());

    auto* face = new QObject;
    // Without the third argument a view counts only while the window is active, so this call alone
    // must not speed up the clock.
    timer.setShowsSeconds(face, true); // in the window, which is not shown
    ticks.clear();
    fake.timers.advance(60);
    EXPECT_EQ(ticks, (std::vector<double> { at(10, 23) }));

    ticks.clear();
    timer.setIsWindowDateActive(true);
    EXPECT_TRUE(timer.ticksEverySecond());
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(10, 23, 5.4)); // at once
    fake.timers.advance(3);
    // After the tick at 5.4 the clock waits for second 6 and starts repeating there, so the next
    // ticks are 7 and 8.
    EXPECT_EQ(ticks, (std::vector<double> { at(10, 23, 5.4), at(10, 23, 7), at(10, 23, 8) }));

    ticks.clear();
    // The view never signs off. Its destruction alone has to take it out of the count, and the
    // clock falls back to minutes.
    delete face;
    EXPECT_FALSE(timer.ticksEverySecond());
    fake.timers.advance(60);
    EXPECT_EQ(ticks, (std::vector<double> { at(10, 24) }));
    EXPECT_EQ(fake.timers.activeCount(), 1);

    // A view seen wherever it is counts with the window closed too, and ticks at once.
    timer.setIsWindowDateActive(false);
    ticks.clear();
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    fake.timers.advance(2);
    // The same pattern as with the window: a tick at once at 8.4, the wait until 9, then the first
    // repeating tick at 10.
    EXPECT_EQ(ticks, (std::vector<double> { at(10, 24, 8.4), at(10, 24, 10) }));
    timer.setShowsSeconds(&secondsViewer, false);
    EXPECT_FALSE(timer.ticksEverySecond());

    // The clock set back by half a minute: the next tick comes at its next whole minute.
    ticks.clear();
    // Only the clock moves here, from 10:24:10.4 back to 10:23:40.4. The timer learns of it
    // through the system event that follows.
    fake.clock.advance(-30);
    platform::SystemEvents::sharedInstance().simulate(platform::SystemEvents::Event::ClockChange);
    // The event itself makes the clock tick, and that tick is not the one meant here.
    ticks.clear();
    // Runs to 10:24:40.4, so 10:24 comes round a second time and must be announced again.
    fake.timers.advance(60);
    EXPECT_EQ(ticks, (std::vector<double> { at(10, 24) }));
}

// A view bound to a date of the clock, as clock views are: it notes each date it is given.
class BoundView : public QObject {
    Q_OBJECT
    Q_PROPERTY(double date READ date WRITE setDate NOTIFY dateChanged)
public:
    // Reads 0 until the first date arrives.
    double date() const { return m_dates.empty() ? 0 : m_dates.back(); }
    // Does not compare with the last value, so a date sent twice is noted twice and the tests can
    // count deliveries.
    void setDate(double date)
    {
        m_dates.push_back(date);
        emit dateChanged();
    }
    std::vector<double> m_dates;
signals:
    void dateChanged();
};

// Both views are bound to the same property, but only one is registered as showing seconds. The
// other is to be spared the updates it cannot show, without missing a change of minute or a jump
// of the clock. The whole course is repeated for each of the three dates a view can bind to.
TEST_F(QXTimerTest, BoundViewsThatShowNoSecondsAreToldOfTheDateWhenItsMinuteChanges)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20, 58)));
    QXTimer timer;
    // The views register without asking to count everywhere, so the window has to be active for
    // their seconds to matter.
    timer.setIsWindowDateActive(true);
    for (const char* key : { "windowDate", "menubarDate", "takeabreakDate" }) {
        SCOPED_TRACE(key);
        BoundView withSeconds, withoutSeconds;
        qxbindToObjectWithKeyPath(&withSeconds, QStringLiteral("date"), &timer, QString::fromLatin1(key));
        qxbindToObjectWithKeyPath(&withoutSeconds, QStringLiteral("date"), &timer, QString::fromLatin1(key));
        timer.setShowsSeconds(&withSeconds, true);
        // Binding and registering may already have delivered dates, which are not part of the
        // count.
        withSeconds.m_dates.clear();
        withoutSeconds.m_dates.clear();
        // The next whole minute, 10:21 in the first round. The advance below then covers 4.5
        // seconds, from 10:20:58 to 10:21:02.5, and ends past the ticks at 0, 1 and 2.
        const double minute = std::ceil(timer.date() / 60) * 60;
        fake.timers.advance(minute + 2.5 - timer.date()); // into the next minute and on
        // Every second, whether the minute changes or not.
        ASSERT_GE(withSeconds.m_dates.size(), 3u);
        // Only the last three dates are compared, as the ones before the minute depend on where
        // the round started. The size check above keeps end() - 3 inside the vector.
        EXPECT_EQ(std::vector<double>(withSeconds.m_dates.end() - 3, withSeconds.m_dates.end()),
            (std::vector<double> { minute, minute + 1, minute + 2 }));
        EXPECT_EQ(withoutSeconds.m_dates, (std::vector<double> { minute }));
        // A date set to another minute reaches every view at once.
        withSeconds.m_dates.clear();
        withoutSeconds.m_dates.clear();
        // Ten minutes forward puts the clock in another minute, so the view without seconds has to
        // be told as well, and exactly once.
        fake.clock.advance(600);
        platform::SystemEvents::sharedInstance().simulate(platform::SystemEvents::Event::ClockChange);
        EXPECT_EQ(withSeconds.m_dates.size(), 1u);
        EXPECT_EQ(withoutSeconds.m_dates.size(), 1u);
        // Within a minute, a view that starts showing seconds takes the next tick and one that
        // stops does not.
        fake.timers.advance(30 - std::fmod(timer.date(), 60));
        // The new view is added before the old one is removed, so there is a view with seconds
        // throughout and the clock keeps its rhythm. The other way round it would drop to minutes
        // and have to line up with the second again, and the one-second advance below would see no
        // tick.
        timer.setShowsSeconds(&withoutSeconds, true);
        timer.setShowsSeconds(&withSeconds, false);
        withSeconds.m_dates.clear();
        withoutSeconds.m_dates.clear();
        fake.timers.advance(1);
        EXPECT_TRUE(withSeconds.m_dates.empty());
        EXPECT_EQ(withoutSeconds.m_dates, (std::vector<double> { timer.date() }));
        timer.setShowsSeconds(&withoutSeconds, false);
        fake.timers.advance(57 - std::fmod(timer.date(), 60)); // to second 58 of a minute, as at first
    }
}

// The window date stands still while neither the window nor the screen saver shows it, although
// the menu bar date goes on. Becoming active brings it up to date without waiting for a tick.
TEST_F(QXTimerTest, WindowDateFollowsOnlyWhileWindowOrMapBreakScreenIsShown)
{
    platform::ScopedFakeTimers fake(platform::Date(at(9, 0)));
    QXTimer timer;
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0)); // the first tick always sets it

    fake.timers.advance(10);
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0));
    EXPECT_DOUBLE_EQ(timer.menubarDate(), at(9, 0, 10));

    // Moves the clock off the whole second. A window date of 10.5 can then come only from the
    // opening itself, not from a tick.
    fake.clock.advance(0.5);
    timer.setIsWindowDateActive(true); // opening brings it up to date at once
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0, 10.5));
    fake.timers.advance(1.5);
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0, 12));

    timer.setIsWindowDateActive(false);
    fake.timers.advance(5);
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0, 12));

    // The window stays inactive here: the screen saver alone is enough to make its date follow.
    timer.setIsScreenSaverDateActive(true);
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0, 17));
    fake.timers.advance(2);
    EXPECT_DOUBLE_EQ(timer.windowDate(), at(9, 0, 19));
}

// A hidden window's date does not move, so the tick does not announce it.
TEST_F(QXTimerTest, HiddenWindowDateIsNotAnnouncedEachTick)
{
    platform::ScopedFakeTimers fake(platform::Date(at(9, 0)));
    QXTimer timer;
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    int windowAnnouncements = 0;
    int plannerAnnouncements = 0;
    QObject::connect(&timer, &QXTimer::windowDateChanged, [&] { ++windowAnnouncements; });
    QObject::connect(
        &timer, &QXTimer::dateIncludingTimeScrubRightValueChanged, [&] { ++plannerAnnouncements; });
    fake.timers.advance(10);
    EXPECT_EQ(windowAnnouncements, 0);
    EXPECT_EQ(plannerAnnouncements, 0);

    // The other half of the check: the same signal has to come once the window is active, so
    // silence above is not just a dead connection.
    timer.setIsWindowDateActive(true);
    fake.timers.advance(3);
    // Opening announces the date as well, so the count is a lower bound.
    EXPECT_GE(windowAnnouncements, 3);
}

// The start of the day is kept between ticks; a new reference zone must not see the old one.
TEST_F(QXTimerTest, StartOfDayFollowsTheReferenceZone)
{
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    // Noon in UTC is 21:00 in Tokyo on the same date. The Tokyo day began at 15:00 UTC the day
    // before, which is why a day is taken off below.
    const platform::Date noon(at(12, 0));
    engine.setCurrentReferenceTimeZone(platform::TimeZone::utc());
    EXPECT_DOUBLE_EQ(engine.roundDate(noon)->timeIntervalSince1970(), at(0, 0));
    // A second instant of the same day has to give the same start, whether it is kept or worked
    // out again.
    EXPECT_DOUBLE_EQ(engine.roundDate(platform::Date(at(23, 59)))->timeIntervalSince1970(), at(0, 0));
    engine.setCurrentReferenceTimeZone(
        QXDateCalendarTimeZone::timezoneWithName(QStringLiteral("Asia/Tokyo")));
    EXPECT_DOUBLE_EQ(engine.roundDate(noon)->timeIntervalSince1970(), at(15, 0) - 86400); // 00:00 in Tokyo
    // The engine is shared, so the zone must not stay set for the tests that follow.
    engine.setCurrentReferenceTimeZone(std::nullopt);
}

// lastTodayDateDidChange is true only for a moment. Its change signal comes once with true, and
// the return to false is not signalled, so a listener has to read the flag while it handles the
// signal.
TEST_F(QXTimerTest, AnnouncesOneDayChangePulseAtMidnight)
{
    platform::ScopedFakeTimers fake(platform::Date(at(23, 59, 57.5)));
    QXTimer timer;
    std::vector<bool> pulses;
    QObject::connect(&timer, &QXTimer::lastTodayDateDidChangeChanged,
        [&] { pulses.push_back(timer.lastTodayDateDidChange()); });

    // Runs to 3.5 seconds after midnight. No view shows seconds, so it is the minute tick at 00:00
    // that finds the new day.
    fake.timers.advance(6);
    EXPECT_EQ(pulses, std::vector<bool> { true });
    EXPECT_FALSE(timer.lastTodayDateDidChange());

    // Another hour of ticks on the same day must stay silent.
    fake.timers.advance(3600);
    EXPECT_EQ(pulses.size(), 1u);
}

TEST_F(QXTimerTest, DayChangeFollowsTheReferenceZoneMidnight)
{
    auto& calendars = QXDateCalendarTimeZone::sharedInstance();
    // Set before the timer is made, so that its first tick already belongs to the Tokyo day.
    calendars.setCurrentReferenceTimeZone(platform::TimeZone::named(QStringLiteral("Asia/Tokyo")));
    platform::ScopedFakeTimers fake(platform::Date(at(14, 59, 50))); // 23:59:50 in Tokyo
    QXTimer timer;
    int pulses = 0;
    // Adds 1 only when the flag reads true, so a signal for its fall would not be counted.
    QObject::connect(
        &timer, &QXTimer::lastTodayDateDidChangeChanged, [&] { pulses += timer.lastTodayDateDidChange(); });

    fake.timers.advance(20);
    EXPECT_EQ(pulses, 1);
    // Goes on to just before midnight in UTC, which is 8:59:50 in the morning in Tokyo.
    fake.timers.advanceTo(platform::Date(at(23, 59, 50)));
    fake.timers.advance(20); // midnight in UTC is no day change in Tokyo
    EXPECT_EQ(pulses, 1);
    calendars.setCurrentReferenceTimeZone(std::nullopt);
}

// The examples of the planner offsets, all starting from live time at 10:20 on a whole second.
struct OffsetCase {
    const char* description;
    std::function<void(QXTimer&)> change;
    double expectedDate; // after the next tick
    // Position of the slider, with 100 standing for a whole day.
    double timeValue;
    // The offset in minutes that belongs to the slider position, with its sign.
    double realTimeValue;
    // The shift by days, kept in seconds: one day is 86400.
    double dateValue;
    // Length of the chosen range in minutes.
    double rangeValue;
};

class QXTimerOffsetTest : public QXTimerTest, public ::testing::WithParamInterface<OffsetCase> { };

// Applies one change to a timer at live time, lets a tick pass, and compares all stored values as
// well as the resulting date. Waiting for the tick shows that the offset still holds when the date
// is worked out anew.
TEST_P(QXTimerOffsetTest, PlannedTimeFollowsTheOffsets)
{
    const OffsetCase& c = GetParam();
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    // Without a view that shows seconds there would be no tick at 10:20:02, and the rows that
    // expect it would fail.
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    // The window date follows only while it is active, and it is compared with the planner date at
    // the end.
    timer.setIsWindowDateActive(true);
    c.change(timer);
    fake.timers.advance(2.0); // aligned at :01, first repeating tick at :02

    EXPECT_DOUBLE_EQ(timer.doubleTimeValue(), c.timeValue) << c.description;
    EXPECT_DOUBLE_EQ(timer.doubleRealTimeValue(), c.realTimeValue);
    EXPECT_DOUBLE_EQ(timer.doubleDateValue(), c.dateValue);
    EXPECT_DOUBLE_EQ(timer.doubleRealTimeScrubRightValue(), c.rangeValue);
    EXPECT_DOUBLE_EQ(timer.date(), c.expectedDate);
    EXPECT_DOUBLE_EQ(timer.windowDate(), timer.date());
}

// A slider offset starts from the time floored to the quarter hour: 10:20 becomes 10:15, plus 30
// minutes is 10:45, and plus twelve hours is 22:15. A shift by days keeps the running time, so
// those rows still end in second 2. Beyond 100 either way the slider returns to 0 and one day is
// added or taken off.
const OffsetCase offsetCases[] = {
    { "slider 1.5 floors to the quarter hour and adds 30 minutes",
        [](QXTimer& t) { t.setDoubleTimeValue(1.5); }, at(10, 45), 1.5, 30, 0, 0 },
    { "slider -1.5 goes back 30 minutes from the floored time",
        [](QXTimer& t) { t.setDoubleTimeValue(-1.5); }, at(9, 45), -1.5, -30, 0, 0 },
    { "slider 100.5 rolls one whole day and is not floored", [](QXTimer& t) { t.setDoubleTimeValue(100.5); },
        at(10, 20, 2) + 86400, 0, 0, 86400, 0 },
    { "slider -100.5 rolls one day back", [](QXTimer& t) { t.setDoubleTimeValue(-100.5); },
        at(10, 20, 2) - 86400, 0, 0, -86400, 0 },
    { "two days are stored as seconds", [](QXTimer& t) { t.setDoubleDateValue(2); }, at(10, 20, 2) + 172800,
        0, 0, 172800, 0 },
    { "a 37-minute range on live time keeps 30 and moves the slider to 1.5",
        [](QXTimer& t) { t.setDoubleRealTimeScrubRightValue(37); }, at(10, 45), 1.5, 30, 0, 30 },
    { "a negative range is no range", [](QXTimer& t) { t.setDoubleRealTimeScrubRightValue(-20); },
        at(10, 20, 2), 0, 0, 0, 0 },
    { "slider 50 is twelve hours", [](QXTimer& t) { t.setDoubleTimeValue(50); }, at(22, 15), 50, 720, 0, 0 },
};

INSTANTIATE_TEST_SUITE_P(Examples, QXTimerOffsetTest, ::testing::ValuesIn(offsetCases));

// With Shift held, the step is 30 minutes instead of 15, for the slider, for the floor of the
// current time and for the range.
TEST_F(QXTimerTest, ShiftHalvesTheGridToHalfHours)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    shift = true;
    timer.setDoubleTimeValue(1.5); // 30 minutes rounded to the 30-minute step
    EXPECT_DOUBLE_EQ(timer.doubleRealTimeValue(), 30);
    EXPECT_DOUBLE_EQ(timer.date(), at(10, 30)); // 10:00 floored to the half hour plus 30 minutes
    // A range is cut down to the step, so 50 minutes become 30, not 60.
    timer.setDoubleRealTimeScrubRightValue(50);
    EXPECT_DOUBLE_EQ(timer.doubleRealTimeScrubRightValue(), 30);
}

// A day of 1440 minutes spread over 100 positions is 14.4 minutes each, and the result goes up to
// the next step. Position 1.5 is 21.6 minutes and gives 30; position 3 is 43.2 and gives 45, or 60
// with Shift. The sign is dropped, so -3 gives 45 as well.
TEST_F(QXTimerTest, MinutesForSliderPositions)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    const struct {
        double position;
        bool shift;
        double minutes;
    } cases[] = { { 1, false, 15 }, { 1.5, false, 30 }, { 3, false, 45 }, { 12.5, false, 180 },
        { 50, false, 720 }, { 99.9, false, 1440 }, { 100, false, 1440 }, { -3, false, 45 }, { 1, true, 30 },
        { 3, true, 60 } };
    for (const auto& c : cases) {
        shift = c.shift;
        EXPECT_DOUBLE_EQ(timer.incrementedRealTimeValue(c.position), c.minutes)
            << "position " << c.position << (c.shift ? " with Shift" : "");
    }
}

// Entering the mode clears all three offsets at once, and while it lasts the setters have no
// effect. The timer therefore stays at live time whatever the slider sends.
TEST_F(QXTimerTest, DeleteCityModeResetsAndHoldsEveryOffsetAtZero)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    timer.setDoubleTimeValue(20);
    timer.setDoubleDateValue(3);
    timer.setDoubleRealTimeScrubRightValue(60);

    timer.setIsDeleteCityModeVisible(true);
    // Live time means that no offset of any kind is left, so this one check covers slider, days
    // and range.
    EXPECT_TRUE(timer.offset().isLiveTime());
    EXPECT_TRUE(timer.hasBeenResetted());

    timer.setDoubleTimeValue(20);
    timer.setDoubleDateValue(3);
    timer.setDoubleRealTimeScrubRightValue(60);
    timer.setDoubleRealTimeValue(40);
    EXPECT_TRUE(timer.offset().isLiveTime());
    // The date is not floored to the quarter hour, as it would be with a slider offset.
    EXPECT_DOUBLE_EQ(timer.date(), at(10, 20));

    fake.timers.advance(2); // aligned at :01, next tick at :02
    EXPECT_FALSE(timer.hasBeenResetted()); // until the next tick only
}

// A pulse marks a change in the offset, not a call of the setter. Position 1.6 is 23.04 minutes
// and rounds up to the same 30 as 1.5, so it must stay silent.
TEST_F(QXTimerTest, OffsetChangesPlayOneHapticPulseEach)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    timer.setDoubleTimeValue(1.5);
    timer.setDoubleTimeValue(1.6); // same minutes: no change, no pulse
    timer.setDoubleDateValue(1);
    // Pulses may arrive after the setter has returned, so the test waits for two. Running the
    // event loop once more then gives an unwanted third the chance to show up.
    zvtest::waitUntil([&] { return haptics.pulses.size() >= 2; }, 1000);
    QCoreApplication::processEvents();
    ASSERT_EQ(haptics.pulses.size(), 2u);
    EXPECT_EQ(haptics.pulses[0].pattern, platform::HapticPerformer::Pattern::LevelChange);
    EXPECT_EQ(haptics.pulses[0].time, platform::HapticPerformer::PerformanceTime::Now);
}

// Sleep has to stop every timer, and a wake has to start exactly one, however often it is
// reported. Two timers left running would double the ticks.
TEST_F(QXTimerTest, SleepAndRepeatedWakesLeaveOneTimer)
{
    platform::ScopedFakeTimers fake(platform::Date(at(8, 0, 0.25)));
    QXTimer timer;
    timer.setShowsSeconds(&secondsViewer, true, QXTimer::SecondsShown::Always);
    auto& events = platform::SystemEvents::sharedInstance();

    // The wait for the whole second is still pending here, so the wake has to replace it and not
    // add to it.
    events.simulate(platform::SystemEvents::Event::DidWake); // while still aligning
    EXPECT_EQ(fake.timers.activeCount(), 1);

    fake.timers.advance(2);
    events.simulate(platform::SystemEvents::Event::WillSleep);
    EXPECT_EQ(fake.timers.activeCount(), 0);
    fake.timers.advance(10); // a pending alignment must not start ticking during sleep
    EXPECT_EQ(fake.timers.activeCount(), 0);

    events.simulate(platform::SystemEvents::Event::DidWake);
    events.simulate(platform::SystemEvents::Event::DidWake);
    EXPECT_EQ(fake.timers.activeCount(), 1);

    int ticks = 0;
    QObject::connect(&timer, &QXTimer::dateChanged, [&] { ++ticks; });
    // Runs from 8:00:12.25 to 8:00:22.75. The wait ends at 13 and the repeating timer fires from
    // 14 to 22, which makes nine.
    fake.timers.advance(10.5);
    EXPECT_EQ(fake.timers.activeRepeatingCount(), 1);
    EXPECT_EQ(fake.timers.activeCount(), 1);
    EXPECT_EQ(ticks, 9); // one a second once aligned, never two
}

// Listeners must hear that locale data has changed before the date is sent out, so that what they
// draw on the tick already uses the new language and zone. All three system events follow the same
// order.
TEST_F(QXTimerTest, SystemChangesPostLocaleNoticeBeforeTheTick)
{
    platform::ScopedFakeTimers fake(platform::Date(at(8, 0, 0.5)));
    QXTimer timer;
    QObject receiver;
    std::vector<QString> order;
    platform::NotificationCenter::defaultCenter().addObserver(&receiver,
        QString::fromLatin1(ZVNotices::localeDidUpdate),
        [&](const platform::Notification&) { order.push_back("notice"); });
    // Connected after the timer was made, so the tick at creation is not in the list. The fake
    // time never advances here, which leaves the events as the only source of ticks.
    QObject::connect(&timer, &QXTimer::dateChanged, [&] { order.push_back("tick"); });

    for (auto event : { platform::SystemEvents::Event::ClockChange,
             platform::SystemEvents::Event::TimeZoneChange, platform::SystemEvents::Event::LocaleChange })
        platform::SystemEvents::sharedInstance().simulate(event);
    EXPECT_EQ(order, (std::vector<QString> { "notice", "tick", "notice", "tick", "notice", "tick" }));
}

// An offset makes the timer publish an activity with its values, which another timer can take up
// to show the same planned time. A return to live time withdraws the activity.
TEST_F(QXTimerTest, HandOffPublishesOffsetsAndEndsAtLiveTime)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    auto& handOff = QXHandOff::sharedInstance();

    timer.setDoubleTimeValue(12.5);
    timer.setDoubleDateValue(1);
    // Must hold before the activity is dereferenced below.
    ASSERT_TRUE(handOff.currentActivity().has_value());
    EXPECT_EQ(handOff.currentActivity()->activityType, QStringLiteral("com.korvane.zonavia.slider"));
    const QVariantMap record = handOff.currentActivity()->userInfo;
    EXPECT_DOUBLE_EQ(record.value("doubleTimeValue").toDouble(), 12.5);
    // The record carries the stored form, so one day travels as 86400 seconds, and an offset that
    // was never set travels as 0. The keys are the same ones updateTimerFromHandOff reads.
    EXPECT_DOUBLE_EQ(record.value("doubleDateValue").toDouble(), 86400);
    EXPECT_DOUBLE_EQ(record.value("doubleRealTimeScrubRightValue").toDouble(), 0);

    // Another time source continues the activity.
    QXTimer other;
    ASSERT_TRUE(handOff.continueUserActivity(*handOff.currentActivity(), &other));
    EXPECT_DOUBLE_EQ(other.doubleTimeValue(), 12.5);
    EXPECT_DOUBLE_EQ(other.doubleRealTimeValue(), 180);
    // The receiver applies the usual rules: 12.5 is 180 minutes, 10:20 floors to 10:15, which
    // gives 13:15, one day on.
    EXPECT_DOUBLE_EQ(other.date(), at(13, 15) + 86400);

    timer.resetDoubleTimeValue();
    EXPECT_FALSE(handOff.currentActivity().has_value());
}

// A record comes from outside the timer, so each value has to be a finite number within its range
// before it is used. One bad value refuses the record, and the timer must be left as it was.
TEST_F(QXTimerTest, HandOffRecordsOutOfRangeAreIgnored)
{
    platform::ScopedFakeTimers fake(platform::Date(at(10, 20)));
    QXTimer timer;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        // The rows cover the limits: the slider stays within 100, days are whole multiples of
        // 86400 s and no more than about a hundred years, and a range is not negative. Text is
        // refused even when it spells a number.
        const char* description;
        QVariantMap record;
    } refused[] = {
        { "slider not a number", { { "doubleTimeValue", nan } } },
        { "day shift infinite", { { "doubleDateValue", inf } } },
        { "slider as text", { { "doubleTimeValue", QStringLiteral("12") } } },
        { "slider beyond 100", { { "doubleTimeValue", 150.0 } } },
        { "day shift not whole days", { { "doubleDateValue", 3600.0 } } },
        { "day shift beyond a hundred years", { { "doubleDateValue", 40000.0 * 86400 } } },
        { "negative range", { { "doubleRealTimeScrubRightValue", -15.0 } } },
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(timer.updateTimerFromHandOff(c.record)) << c.description;
        // The same timer serves all rows, so a value that slipped in from one record would still
        // show up here.
        EXPECT_TRUE(timer.offset().isLiveTime()) << c.description;
    }

    // Missing keys read 0; integers are numbers too.
    EXPECT_TRUE(timer.updateTimerFromHandOff({ { "doubleDateValue", qlonglong(-2 * 86400) } }));
    // Two days back, given as a whole number: -2 * 86400 is -172800.
    EXPECT_DOUBLE_EQ(timer.doubleDateValue(), -172800);
}

} // namespace

#include "QXTimerTest.moc"
