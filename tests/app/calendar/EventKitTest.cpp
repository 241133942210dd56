/*
 * Checks how QXEventKit fetches, buckets and filters calendar events, with a fake source in place
 * of the system's. A test fills the fake with calendars and events, asks the kit for a centre date
 * and reads back the recorded queries and the days' events. The fake can hold its replies, so that
 * the centre, the selection or the access changes while a fetch is in flight. The stored selection
 * and the reference zone live in shared singletons and are cleared before a kit is built.
 */
#include "app/calendar/QXEventKit.h"
#include "app/calendar/QXFakeEventSource.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "tests/support/TestSupport.h"

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Multiples of this land on midnights as long as no clock change lies between, as in UTC or in
// Berlin in late December.
constexpr double day = 86400.0;

double utc(int year, int month, int dayOfMonth, int hour = 0)
{
    return double(QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), Qt::UTC).toSecsSinceEpoch());
}

QXEventSource::Calendar calendar(
    const QString& id, const QString& title, const QString& source, const QString& sourceTitle)
{
    QXEventSource::Calendar c;
    c.identifier = id;
    c.title = title;
    c.color = Qt::red;
    c.sourceIdentifier = source;
    c.sourceTitle = sourceTitle;
    return c;
}

QVariantMap event(const QString& title, double start, double end, const QString& calendarId = {})
{
    return { { "title", title }, { "startDate", start }, { "endDate", end }, { "allDay", false },
        { "calendarIdentifier", calendarId } };
}

QStringList titles(const QList<EventRecord>& events)
{
    QStringList list;
    for (const EventRecord& e : events)
        list.append(e.value("title").toString());
    return list;
}

// The kit owns the fake source; the raw pointer is borrowed and holds until the kit is reset or
// given another source.
class EventKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kit reads the stored list when constructed, so an earlier test's selection has to go
        // first.
        QXPreferencesDB::sharedInstance().updateArrayForkey(std::nullopt, QXEventKit::unselectedCalendarsKey);
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        auto source = std::make_unique<QXFakeEventSource>();
        fake = source.get();
        // Two accounts that carry one title.
        fake->calendarList = { calendar("a2", "Team 10", "work-a", "Work"),
            calendar("a1", "Team 2", "work-a", "Work"), calendar("b1", "Home", "work-b", "Work") };
        kit = std::make_unique<QXEventKit>(std::move(source));
    }
    void TearDown() override { kit.reset(); }

    int queries() const { return int(fake->queries.size()); }
    // Midpoint of the last window asked for, so the centre the kit used; needs at least one query.
    double lastCentre() const { return (fake->queries.last().from + fake->queries.last().to) / 2; }
    bool settle()
    {
        return zvtest::waitUntil([this] { return !kit->isFetchInFlight(); });
    }

    // Declared first, so the zone is in force before the kit exists and outlasts it.
    platform::ScopedLocaleAndTimeZone zone { QStringLiteral("en_US"), QStringLiteral("UTC") };
    QXFakeEventSource* fake = nullptr;
    std::unique_ptr<QXEventKit> kit;
};

// The window reaches 135 days to each side and is fetched anew at 90 days from its centre, so a
// date that causes no fetch has more than 45 days of events beyond it.
TEST_F(EventKitTest, FetchesTheWindowOnlyWhenTheCentreMovesNinetyDaysAndReplaysARequestMadeInFlight)
{
    const double d0 = utc(2026, 3, 10);
    kit->reloadEventsForCenteredDate(std::nullopt);
    EXPECT_EQ(queries(), 0) << "no date, no fetch";

    kit->reloadEventsForCenteredDate(platform::Date(d0));
    ASSERT_EQ(queries(), 1);
    EXPECT_DOUBLE_EQ(fake->queries[0].from, d0 - 135 * day);
    EXPECT_DOUBLE_EQ(fake->queries[0].to, d0 + 135 * day);
    ASSERT_TRUE(settle());

    kit->reloadEventsForCenteredDate(platform::Date(d0 + 89 * day));
    EXPECT_EQ(queries(), 1) << "89 days from the centre is still covered";
    kit->reloadEventsForCenteredDate(platform::Date(d0 - 90 * day));
    ASSERT_EQ(queries(), 2) << "90 days away fetches";
    EXPECT_DOUBLE_EQ(lastCentre(), d0 - 90 * day);
    ASSERT_TRUE(settle());

    fake->holdReplies = true;
    kit->reloadEventsForCenteredDate(platform::Date(d0 + 300 * day));
    kit->reloadEventsForCenteredDate(platform::Date(d0 + 500 * day));
    EXPECT_EQ(queries(), 3) << "one fetch in flight at a time";
    // Cleared before the release, because handling the reply sets off the next query; its reply
    // would be held too and settle() below would wait in vain.
    fake->holdReplies = false;
    fake->releaseReplies();
    // Checked without a wait, so the kit decides again inside releaseReplies(). The centre is d0 +
    // 300 days by then, and 500 is 200 away, past the 90-day limit.
    ASSERT_EQ(queries(), 4) << "the request that arrived in flight is decided again";
    EXPECT_DOUBLE_EQ(lastCentre(), d0 + 500 * day);

    // A selection change in flight refetches with the new calendars once the reply is in.
    ASSERT_TRUE(settle());
    fake->holdReplies = true;
    // 200 days past the last centre, so query five; the selection change brings query six.
    kit->reloadEventsForCenteredDate(platform::Date(d0 + 700 * day));
    kit->setUnselectedItems({ "b1" });
    fake->holdReplies = false;
    fake->releaseReplies();
    ASSERT_EQ(queries(), 6);
    EXPECT_EQ(fake->queries.last().calendars, QStringList({ "a1", "a2" }));
}

