/*
 * Checks the calendar event service at three depths: through its client, socket and separate
 * process, through a delegate called directly, and through the functions that turn events into
 * records and bytes. The test class puts calendar files into the store's default folder and grants
 * access before each test, so the service process and the code called here work on the same
 * calendars. Replies from the process arrive later, so the tests wait for them with a time limit.
 * In the test of the whole service the order counts: access is withdrawn and the process closed
 * after everything that needs them.
 */
#include "platform/core/PropertyList.h"
#include "platform/events/CalendarStore.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/ipc/BinaryPlist.h"
#include "platform/ipc/Frame.h"
#include "platform/ipc/ServiceClient.h"
#include "platform/ipc/ServiceListener.h"
#include "services/eventkit/EventServiceClient.h"
#include "services/eventkit/ServiceDelegate.h"
#include "services/eventkit/qxeventkitxpc.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>
#include <gtest/gtest.h>

using platform::CalendarStoreSettings;
using platform::ServiceClient;

namespace {

// Seconds since 1970 as a double are the form in which dates travel in requests and records.
double utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch());
}

// The part of the path after the source folder is kept, its leading slash included, so the source
// is given without a slash at its end. QFile::copy does not overwrite, so an earlier copy is
// removed first; this lets each test set up the same folder again. A failed assertion ends this
// helper but not its caller.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
    }
}

// The message an answer carries, read back when the handler wrote it as bytes itself.
QVariantMap messageOf(const platform::ServiceListener::Answer& answer)
{
    // An answer carries either a message or finished bytes. Bytes that cannot be decoded give an
    // empty map, in which the values the tests look for are missing.
    if (answer.body.isEmpty())
        return answer.message;
    return platform::BinaryPlist::decode(answer.body).value_or(QVariant()).toMap();
}

QStringList allCalendars()
{
    QStringList ids;
    const platform::CalendarStore store;
    for (const auto& info : store.calendars())
        ids << info.identifier;
    return ids;
}

// Turns the asynchronous call into one that waits, which suits a test that checks one reply before
// it sends the next request. Ten seconds leave room for a slow start of the service. When no reply
// comes, a failure is recorded and a default result returned, so the caller goes on to its own
// checks.
ServiceClient::Result callAndWait(ServiceClient& client, const QString& op, const QVariantList& args)
{
    std::optional<ServiceClient::Result> result;
    client.call(op, args, [&](const ServiceClient::Result& r) { result = r; });
    EXPECT_TRUE(zvtest::waitUntil([&] { return result.has_value(); }, 10000));
    return result.value_or(ServiceClient::Result {});
}

// The first match wins, which is enough for a series whose events share their texts. Without a
// match the map is empty, and checks for a text or a number in it fail.
QVariantMap byTitle(const QVariantList& records, const QString& title)
{
    for (const QVariant& record : records) {
        if (record.toMap().value(QStringLiteral("title")).toString() == title)
            return record.toMap();
    }
    return {};
}

QList<double> numbers(const QVariant& list)
{
    QList<double> values;
    for (const QVariant& v : list.toList())
        values << v.toDouble();
    return values;
}

class EventService : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyTree(zvtest::sourcePath(QStringLiteral("tests/platform/events/fixtures/calendars")),
            platform::CalendarStore::defaultFolder());
        // Access is granted anew each time, because a test may leave it withdrawn for the next
        // one.
        ASSERT_TRUE(
            CalendarStoreSettings::setAuthorization(CalendarStoreSettings::Authorization::Authorized));
    }
    QVariantList eventsArgs(const QStringList& calendars) const
    {
        // The order is start, end, calendars. The identifiers are turned from a string list into a
        // list of variants, the type the strict argument check is given elsewhere in these tests.
        return { utc(2024, 3, 1), utc(2024, 4, 30), QVariant(calendars).toList() };
    }
    const QString kEvents = QString::fromLatin1(qxeventkitxpc::kEventsOperation);
};

} // namespace

