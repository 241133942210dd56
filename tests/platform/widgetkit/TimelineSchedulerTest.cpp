#include "platform/widgetkit/TimelineScheduler.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// 2026-03-02 10:15:00 UTC
constexpr double tenFifteen = 1772446500.0;

// A clock widget's timeline: the start of the minute and 20 and 40 seconds later, reload at end.
Timeline clockTimeline(Date now)
{
    const double minute = std::floor(now.timeIntervalSince1970() / 60) * 60;
    Timeline timeline;
    for (double offset : { 0.0, 20.0, 40.0 })
        timeline.entries.append({ Date(minute + offset), std::nullopt });
    timeline.policy = ReloadPolicy::atEnd();
    return timeline;
}

// Runs the host's loop against a fake clock: wake at each date the scheduler names, ask for a
// timeline when it is due. Answers the times at which a timeline was requested.
QList<double> requestsBetween(double start, double end, double shownUnit = 0)
{
    TimelineScheduler scheduler;
    QList<double> requests;
    Date now(start);
    for (int step = 0; step < 1000 && now.timeIntervalSince1970() < end; ++step) {
        if (scheduler.needsTimeline(now)) {
            scheduler.noteRequest(now);
            requests.append(now.timeIntervalSince1970());
            scheduler.setTimeline(clockTimeline(now), now);
        }
        const auto next = scheduler.nextWakeDate(now, shownUnit);
        if (!next)
            break;
        now = std::max(*next, now + 0.001);
    }
    return requests;
}

} // namespace

TEST(TimelineScheduler, ATimelineEndingInThePastIsNotRequestedInALoop)
{
    // Asked at :45, the timeline's last entry (:40) is already past: it is asked again when the
    // minute changes, and after that at each minute's last entry and at the next minute.
    // A widget that shows minutes has nothing to draw from a timeline asked within the minute it
    // shows: it asks once a minute, when the minute changes.
    const struct {
        double shownUnit;
        QList<double> expected;
    } cases[] = { { 0, { 45, 60, 100, 120, 160 } }, { 60, { 45, 60, 120 } } };
    for (const auto& c : cases) {
        const auto requests = requestsBetween(tenFifteen + 45, tenFifteen + 180, c.shownUnit);
        ASSERT_EQ(requests.size(), c.expected.size()) << c.shownUnit;
        for (qsizetype i = 0; i < requests.size(); ++i)
            EXPECT_DOUBLE_EQ(requests[i] - tenFifteen, c.expected[i]) << c.shownUnit;
    }
}

TEST(TimelineScheduler, ReloadsAtTheEndOfAFutureTimeline)
{
    TimelineScheduler scheduler;
    const Date now(tenFifteen + 7);
    scheduler.noteRequest(now);
    scheduler.setTimeline(clockTimeline(now), now);
    EXPECT_EQ(scheduler.reloadDate(), Date(tenFifteen + 40));
    EXPECT_EQ(scheduler.nextWakeDate(now), Date(tenFifteen + 20));
    // Views that show minutes: neither the entries of the minute nor a reload within it are a
    // change; the minute's end is.
    EXPECT_EQ(scheduler.nextWakeDate(now, 60), Date(tenFifteen + 60));
    // A reload after the shown unit stays where it is.
    EXPECT_EQ(scheduler.nextWakeDate(now, 30), Date(tenFifteen + 40));
    EXPECT_FALSE(scheduler.needsTimeline(Date(tenFifteen + 39)));
    EXPECT_TRUE(scheduler.needsTimeline(Date(tenFifteen + 40)));
    EXPECT_EQ(scheduler.currentEntry(Date(tenFifteen + 25))->date, Date(tenFifteen + 20));
    // Before the first entry the first one shows.
    EXPECT_EQ(scheduler.currentEntry(Date(tenFifteen - 5))->date, Date(tenFifteen));
}

TEST(TimelineScheduler, PolicyDatesInThePastOrTooSoonAreMovedOn)
{
    struct Case {
        ReloadPolicy policy;
        double expectedAfterNow;
    };
    const Date now(tenFifteen);
    // A date already past is the next whole minute (now is one): what a timeline that ends in the
    // past answers cannot change sooner.
    const Case cases[] = {
        { ReloadPolicy::after(now - 100), 60 },
        { ReloadPolicy::after(now), 60 },
        { ReloadPolicy::after(now + 2), 5 }, // sooner than the minimum after the request
        { ReloadPolicy::after(now + 60), 60 },
    };
    for (const auto& c : cases) {
        TimelineScheduler scheduler;
        scheduler.noteRequest(now);
        scheduler.setTimeline({ { { now, std::nullopt } }, c.policy }, now);
        ASSERT_TRUE(scheduler.reloadDate());
        EXPECT_DOUBLE_EQ(*scheduler.reloadDate() - now, c.expectedAfterNow);
    }
    TimelineScheduler never;
    never.setTimeline({ { { now, std::nullopt } }, ReloadPolicy::never() }, now);
    EXPECT_FALSE(never.nextWakeDate(now + 1));
}

TEST(TimelineScheduler, InvalidationAsksAgainButKeepsTheMinimumInterval)
{
    TimelineScheduler scheduler;
    const Date now(tenFifteen + 7);
    scheduler.noteRequest(now);
    scheduler.setTimeline(clockTimeline(now), now);
    scheduler.invalidate();
    EXPECT_FALSE(scheduler.needsTimeline(now + 1));
    EXPECT_EQ(scheduler.nextWakeDate(now + 1), now + 5);
    EXPECT_TRUE(scheduler.needsTimeline(now + 5));
}