// The end is excluded: 10:00 to midnight stays on one day, and zero length at midnight touches
// none.
TEST_F(EventKitTest, BucketsEachEventUnderEveryDayItTouches)
{
    const double d = utc(2026, 3, 10);
    struct Case {
        const char* title;
        double start;
        double end;
        QList<double> days;
    } cases[] = {
        { "23:00 to 01:00", d + 23 * 3600, d + 25 * 3600, { d, d + day } },
        { "10:00 to midnight", d + 10 * 3600, d + day, { d } },
        { "three-day all-day", d, d + 3 * day, { d, d + day, d + 2 * day } },
        { "zero length at midnight", d + day, d + day, {} },
    };
    for (const Case& c : cases) {
        const EventsByDay byDay = QXEventKit::dictionaryForEventsArray({ event(c.title, c.start, c.end) });
        QList<double> days;
        for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
            days.append(it.key().timeIntervalSince1970());
        EXPECT_EQ(days, c.days) << c.title;
    }

    // Through a fetch: in reply order within a day, and told by the notice.
    fake->events
        = QVariantList { event("late", d + 23 * 3600, d + 25 * 3600), event("early", d + 3600, d + 7200) };
    // The late event comes first in the reply, so sorting by start would show below. It runs from
    // 23:00 to 01:00 and so appears on the next day too.
    int notices = 0;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(
        &receiver, ZVNotices::needRefreshCalendarEvents, [&](const platform::Notification&) { ++notices; });
    kit->reloadEventsForCenteredDate(platform::Date(d));
    ASSERT_TRUE(zvtest::waitUntil([&] { return notices > 0; }));
    EXPECT_EQ(titles(kit->eventsForDay(platform::Date(d))), QStringList({ "late", "early" }));
    EXPECT_EQ(titles(kit->eventsForDay(platform::Date(d + day))), QStringList({ "late" }));
}

// An all-day event arrives as the system zone's midnights; whatever zone the menu-bar clock
// shows, it lies on its own dates, and its record carries that zone's bounds of them.
TEST_F(EventKitTest, AnAllDayEventLiesOnItsOwnDatesInEveryReferenceZone)
{
    platform::ScopedLocaleAndTimeZone berlin(QStringLiteral("en_US"), QStringLiteral("Europe/Berlin"));
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    const double berlinMidnight = utc(2026, 12, 23, 23); // 24 December begins in Berlin
    // An empty name leaves the system zone, Berlin. Berlin's midnight is 08:00 in Tokyo and 15:00
    // of the day before in Los Angeles, so bucketing the raw bounds there would spread one day
    // over two dates.
    for (const char* name : { "", "Asia/Tokyo", "America/Los_Angeles" }) {
        const QString zoneName = QString::fromLatin1(name);
        engine.setCurrentReferenceTimeZone(
            zoneName.isEmpty() ? std::nullopt : QXDateCalendarTimeZone::timezoneWithName(zoneName));
        const QTimeZone zone
            = zoneName.isEmpty() ? QTimeZone("Europe/Berlin") : QTimeZone(zoneName.toLatin1());
        const auto startOf = [&](int dayOfMonth) {
            return double(QDateTime(QDate(2026, 12, dayOfMonth), QTime(0, 0), zone).toSecsSinceEpoch());
        };
        QVariantMap christmas = event("Christmas Eve", berlinMidnight, berlinMidnight + day);
        christmas["allDay"] = true;
        // The end, midnight of the 31st, is excluded.
        QVariantMap trip = event("Trip", berlinMidnight + 4 * day, berlinMidnight + 7 * day); // 28 to 30
        trip["allDay"] = true;
        const EventsByDay byDay = QXEventKit::dictionaryForEventsArray({ christmas, trip });
        QList<double> days;
        for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
            days.append(it.key().timeIntervalSince1970());
        EXPECT_EQ(days, (QList<double> { startOf(24), startOf(28), startOf(29), startOf(30) })) << name;
        const EventRecord shown = byDay.value(platform::Date(startOf(24))).value(0);
        EXPECT_EQ(shown.value("startDate").toDouble(), startOf(24)) << name;
        EXPECT_EQ(shown.value("endDate").toDouble(), startOf(25)) << name;
    }
    // The engine is shared by the process, so the zone is cleared for whatever runs next.
    engine.setCurrentReferenceTimeZone(std::nullopt);
}

