/*
 * Drives the two video call actions, show the next call and join the current one, from a posted
 * notice to what the user would see. A fake event source supplies the calendar, while a recording
 * notifier and a replaced link opener collect notices and links in the fixture's lists. Each table
 * case installs its events with use(), then calls run(), which posts the notice and waits for the
 * done signal, and only then reads the lists. The order matters because use() also empties the
 * lists. The last test records which threads do the searching and the opening.
 */
#include "app/core/seams/ZVSeams.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/entrypoints/ZVmacOSShortcutsEvents.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/TimerSource.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Both the fake clock and the event times are built from this value, so an offset of 0 in a table
// means exactly the current second.
constexpr double now = 1718020800; // 2024-06-10 12:00 UTC

struct FakeEvent {
    const char* title;
    // Seconds relative to now, negative for the past: -60 becomes 1718020740, a meeting that began
    // a minute ago.
    double start; // from now
    double end;
    const char* link; // null: no meeting link
};

class FakeSource final : public ZVVideoCallEventSource {
public:
    explicit FakeSource(QList<FakeEvent> events)
        : m_events(std::move(events))
    {
    }
    // The requested day is ignored and the whole list is returned, so leaving out distant events
    // is up to the code under test.
    QVariantList eventsForDay(platform::Date) override
    {
        QVariantList list;
        for (const FakeEvent& e : m_events) {
            list << QVariantMap { { "title", e.title }, { "startDate", now + e.start },
                { "endDate", now + e.end }, { "url", e.link ? QString::fromLatin1(e.link) : QString() } };
        }
        return list;
    }
    QVariantMap meetingLink(const QVariantMap& event) override
    {
        // An empty map is the answer for an event without a link. FakeSource stores a null link as
        // an empty string, so both forms end here.
        if (!event.contains("url") || event.value("url").toString().isEmpty())
            return {};
        // The service name returned here is what the next-call test expects at the end of the
        // subtitle, ") - Meet".
        return { { "service", "Meet" }, { "servicelink", event.value("url") } };
    }

private:
    QList<FakeEvent> m_events;
};

class Recorder final : public ZVUserNotifier {
public:
    explicit Recorder(QStringList* out)
        : m_out(out)
    {
    }
    // Joins title and subtitle with a bar so that one string comparison covers both; a notice
    // without a subtitle ends in "|".
    void deliver(const QString&, const QString& title, const QString& subtitle) override
    {
        *m_out << title + QLatin1Char('|') + subtitle;
    }
    QStringList* m_out;
};

class VideoCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder writes through a pointer into this fixture, so TearDown must remove it
        // before the fixture's lists are destroyed.
        ZVSeams::setUserNotifier(std::make_unique<Recorder>(&m_delivered));
        ZVLinkOpener::setOpenerForTesting([this](const QUrl& url) {
            m_opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        ZVSeams::setUserNotifier(nullptr);
        ZVLinkOpener::setOpenerForTesting({});
        // The instance is shared by the whole process; without this reset the next test would
        // start with this test's events.
        ZVmacOSShortcutsEvents::sharedInstance().setEventSource(nullptr);
    }
    void use(QList<FakeEvent> events)
    {
        ZVmacOSShortcutsEvents::sharedInstance().setEventSource(
            std::make_unique<FakeSource>(std::move(events)));
        m_delivered.clear();
        m_opened.clear();
    }
    // Posts the action's notice and waits until it has done its work (its links are looked for
    // on a worker thread).
    void run(const char* notice)
    {
        // The spy has to exist before the notice is posted, or a signal sent during the post would
        // be missed.
        QSignalSpy done(&ZVmacOSShortcutsEvents::sharedInstance(), &ZVmacOSShortcutsEvents::videoCallActionDone);
        platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(notice));
        // Events are processed by hand because the worker's result has to reach the main thread.
        // With a sleep of 1 ms per round the wait lasts at least five seconds before it gives up.
        for (int i = 0; i < 5000 && done.isEmpty(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        // Exactly one signal is required. A fatal assertion in a helper leaves only the helper, so
        // the calling test still runs its remaining checks.
        ASSERT_EQ(done.size(), 1);
    }
    // The boundary cases, such as a start exactly now, need a clock that stands still while run()
    // waits in real time.
    platform::ScopedFakeTimers m_fake { platform::Date(now) };
    QStringList m_delivered;
    QStringList m_opened;
};

TEST_F(VideoCallTest, NextCallIsTheNearestLinkedEventNotYetStarted)
{
    // The limits this table fixes: a start at offset 0 still counts as next, -1 does not, and
    // 200000 seconds is past the 48 hours, which are 172800. On equal starts the later entry
    // replaces the earlier one.
    const struct {
        const char* name;
        QList<FakeEvent> events;
        const char* expected; // title named, or null for nothing shown
    } cases[] = {
        { "no events", {}, nullptr },
        { "started a second ago", { { "A", -1, 600, "https://m/a" } }, nullptr },
        { "starting now", { { "A", 0, 600, "https://m/a" } }, "A" },
        { "nearest wins", { { "Far", 7200, 9000, "https://m/f" }, { "Near", 600, 900, "https://m/n" } },
            "Near" },
        { "same start: the later in the list",
            { { "First", 600, 900, "https://m/1" }, { "Second", 600, 900, "https://m/2" } }, "Second" },
        { "without a link it is skipped",
            { { "Plain", 60, 600, nullptr }, { "Call", 120, 600, "https://m/c" } }, "Call" },
        { "beyond 48 hours", { { "Late", 200000, 200600, "https://m/l" } }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.events);
        run("QXShowQXWhenMyNextVideoCall");
        if (!c.expected) {
            EXPECT_TRUE(m_delivered.isEmpty());
            continue;
        }
        ASSERT_EQ(m_delivered.size(), 1);
        // The prefix includes "|(" so that the title must match in full and the subtitle must open
        // with a bracket.
        EXPECT_TRUE(m_delivered.first().startsWith(QString::fromLatin1(c.expected) + "|("));
        EXPECT_TRUE(m_delivered.first().endsWith(") - Meet"));
    }
}

TEST_F(VideoCallTest, JoinOpensTheCallInProgressOrSaysThereIsNone)
{
    // Both ends are exclusive here: a call starting at offset 0 is not yet in progress and one
    // ending at 0 no longer is. The last two cases do have a link, so the no-events notice stays
    // away even though nothing is opened.
    const struct {
        const char* name;
        QList<FakeEvent> events;
        const char* opened; // link opened, or null
        bool noEventsNotice;
    } cases[] = {
        { "in progress", { { "A", -60, 600, "https://m/a" } }, "https://m/a", false },
        { "starts exactly now", { { "A", 0, 600, "https://m/a" } }, nullptr, true },
        { "ended exactly now", { { "A", -600, 0, "https://m/a" } }, nullptr, true },
        { "first current one wins", { { "A", -60, 600, "https://m/a" }, { "B", -30, 600, "https://m/b" } },
            "https://m/a", false },
        { "no link", { { "A", -60, 600, nullptr } }, nullptr, true },
        { "link not valid", { { "A", -60, 600, "not a link" } }, nullptr, false },
        { "link of a refused scheme", { { "A", -60, 600, "file:///etc/passwd" } }, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.events);
        run("QXShowQXJoinMyCurrentVideoCall");
        // Comparing the whole list, not just its first entry, also catches a second link being
        // opened when two calls overlap.
        EXPECT_EQ(m_opened, c.opened ? QStringList { QString::fromLatin1(c.opened) } : QStringList());
        EXPECT_EQ(m_delivered,
            c.noEventsNotice
                ? QStringList { QXDateTimeFormatter::sharedInstance().noEventsTranslated() + "|" }
                : QStringList());
    }
}

// However long the user's patterns take, the window stays responsive: links are looked for on a
// worker thread, and the link is opened from the main thread.
TEST_F(VideoCallTest, LinksAreLookedForOffTheMainThread)
{
    class SlowSource final : public ZVVideoCallEventSource {
    public:
        QVariantList eventsForDay(platform::Date) override
        {
            return { QVariantMap { { "title", "A" }, { "startDate", now - 60 }, { "endDate", now + 600 } } };
        }
        QVariantMap meetingLink(const QVariantMap&) override
        {
            // Compares with the application object's thread, which is the main one, at the moment
            // the link is searched for.
            searchedOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            return { { "service", "Meet" }, { "servicelink", "https://m/a" } };
        }
        // Starts as true so that the test also fails if the search never runs.
        bool searchedOnMain = true;
    };
    auto source = std::make_unique<SlowSource>();
    // Ownership moves to the shared instance on the next line; this plain pointer stays usable for
    // the check because the source is not replaced until TearDown.
    SlowSource* seen = source.get();
    ZVmacOSShortcutsEvents::sharedInstance().setEventSource(std::move(source));
    QThread* openedOn = nullptr;
    // Replaces the recording opener from SetUp. It captures a local variable, and TearDown drops
    // it once the test body has ended.
    ZVLinkOpener::setOpenerForTesting([&](const QUrl&) {
        openedOn = QThread::currentThread();
        return true;
    });
    run("QXShowQXJoinMyCurrentVideoCall");
    EXPECT_FALSE(seen->searchedOnMain);
    EXPECT_EQ(openedOn, QCoreApplication::instance()->thread());
}

} // namespace
