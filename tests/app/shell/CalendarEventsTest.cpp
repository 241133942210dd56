/*
 * Runs ZVCalendarEvents over a QXEventKit whose fake source holds one meeting under way at a
 * frozen clock. The fixture turns link opening into appending to a list, so the test can see what
 * the join notification opens. The test installs the kit, waits for the day's events, posts the
 * notification, then switches access off and posts it again. The installed kit, the link opener
 * and the shortcuts' event source are shared by the whole process, so tear-down has to undo them.
 */
#include "app/calendar/QXEventKit.h"
#include "app/calendar/QXFakeEventSource.h"
#include "app/core/seams/ZVSeams.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/entrypoints/ZVmacOSShortcutsEvents.h"
#include "app/shell/window/ZVCalendarEvents.h"
#include "tests/support/TestSupport.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/TimerSource.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

constexpr double now = 1718020800; // 2024-06-10 12:00 UTC

class CalendarEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        ZVLinkOpener::setOpenerForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        auto source = std::make_unique<QXFakeEventSource>();
        QXEventSource::Calendar calendar;
        calendar.identifier = "work";
        calendar.title = "Work";
        calendar.sourceIdentifier = "local";
        source->calendarList = { calendar };
        // The event runs from 11:50 to 12:30, so it is under way at the fake noon. Its url and
        // location hold only the text "(null)", which leaves the href in the notes as the one link
        // to find.
        source->events = QVariantList {
            QVariantMap { { "title", "Review" }, { "startDate", now - 600 }, { "endDate", now + 1800 },
                { "location", "(null)" }, { "url", "(null)" }, { "sourceDescription", "local" },
                { "notes", "<a href=\"https://meet.google.com/abc-defg-hij\">Join</a>" } },
        };
        // Taken before the move, because the kit owns the source afterwards; the pointer is good
        // only while the kit lives.
        fake = source.get();
        kit = std::make_unique<QXEventKit>(std::move(source));
    }
    void TearDown() override
    {
        // The opener captured this fixture, so it must not outlast it.
        ZVLinkOpener::setOpenerForTesting({});
        ZVmacOSShortcutsEvents::sharedInstance().setEventSource(nullptr);
        kit.reset();
        QXEventAccess::setSharedInstance(nullptr);
    }

    platform::ScopedLocaleAndTimeZone zone { QStringLiteral("en_US"), QStringLiteral("UTC") };
    platform::ScopedFakeTimers timers { platform::Date(now) };
    QXFakeEventSource* fake = nullptr;
    std::unique_ptr<QXEventKit> kit;
    QStringList opened;
};

TEST_F(CalendarEventsTest, JoiningTheCallAndTheStripReadTheKitsEvents)
{
    ZVCalendarEvents::install(kit.get());
    EXPECT_EQ(QXEventAccess::sharedInstance(), kit.get());
    ASSERT_EQ(fake->queries.size(), 1) << "today's window is fetched at once";
    // Noon less twelve hours is the start of 10 June in the fixture's UTC zone; noon plus twelve,
    // below, is the start of 11 June, which has no event.
    const platform::Date today(now - 12 * 3600);
    ASSERT_TRUE(zvtest::waitUntil([&] { return ZVCalendarEvents::hasEventsAtDay(today); }));
    EXPECT_FALSE(ZVCalendarEvents::hasEventsAtDay(platform::Date(now + 12 * 3600)));

    platform::NotificationCenter::defaultCenter().post("QXShowQXJoinMyCurrentVideoCall");
    // The link is looked for off the main thread and opened once it is back.
    EXPECT_TRUE(zvtest::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList({ "https://meet.google.com/abc-defg-hij" }));

    // Events switched off: the strip shows none and nothing is joined.
    kit->turnOffAccess();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ZVCalendarEvents::hasEventsAtDay(today));
    opened.clear();
    // That nothing opened cannot be waited for, so the done signal tells when to look. The spy has
    // to exist before the post, or it could miss the signal.
    QSignalSpy done(&ZVmacOSShortcutsEvents::sharedInstance(), &ZVmacOSShortcutsEvents::videoCallActionDone);
    platform::NotificationCenter::defaultCenter().post("QXShowQXJoinMyCurrentVideoCall");
    EXPECT_TRUE(zvtest::waitUntil([&] { return !done.isEmpty(); }));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