// A day of the calendar goes to the calendar application as the same date in the system zone,
// whatever zone the menu-bar clock is in.
TEST_F(EventKitTest, TheCalendarApplicationIsHandedTheDayItself)
{
    platform::ScopedLocaleAndTimeZone berlin(QStringLiteral("en_US"), QStringLiteral("Europe/Berlin"));
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    const double berlinDay
        = double(QDateTime(QDate(2026, 12, 18), QTime(0, 0), QTimeZone("Europe/Berlin")).toSecsSinceEpoch());
    // Midnight of the 18th in Tokyo is 16:00 on the 17th in Berlin, so the instant passed on
    // unchanged would mean the day before. From Los Angeles it is 09:00 on the 18th, the right
    // date but not its start.
    for (const char* name : { "Asia/Tokyo", "America/Los_Angeles", "Europe/Berlin" }) {
        engine.setCurrentReferenceTimeZone(
            QXDateCalendarTimeZone::timezoneWithName(QString::fromLatin1(name)));
        const double dayStart
            = double(QDateTime(QDate(2026, 12, 18), QTime(0, 0), QTimeZone(name)).toSecsSinceEpoch());
        EXPECT_EQ(QXEventKit::dayForCalendarApplication(platform::Date(dayStart)).timeIntervalSince1970(),
            berlinDay)
            << name;
    }
    engine.setCurrentReferenceTimeZone(std::nullopt);
}

TEST_F(EventKitTest, GroupsBySourceAndAppliesSelectionChanges)
{
    const CalendarGroups groups = kit->availableCalendarsDictionary();
    ASSERT_EQ(groups.size(), 2) << "two accounts titled alike keep their own groups";
    EXPECT_EQ(groups.value("work-a").title, "Work");
    QStringList aTitles;
    for (const CalendarItemRecord& r : groups.value("work-a").calendars)
        aTitles.append(r.value("title").toString());
    EXPECT_EQ(aTitles, QStringList({ "Team 2", "Team 10" })) << "numbers in titles compare by value";
    EXPECT_EQ(kit->calendarsToQuery(), QStringList({ "a1", "a2", "b1" }));

    // A false state leaves the named calendar or group out, a true one takes it back in.
    const auto change
        = [](const char* action, const char* name, bool state, const char* group = "includedCalendars") {
              return QVariantMap { { "actionType", action }, { "itemName", name }, { "groupType", group },
                  { "state", state } };
          };
    // The steps share one kit, so each list builds on the one before. Unselecting a1 twice stores
    // it once, a Group change reaches the calendars of its source, and an unfamiliar group type or
    // action changes nothing.
    struct Step {
        QVariantMap change;
        QStringList unselected;
    } steps[] = {
        { change("Item", "a1", false), { "a1" } },
        { change("Item", "a1", false), { "a1" } },
        { change("Group", "work-b", false), { "a1", "b1" } },
        { change("Group", "work-a", true), { "b1" } },
        { change("Group", "work-a", false, "other"), { "b1" } },
        { change("Other", "b1", true), { "b1" } },
        { change("Item", "b1", true), {} },
    };
    for (const Step& step : steps) {
        kit->updateUnSelectedItemsWithNewSelection(step.change);
        EXPECT_EQ(kit->unselectedItems(), step.unselected)
            << step.change.value("itemName").toString().toStdString();
    }
    kit->updateUnSelectedItemsWithNewSelection(change("Item", "a2", false));
    EXPECT_EQ(kit->calendarsToQuery(), QStringList({ "a1", "b1" }));
    EXPECT_EQ(QXPreferencesDB::sharedInstance().arrayForKey(QXEventKit::unselectedCalendarsKey),
        QVariantList({ "a2" }));

    // A new kit starts from the stored list, and its first fetch already leaves it out.
    auto source = std::make_unique<QXFakeEventSource>();
    source->calendarList = fake->calendarList;
    QXEventKit again(std::move(source));
    EXPECT_EQ(again.unselectedItems(), QStringList({ "a2" }));
    EXPECT_EQ(again.calendarsToQuery(), QStringList({ "a1", "b1" }));
}