// Everything through the real service process, started on demand by the client.
TEST_F(EventService, AnswersEventRecordsAndSurvivesBadFramesUntilClosed)
{
    // The program's client starts the service and gets the records.
    EventServiceClient eventClient;
    // The outer optional tells whether the reply has come at all, the inner one whether it brought
    // events, so a failed request is not mistaken for one still under way.
    std::optional<std::optional<QVariantList>> fetched;
    eventClient.eventsFromDateToDateForCalendarsWithReply(utc(2024, 3, 1), utc(2024, 4, 30), allCalendars(),
        [&](const std::optional<QVariantList>& events) { fetched = events; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return fetched.has_value(); }, 10000));
    ASSERT_TRUE(fetched->has_value());
    const QVariantList records = **fetched;
    ServiceClient& client = eventClient.transport();
    ASSERT_EQ(records.size(), 9);

    // The weekly series: EXDATE dropped, 25 March moved, the zone's DST change followed.
    QList<double> standups;
    for (const QVariant& record : records) {
        if (record.toMap().value(QStringLiteral("title")).toString() == QLatin1String("Standup"))
            standups << record.toMap().value(QStringLiteral("startDate")).toDouble();
    }
    // The meeting keeps its local hour, so its start moves from 9 to 8 UTC once summer time has
    // begun between 11 March and 1 April. 18 March is missing because it is excluded, and 25 March
    // because it appears under another title on the 26th. 5 April is a Friday, off the weekly step
    // of Mondays, and has to appear as well.
    EXPECT_EQ(standups,
        (QList<double> { utc(2024, 3, 4, 9), utc(2024, 3, 11, 9), utc(2024, 4, 1, 8), utc(2024, 4, 5, 8),
            utc(2024, 4, 8, 8) }));
    const QVariantMap moved = byTitle(records, QStringLiteral("Standup (moved)"));
    EXPECT_EQ(moved.value(QStringLiteral("startDate")).toDouble(), utc(2024, 3, 26, 14));
    EXPECT_EQ(moved.value(QStringLiteral("endDate")).toDouble(), utc(2024, 3, 26, 15));

    const QVariantMap standup = byTitle(records, QStringLiteral("Standup"));
    EXPECT_EQ(standup.value(QStringLiteral("notes")).toString(), QStringLiteral("Daily notes"));
    EXPECT_EQ(standup.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.com/standup"));
    EXPECT_EQ(standup.value(QStringLiteral("location")).toString(), QStringLiteral("Room 1"));
    EXPECT_TRUE(standup.value(QStringLiteral("sourceDescription"))
                    .toString()
                    .startsWith(QLatin1String("On My Computer")));
    EXPECT_EQ(numbers(standup.value(QStringLiteral("color"))), (QList<double> { 0, 1, 1, 1 }));

    // The all-day trip: three days with an exclusive end, absent texts as "(null)".
    const QVariantMap trip = byTitle(records, QStringLiteral("Trip"));
    // toBool alone would also accept a number, so the type is checked to show that a real boolean
    // came through the socket.
    EXPECT_EQ(trip.value(QStringLiteral("allDay")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(trip.value(QStringLiteral("allDay")).toBool());
    EXPECT_EQ(trip.value(QStringLiteral("startDate")).toDouble(), utc(2024, 3, 10));
    EXPECT_EQ(trip.value(QStringLiteral("endDate")).toDouble(), utc(2024, 3, 13));
    for (const char* key : { "notes", "url", "location" })
        EXPECT_EQ(trip.value(QString::fromLatin1(key)).toString(), QStringLiteral("(null)")) << key;
    // Absent texts keep their keys, so the record has as many fields as any other.
    EXPECT_EQ(trip.size(), 9);

    const QList<double> lunchColor
        = numbers(byTitle(records, QStringLiteral("Lunch")).value(QStringLiteral("color")));
    ASSERT_EQ(lunchColor.size(), 4);
    EXPECT_NEAR(lunchColor[0], 1.0 / 3.0, 1e-4);
    EXPECT_NEAR(lunchColor[3], 128.0 / 255.0, 1e-4);

    // Bad frames on other connections to the same process: each refused, the service keeps serving.
    const QString socketPath
        = platform::ServiceListener::socketPathForService(QString::fromLatin1(qxeventkitxpc::kServiceName));
    QLocalSocket huge;
    huge.connectToServer(socketPath);
    ASSERT_TRUE(huge.waitForConnected(2000));
    // A frame begins with its length as four bytes, highest first. This one announces 100 MiB and
    // sends 1 KiB, so the service has to refuse it by the header instead of waiting for the rest;
    // the closed connection is the sign of that.
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(100u * 1024 * 1024, header.data());
    huge.write(header + QByteArray(1024, 'x'));
    EXPECT_TRUE(zvtest::waitUntil([&] { return huge.state() == QLocalSocket::UnconnectedState; }));

    QLocalSocket truncated;
    truncated.connectToServer(socketPath);
    ASSERT_TRUE(truncated.waitForConnected(2000));
    const QByteArray frame = platform::Frame::request(kEvents, eventsArgs(allCalendars()));
    // Ten bytes short, the frame never becomes complete. The socket stays open during the calls
    // that follow, which shows that a waiting connection does not hold up the others.
    truncated.write(frame.left(frame.size() - 10));
    truncated.flush();

    // A text stands where the start date belongs. The client gets an error as its reply and keeps
    // working, as the next call through it shows.
    const ServiceClient::Result wrongType
        = callAndWait(client, kEvents, { QStringLiteral("yesterday"), utc(2024, 4, 30), QVariantList() });
    EXPECT_EQ(wrongType.status, ServiceClient::Status::ServiceError);
    EXPECT_EQ(wrongType.message, QStringLiteral("bad arguments"));

    const ServiceClient::Result again = callAndWait(client, kEvents, eventsArgs(allCalendars()));
    EXPECT_EQ(again.status, ServiceClient::Status::Ok);
    EXPECT_EQ(again.value.toList().size(), 9);
    EXPECT_EQ(truncated.bytesAvailable(), 0); // half a request is never answered

    // Without the user's consent the query cannot be formed: an empty array, still an answer.
    ASSERT_TRUE(CalendarStoreSettings::setAuthorization(CalendarStoreSettings::Authorization::NotDetermined));
    // The process is the one that answered before, so it has to notice the changed setting without
    // a restart.
    const ServiceClient::Result withoutConsent = callAndWait(client, kEvents, eventsArgs(allCalendars()));
    EXPECT_EQ(withoutConsent.status, ServiceClient::Status::Ok);
    // An empty list and a missing value both turn into an empty list, so the type is checked on
    // its own.
    EXPECT_EQ(withoutConsent.value.typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(withoutConsent.value.toList().isEmpty());

    // closexpc ends the process: the socket stops answering.
    client.send(QString::fromLatin1(qxeventkitxpc::kCloseOperation));
    // The process ends some time after the message is sent, so a new socket tries to connect on
    // each round until one fails.
    EXPECT_TRUE(zvtest::waitUntil([&] {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        return !probe.waitForConnected(100);
    }));
}

TEST_F(EventService, ChecksArgumentsStrictly)
{
    ServiceDelegate delegate;
    const QVariantList good = eventsArgs(allCalendars());
    // These are no arguments, too few, a text instead of the list, a number within the list, a
    // boolean as a date, and one argument too many. The boolean matters because a variant holding
    // true converts to the number 1 without complaint.
    const QVariantList badArgs[] = {
        {},
        { utc(2024, 3, 1), utc(2024, 4, 30) },
        { utc(2024, 3, 1), utc(2024, 4, 30), QStringLiteral("calendar") },
        { utc(2024, 3, 1), utc(2024, 4, 30), QVariantList { 7 } },
        { true, utc(2024, 4, 30), QVariantList() },
        { utc(2024, 3, 1), utc(2024, 4, 30), QVariantList(), 1 },
    };
    for (const QVariantList& args : badArgs) {
        const auto answer = delegate.handle(kEvents, args);
        ASSERT_TRUE(answer);
        EXPECT_EQ(
            messageOf(*answer).value(QStringLiteral("error")).toString(), QStringLiteral("bad arguments"));
    }
    // An unknown operation is answered with an error, too, so the caller is not left waiting.
    EXPECT_TRUE(messageOf(*delegate.handle(QStringLiteral("launch"), {})).contains(QStringLiteral("error")));
    const auto answer = delegate.handle(kEvents, good);
    ASSERT_TRUE(answer);
    EXPECT_EQ(messageOf(*answer).value(QStringLiteral("reply")).toList().size(), 9);
    // An unknown calendar, or none, gives an empty array.
    EXPECT_TRUE(qxeventkitxpc::eventsFromDateToDateForCalendars(
        utc(2024, 3, 1), utc(2024, 4, 30), { QStringLiteral("x") })
                    .isEmpty());
    // An invalid colour still gives four numbers, so a reader can count on the length of the list.
    EXPECT_EQ(qxeventkitxpc::qxArrayColorFromColor(QColor()), (QVariantList { 0.0, 0.0, 0.0, 0.0 }));
}

// The service writes its reply straight from the occurrences; a client must get the very bytes
// that encoding the records themselves gives, whatever the texts and calendars.
TEST_F(EventService, WritesTheReplyAsEncodingTheRecordsWould)
{
    const platform::CalendarStore store;
    // The first and the last calendar are taken below, which needs at least one.
    ASSERT_FALSE(store.calendars().empty());
    const auto event = [](const QString& calendar, std::optional<QString> title, double start, bool allDay) {
        platform::CalendarEvent e;
        e.calendarIdentifier = calendar;
        e.title = std::move(title);
        // The snowman lies outside Latin-1 and the place is plain ASCII; a binary property list
        // stores these two kinds of text differently, so both ways of writing a string are used.
        e.notes = QStringLiteral("Tagesordnung: Café, Größe \u2603");
        e.location = QStringLiteral("Room 4");
        e.start = platform::Date(start);
        e.end = platform::Date(start + 3600);
        e.allDay = allDay;
        return e;
    };
    const QString first = store.calendars().front().identifier;
    const QString last = store.calendars().back().identifier;
    // The cases go from no events to a mix: a missing title beside one that really reads "(null)",
    // a title that occurs more than once, an unknown calendar, and times with fractions, one of
    // them before 1970.
    const std::vector<std::vector<platform::CalendarEvent>> cases = {
        {},
        { event(first, QStringLiteral("Stand-up"), utc(2024, 3, 1, 9), false) },
        { event(first, std::nullopt, utc(2024, 3, 1), true),
            event(last, QStringLiteral("Stand-up"), 1.5, false),
            event(QStringLiteral("no such calendar"), QStringLiteral("Stand-up"), -86400.25, false),
            event(first, QStringLiteral("(null)"), utc(2024, 3, 2, 10, 30), false) },
    };
    for (const auto& events : cases) {
        const QByteArray written = qxeventkitxpc::replyOfEvents(events, store);
        // Equal bytes ask for more than equal contents: the order of the objects and the way
        // repeated values are stored must agree as well.
        EXPECT_EQ(written,
            platform::BinaryPlist::encode(platform::ServiceListener::reply(
                qxeventkitxpc::arrayOfEventsConvertToArrayOfDicos(events, store))));
    }
    // Hundreds of records make references and offsets wider: still the same bytes.
    std::vector<platform::CalendarEvent> many;
    // A binary property list refers to its objects by number, and one byte reaches no further than
    // 256 of them. The 3000 different titles alone go past that, while the two calendars take
    // turns so that their values recur all through the list.
    for (int i = 0; i < 3000; ++i)
        many.push_back(event(i % 2 ? first : last, QStringLiteral("Event %1").arg(i),
            utc(2024, 1, 1) + i * 600.0, i % 7 == 0));
    EXPECT_EQ(qxeventkitxpc::replyOfEvents(many, store),
        platform::BinaryPlist::encode(platform::ServiceListener::reply(
            qxeventkitxpc::arrayOfEventsConvertToArrayOfDicos(many, store))));
}