// Static, so the sink below can append without capturing anything of a test.
QStringList& logged()
{
    static QStringList lines;
    return lines;
}

// From the source, nullopt means failure and an empty list means success without events; failure
// must leave the earlier buckets in place.
TEST_F(EventKitTest, AFailedFetchKeepsTheLastEventsAndIsLogged)
{
    const double d = utc(2026, 3, 10);
    fake->events = QVariantList { event("standup", d + 3600, d + 7200) };
    kit->reloadEventsForCenteredDate(platform::Date(d));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !kit->eventsForDay(platform::Date(d)).isEmpty(); }));

    logged().clear();
    platform::Log::setSink([](platform::Log::Level, const QString& line) { logged().append(line); });
    fake->events = std::nullopt; // the service died or timed out
    // The centre has not moved, so a plain request would not fetch.
    kit->forceCalendarEventsReload();
    ASSERT_TRUE(settle());
    QCoreApplication::processEvents();
    platform::Log::setSink(nullptr);
    EXPECT_EQ(titles(kit->eventsForDay(platform::Date(d))), QStringList({ "standup" }));
    EXPECT_FALSE(logged().isEmpty());

    // Nothing stays in flight: the next request fetches again.
    fake->events = QVariantList();
    // One day from the centre is normally covered; that query three goes out shows that a failed
    // fetch does not count as covering its window.
    kit->reloadEventsForCenteredDate(platform::Date(d + day));
    EXPECT_EQ(fake->queries.size(), 3);
}

TEST_F(EventKitTest, TurningAccessOffDropsTheEventsAndIgnoresTheReplyInFlight)
{
    const double d = utc(2026, 3, 10);
    fake->events = QVariantList { event("standup", d + 3600, d + 7200) };
    kit->reloadEventsForCenteredDate(platform::Date(d));
    ASSERT_TRUE(zvtest::waitUntil([&] { return kit->requestedCalendarAndReminderEvents().has_value(); }));

    fake->holdReplies = true;
    kit->forceCalendarEventsReload();
    // Makes sure a reply is outstanding, or the rest would prove nothing about late replies.
    ASSERT_EQ(fake->heldReplies(), 1);
    kit->turnOffAccess();
    EXPECT_EQ(kit->isAuthorizedCalendars(), QXEventAccess::notDetermined);
    fake->releaseReplies();
    // Gives a late reply its chance to arrive before the events are checked to be gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(kit->requestedCalendarAndReminderEvents().has_value());
    EXPECT_TRUE(kit->calendarsToQuery().isEmpty());

    // Switched on again: the list and the query list are rebuilt.
    kit->checkIfStoreAuthorized();
    EXPECT_EQ(kit->calendarsToQuery(), QStringList({ "a1", "a2", "b1" }));
}

// The result is 2 while undecided, 0 after a refusal and 1 after a grant. A refusal is not final:
// a second request asks the source again.
TEST_F(EventKitTest, AccessRequestAndRefusal)
{
    auto source = std::make_unique<QXFakeEventSource>();
    source->status = QXEventAccess::notDetermined;
    source->grantOnRequest = false;
    // Copied now, because fake may no longer be valid once setSource() has given the kit another
    // source.
    source->calendarList = fake->calendarList;
    QXFakeEventSource* undecided = source.get();
    kit->setSource(std::move(source));
    EXPECT_TRUE(kit->availableCalendarsDictionary().isEmpty());
    EXPECT_EQ(kit->requestAccessResult(), 2);

    kit->requestAccessToCalendar();
    EXPECT_EQ(kit->isAuthorizedCalendars(), QXEventAccess::denied);
    EXPECT_EQ(kit->requestAccessResult(), 0);

    undecided->grantOnRequest = true;
    kit->requestAccessToCalendar();
    EXPECT_EQ(kit->isAuthorizedCalendars(), QXEventAccess::fullAccess);
    EXPECT_EQ(kit->requestAccessResult(), 1);
    EXPECT_EQ(kit->availableCalendarsDictionary().size(), 2);
}

} // namespace
