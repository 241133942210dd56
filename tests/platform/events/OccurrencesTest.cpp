// Occurrences against values worked out by hand from RFC 5545. These tests also run under
// non-UTC system zones (see tests/CMakeLists.txt): nothing here may depend on the process's zone
// unless a case sets one itself.
#include "platform/events/IcsDocument.h"
#include "tests/platform/events/EventsTestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

using eventstest::ScopedZone;
using eventstest::utc;
using platform::Date;

namespace {

// Both ends are seconds since 1970 in UTC. An instance without DTEND or DURATION is expected with
// start equal to end, as in the minutely case, where 10:00 runs to 10:00.
struct Span {
    double start;
    double end;
};

// Rows of kCases fill this aggregate by position, so a new field belongs at the end with a
// default, or the existing rows shift.
struct Case {
    const char* name;
    // The last \n matters too: spansOf puts END:VCALENDAR straight after this text, and without
    // the line break it would join the last END line.
    const char* events; // VEVENTs (and VTIMEZONEs) of one calendar, lines ending in \n
    double from;
    double to;
    // The order counts, because describe turns the list into one string and the strings are
    // compared.
    std::vector<Span> expected; // by start
    // Null suits the rows whose event times all carry Z or a TZID, since the system zone does not
    // affect those.
    const char* zone = nullptr; // for floating times: the system zone the case is read in
};

// Wraps the events in a calendar, reads it and asks for the window from..to. A document that can't
// be read, or a query that fails, is reported with EXPECT, because ASSERT needs a function that
// returns void. The result is then usually an empty list, which fails the caller's comparison as
// well, since every row of kCases expects at least one span.
std::vector<Span> spansOf(const char* events, double from, double to)
{
    // Starting from a QByteArray makes the first + join bytes. Two plain literals or char pointers
    // can't be added.
    QByteArray text = QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Zonavia//Tests//EN\n") + events
        + "END:VCALENDAR\n";
    // Gives the lines the CRLF endings of a calendar file. The input must have bare \n, since a
    // \r\n already there would become \r\r\n.
    text.replace("\n", "\r\n");
    const auto document = platform::IcsDocument::fromBytes(text);
    EXPECT_TRUE(document);
    std::vector<platform::EventOccurrence> out;
    // The EXPECT above doesn't stop the function, so a null document has to be kept from the
    // dereference here.
    if (document) {
        EXPECT_TRUE(document->appendOccurrences(Date(from), Date(to), out));
    }
    std::vector<Span> spans;
    for (const auto& o : out)
        spans.push_back({ o.start.secondsSince1970, o.end.secondsSince1970 });
    // No order is assumed of appendOccurrences. Only starts are compared, which settles the order
    // because no row expects two spans with the same start.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    return spans;
}

// Writes spans as UTC text, such as 2024-01-04T15:00:00Z/2024-01-04T16:00:00Z, so that a failed
// comparison shows readable times and Span needs no equality operator. Fractions of a second are
// cut off by the cast to qint64. An empty list gives an empty string.
QString describe(const std::vector<Span>& spans)
{
    QStringList parts;
    for (const Span& s : spans)
        parts << QDateTime::fromSecsSinceEpoch(qint64(s.start), Qt::UTC).toString(Qt::ISODate)
                + QLatin1Char('/')
                + QDateTime::fromSecsSinceEpoch(qint64(s.end), Qt::UTC).toString(Qt::ISODate);
    return parts.join(QLatin1Char(' '));
}

// utc() works in UTC, so filling this table at program start, outside any ScopedZone, gives the
// same numbers under any system zone. In the RDATE row the two rules and DTSTART all name 1 March,
// yet it is expected once; 10:00 in Berlin is 09:00Z in March's winter time and 08:00Z on 1 April.
// In the gap row 02:30 doesn't exist on 9 March 2025, so the old offset of -5 hours applies and
// gives 07:30Z, while the next day is 06:30Z. In the P1D row 13:00 to 13:00 across the change is
// 18:00Z to 17:00Z, 23 hours.
const Case kCases[] = {
    { "a UTC weekly series keeps UTC, its EXDATE and its moved instance",
        "BEGIN:VEVENT\nUID:w\nDTSTART:20240104T150000Z\nDTEND:20240104T160000Z\n"
        "RRULE:FREQ=WEEKLY;COUNT=4\nEXDATE:20240111T150000Z\nSUMMARY:Weekly\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID:20240118T150000Z\nDTSTART:20240118T170000Z\n"
        "DTEND:20240118T180000Z\nSUMMARY:Moved\nEND:VEVENT\n",
        utc(2024, 1, 1), utc(2024, 2, 1),
        { { utc(2024, 1, 4, 15), utc(2024, 1, 4, 16) }, { utc(2024, 1, 18, 17), utc(2024, 1, 18, 18) },
            { utc(2024, 1, 25, 15), utc(2024, 1, 25, 16) } } },
    { "every RDATE, PERIOD and RRULE of a list counts, texts between them or not",
        "BEGIN:VEVENT\nUID:r\nDTSTART;TZID=Europe/Berlin:20240301T100000\n"
        "DTEND;TZID=Europe/Berlin:20240301T110000\n"
        "RDATE;TZID=Europe/Berlin:20240305T100000,20240306T100000\nSUMMARY:List\n"
        "RDATE;TZID=Europe/Berlin:20240307T100000\nDESCRIPTION:Notes\n"
        "RDATE;VALUE=PERIOD:20240310T120000Z/20240310T130000Z,20240311T120000Z/PT2H\n"
        "URL:https://example.com/\nRRULE:FREQ=MONTHLY;COUNT=2\nRRULE:FREQ=WEEKLY;BYDAY=FR;COUNT=3\n"
        "LOCATION:Room\nEND:VEVENT\n",
        utc(2024, 3, 1), utc(2024, 4, 30),
        { { utc(2024, 3, 1, 9), utc(2024, 3, 1, 10) }, { utc(2024, 3, 5, 9), utc(2024, 3, 5, 10) },
            { utc(2024, 3, 6, 9), utc(2024, 3, 6, 10) }, { utc(2024, 3, 7, 9), utc(2024, 3, 7, 10) },
            { utc(2024, 3, 8, 9), utc(2024, 3, 8, 10) }, { utc(2024, 3, 10, 12), utc(2024, 3, 10, 13) },
            { utc(2024, 3, 11, 12), utc(2024, 3, 11, 14) }, { utc(2024, 3, 15, 9), utc(2024, 3, 15, 10) },
            { utc(2024, 4, 1, 8), utc(2024, 4, 1, 9) } } }, // CEST
    { "a repeated local time is its first occurrence",
        "BEGIN:VEVENT\nUID:o\nDTSTART;TZID=America/New_York:20241103T013000\n"
        "DTEND;TZID=America/New_York:20241103T020000\nEND:VEVENT\n",
        utc(2024, 11, 1), utc(2024, 11, 5), { { utc(2024, 11, 3, 5, 30), utc(2024, 11, 3, 7) } } },
    { "a time in the spring-forward gap moves that day only",
        "BEGIN:VEVENT\nUID:g\nDTSTART;TZID=America/New_York:20250308T023000\nDURATION:PT1H\n"
        "RRULE:FREQ=DAILY;COUNT=4\nEND:VEVENT\n",
        utc(2025, 3, 1), utc(2025, 3, 20),
        { { utc(2025, 3, 8, 7, 30), utc(2025, 3, 8, 8, 30) },
            { utc(2025, 3, 9, 7, 30), utc(2025, 3, 9, 8, 30) },
            { utc(2025, 3, 10, 6, 30), utc(2025, 3, 10, 7, 30) },
            { utc(2025, 3, 11, 6, 30), utc(2025, 3, 11, 7, 30) } } },
    { "a length given by DTEND is the same exact length on a change day",
        "BEGIN:VEVENT\nUID:n\nDTSTART;TZID=America/New_York:20240302T230000\n"
        "DTEND;TZID=America/New_York:20240303T030000\nRRULE:FREQ=WEEKLY;COUNT=2\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:f\nDTSTART;TZID=America/New_York:20241026T230000\n"
        "DTEND;TZID=America/New_York:20241027T030000\nRRULE:FREQ=WEEKLY;COUNT=2\nEND:VEVENT\n",
        utc(2024, 3, 1), utc(2024, 12, 1),
        { { utc(2024, 3, 3, 4), utc(2024, 3, 3, 8) }, { utc(2024, 3, 10, 4), utc(2024, 3, 10, 8) },
            { utc(2024, 10, 27, 3), utc(2024, 10, 27, 7) }, { utc(2024, 11, 3, 3), utc(2024, 11, 3, 7) } } },
    { "PT24H is exact hours, P1D a day on the wall clock",
        "BEGIN:VEVENT\nUID:h\nDTSTART;TZID=America/New_York:20240309T120000\nDURATION:PT24H\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:d\nDTSTART;TZID=America/New_York:20240309T130000\nDURATION:P1D\nEND:VEVENT\n",
        utc(2024, 3, 1), utc(2024, 3, 20),
        { { utc(2024, 3, 9, 17), utc(2024, 3, 10, 17) }, { utc(2024, 3, 9, 18), utc(2024, 3, 10, 17) } } },
    { "floating RDATEs in the gap and the overlap keep the series' exact length",
        "BEGIN:VEVENT\nUID:fl\nDTSTART:20240309T023000\nDTEND:20240309T033000\n"
        "RDATE:20240310T023000\nRDATE:20241103T013000\nEND:VEVENT\n",
        utc(2024, 3, 1), utc(2024, 12, 1),
        { { utc(2024, 3, 9, 7, 30), utc(2024, 3, 9, 8, 30) },
            { utc(2024, 3, 10, 7, 30), utc(2024, 3, 10, 8, 30) },
            { utc(2024, 11, 3, 5, 30), utc(2024, 11, 3, 6, 30) } },
        "America/New_York" },
    { "cancelled events and instances are left out",
        "BEGIN:VEVENT\nUID:c1\nDTSTART:20240601T100000Z\nRRULE:FREQ=DAILY;COUNT=3\nSTATUS:CANCELLED\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:c2\nDTSTART:20240602T120000Z\nSTATUS:CANCELLED\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:c3\nDTSTART:20240601T140000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=3\n"
        "STATUS:CONFIRMED\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:c3\nRECURRENCE-ID:20240602T140000Z\nDTSTART:20240602T140000Z\n"
        "DURATION:PT1H\nSTATUS:CANCELLED\nEND:VEVENT\n",
        utc(2024, 6, 1), utc(2024, 6, 10),
        { { utc(2024, 6, 1, 14), utc(2024, 6, 1, 15) }, { utc(2024, 6, 3, 14), utc(2024, 6, 3, 15) } } },
    { "a minutely rule gives all its instances",
        "BEGIN:VEVENT\nUID:m\nDTSTART:20240301T100000Z\nRRULE:FREQ=MINUTELY;INTERVAL=15;COUNT=4\nEND:"
        "VEVENT\n",
        utc(2024, 3, 1), utc(2024, 3, 2),
        { { utc(2024, 3, 1, 10), utc(2024, 3, 1, 10) }, { utc(2024, 3, 1, 10, 15), utc(2024, 3, 1, 10, 15) },
            { utc(2024, 3, 1, 10, 30), utc(2024, 3, 1, 10, 30) },
            { utc(2024, 3, 1, 10, 45), utc(2024, 3, 1, 10, 45) } } },
    { "UNTIL in UTC bounds a zoned series by the instant, inclusive",
        "BEGIN:VEVENT\nUID:u\nDTSTART;TZID=America/New_York:20240101T200000\n"
        "RRULE:FREQ=DAILY;UNTIL=20240103T010000Z\nEND:VEVENT\n",
        utc(2024, 1, 1), utc(2024, 2, 1),
        { { utc(2024, 1, 2, 1), utc(2024, 1, 2, 1) }, { utc(2024, 1, 3, 1), utc(2024, 1, 3, 1) } } },
    { "a file's own zone with a repeated hour, given after the event",
        "BEGIN:VEVENT\nUID:z\nDTSTART;TZID=Custom/East:20241103T013000\nDURATION:PT1H\nEND:VEVENT\n"
        "BEGIN:VTIMEZONE\nTZID:Custom/East\nBEGIN:STANDARD\nDTSTART:19701101T020000\n"
        "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:19700308T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"
        "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\nEND:VTIMEZONE\n",
        utc(2024, 11, 1), utc(2024, 11, 5), { { utc(2024, 11, 3, 5, 30), utc(2024, 11, 3, 6, 30) } } },
    // Rules finer than a day: BYHOUR, BYDAY, BYMONTHDAY and the like only narrow the instances of
    // the frequency, stepped from DTSTART by the interval.
    { "an hourly rule's BYHOUR and BYDAY narrow its every-other hour",
        "BEGIN:VEVENT\nUID:h\nDTSTART:20240301T080000Z\n"
        "RRULE:FREQ=HOURLY;INTERVAL=2;BYHOUR=8,9,10;BYDAY=FR,MO\nEND:VEVENT\n",
        utc(2024, 3, 1), utc(2024, 3, 5),
        { { utc(2024, 3, 1, 8), utc(2024, 3, 1, 8) }, { utc(2024, 3, 1, 10), utc(2024, 3, 1, 10) },
            { utc(2024, 3, 4, 8), utc(2024, 3, 4, 8) }, { utc(2024, 3, 4, 10), utc(2024, 3, 4, 10) } } },
    { "a minutely rule's BYMONTHDAY=-1 is the month's last day",
        "BEGIN:VEVENT\nUID:m\nDTSTART:20240228T235800Z\n"
        "RRULE:FREQ=MINUTELY;BYMONTHDAY=-1;BYHOUR=23;BYMINUTE=58,59\nEND:VEVENT\n",
        utc(2024, 2, 28), utc(2024, 3, 2),
        { { utc(2024, 2, 28, 23, 58), utc(2024, 2, 28, 23, 58) },
            { utc(2024, 2, 29, 23, 58), utc(2024, 2, 29, 23, 58) },
            { utc(2024, 2, 29, 23, 59), utc(2024, 2, 29, 23, 59) } } },
    { "a secondly rule whose limits never match gives DTSTART alone",
        "BEGIN:VEVENT\nUID:s\nDTSTART:20240301T100000Z\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\n"
        "END:VEVENT\n",
        utc(2024, 3, 1), utc(2024, 3, 1, 12), { { utc(2024, 3, 1, 10), utc(2024, 3, 1, 10) } } },
};

} // namespace

// Runs the rows one after another and compares them as text. A row that fails doesn't stop the
// ones after it.
TEST(IcsDocument, OccurrencesFollowTheRfc)
{
    for (const Case& c : kCases) {
        // Declared inside the loop so that the previous zone is back before the next row starts. A
        // row without a zone leaves this empty and runs in the zone of the process.
        std::optional<ScopedZone> zone;
        // emplace builds the guard in place. Assigning a temporary instead would run its
        // destructor at once and put the old zone back before the row is read.
        if (c.zone)
            zone.emplace(c.zone);
        // Both the reading and the expanding happen in this call, so the zone has to be set before
        // it.
        const std::vector<Span> got = spansOf(c.events, c.from, c.to);
        EXPECT_EQ(describe(got), describe(c.expected)) << c.name;
    }
}

// A TZID is a zone's name, never a file's: one that reads as a path is no zone at all (the time
// is floating), whichever reader takes the event, while zone names, libical's own prefixed names
// and Windows names still find the system's zone.
TEST(IcsDocument, ATzidNamesAZoneNeverAFile)
{
    // Under UTC a floating 10:00 is 10:00Z, well apart from 10:00 in Tokyo, which is 01:00Z. The
    // hour alone then tells whether the TZID was taken as a zone.
    const ScopedZone zone("UTC");
    const struct {
        const char* tzid;
        // 10 means that the time was left floating, 1 that Tokyo's nine hours were taken off.
        int utcHour; // of 10:00 in that zone
    } cases[] = {
        { "../../../../../../../usr/share/zoneinfo/Asia/Tokyo", 10 },
        { "/freeassociation.sourceforge.net/../../../../../../usr/share/zoneinfo/Asia/Tokyo", 10 },
        { "Asia/../Asia/Tokyo", 10 },
        { "Asia/Tokyo", 1 },
        { "/freeassociation.sourceforge.net/Asia/Tokyo", 1 },
        { "Tokyo Standard Time", 1 },
    };
    for (const auto& c : cases) {
        const QByteArray tzid(c.tzid);
        // A daily series less its second day; the EXDATE must be read in the same zone to match.
        const QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=" + tzid
            + ":20240301T100000\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;TZID=" + tzid
            + ":20240302T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // Both ways in are tried on the same bytes, because each could look up the zone by itself.
        for (const bool quickly : { true, false }) {
            const auto document = quickly ? platform::IcsDocument::fromBytes(text)
                                          : platform::IcsDocument::fromBytesThroughLibical(text);
            ASSERT_TRUE(document);
            std::vector<platform::EventOccurrence> out;
            // The window leaves days to spare on both sides of the series, so a time read in the
            // wrong zone still falls inside and shows up with its wrong hour instead of just
            // missing.
            ASSERT_TRUE(document->appendOccurrences(Date(utc(2024, 2, 28)), Date(utc(2024, 3, 10)), out));
            std::vector<Span> spans;
            for (const auto& o : out)
                spans.push_back({ o.start.secondsSince1970, o.end.secondsSince1970 });
            // COUNT=3 gives 1, 2 and 3 March and the EXDATE takes out the 2nd. Were the EXDATE
            // read in another zone than DTSTART, it would match nothing and three spans would come
            // back. The result isn't sorted here, so it has to come in order of start.
            const std::vector<Span> expected = { { utc(2024, 3, 1, c.utcHour), utc(2024, 3, 1, c.utcHour) },
                { utc(2024, 3, 3, c.utcHour), utc(2024, 3, 3, c.utcHour) } };
            EXPECT_EQ(describe(spans), describe(expected)) << c.tzid << (quickly ? " (quick)" : " (libical)");
        }
    }
}

TEST(IcsDocument, ListsKeepEveryTextOfTheirEvent)
{
    // The texts read while dates are being listed must not cut the list short.
    const QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:t\r\nDTSTART:20240301T100000Z\r\n"
                            "RDATE:20240302T100000Z\r\nSUMMARY:Title\r\nRDATE:20240303T100000Z\r\n"
                            "URL:https://example.com/\r\nEXDATE:20240302T100000Z\r\nLOCATION:Here\r\n"
                            "EXDATE:20240303T100000Z\r\nDESCRIPTION:Notes\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto document = platform::IcsDocument::fromBytes(text);
    ASSERT_TRUE(document);
    std::vector<platform::EventOccurrence> out;
    ASSERT_TRUE(document->appendOccurrences(Date(utc(2024, 3, 1)), Date(utc(2024, 3, 5)), out));
    // DTSTART and the two RDATEs give 1, 2 and 3 March, and the EXDATEs take out the last two. If
    // the second EXDATE were lost after the LOCATION between them, 3 March would remain and the
    // size would be 2. ASSERT is needed because out[0] is read next.
    ASSERT_EQ(out.size(), 1u);
    // These four texts stand between or after the date lines, so they also show that going through
    // the dates leaves the texts intact.
    EXPECT_EQ(out[0].title, QStringLiteral("Title"));
    EXPECT_EQ(out[0].url, QStringLiteral("https://example.com/"));
    EXPECT_EQ(out[0].location, QStringLiteral("Here"));
    EXPECT_EQ(out[0].notes, QStringLiteral("Notes"));
}

TEST(IcsDocument, AFileOverItsOccurrenceBudgetGivesNothing)
{
    QByteArray text = "BEGIN:VCALENDAR\r\n";
    // The seconds run from 10 to 59, which keeps them at two digits and the time well formed.
    // Events i and i + 50 share a start as well as the UID.
    for (int i = 0; i < 100; ++i)
        text += "BEGIN:VEVENT\r\nUID:same\r\nDTSTART:20240101T0900" + QByteArray::number(10 + i % 50)
            + "Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    const auto document = platform::IcsDocument::fromBytes(text);
    ASSERT_TRUE(document);
    std::vector<platform::EventOccurrence> out;
    // 2024 has 366 days, so 100 daily events would make 36,600 occurrences against a budget of
    // 1000.
    EXPECT_FALSE(document->appendOccurrences(Date(utc(2024, 1, 1)), Date(utc(2025, 1, 1)), out, 1000));
    // A refused query must not leave part of its result in the caller's list.
    EXPECT_TRUE(out.empty());
    // The refusal belongs to the query and not to the document: the same document must still
    // answer a window that fits the budget.
    EXPECT_TRUE(document->appendOccurrences(Date(utc(2024, 1, 1)), Date(utc(2024, 1, 3)), out, 1000));
    // Two days of 100 events. The full 200 also shows that events with equal UID and start are not
    // merged.
    EXPECT_EQ(out.size(), 200u);
}

TEST(IcsDocument, AskingAgainGivesWhatAFreshReadGives)
{
    // One document asked for windows that start and end elsewhere, under other system zones, must
    // answer as a document read afresh for each query: what it keeps of earlier queries may not
    // leak into a later one. The hourly series has more readings than a rule's walk may keep.
    const QByteArray text = "BEGIN:VCALENDAR\r\n"
                            "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20200106T090000\r\nDURATION:PT1H\r\n"
                            "RRULE:FREQ=DAILY;BYDAY=MO,WE\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;TZID=Europe/Berlin:20240301T080000\r\n"
                            "DTEND;TZID=Europe/Berlin:20240301T090000\r\nRRULE:FREQ=WEEKLY;COUNT=30\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:u\r\nDTSTART:20240105T120000Z\r\n"
                            "RRULE:FREQ=WEEKLY;UNTIL=20240601T000000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:h\r\nDTSTART:20230101T000000Z\r\nRRULE:FREQ=HOURLY\r\n"
                            "END:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    // Read in the zone of the process, before any query sets another. Its floating series
    // therefore has to be placed when a query is asked, not when the file is read.
    const auto kept = platform::IcsDocument::fromBytes(text);
    ASSERT_TRUE(kept);
    // The spans are left unsorted, so the order of the answer is compared too. The text is
    // returned as std::string, which gtest prints readably.
    const auto answer = [](const platform::IcsDocument& document, double from, double to) {
        std::vector<platform::EventOccurrence> out;
        EXPECT_TRUE(document.appendOccurrences(Date(from), Date(to), out));
        std::vector<Span> spans;
        for (const auto& o : out)
            spans.push_back({ o.start.secondsSince1970, o.end.secondsSince1970 });
        return describe(spans).toStdString();
    };
    // The order of the rows is part of the test, as each is asked after what the earlier ones may
    // have left behind in the kept document. The first window comes back after a longer one, and
    // the long one comes back at the end after a change of zone and of start. For the floating
    // 09:00 series, Berlin means 08:00Z in early March and Sydney 22:00Z of the day before.
    const struct {
        const char* zone;
        double from;
        double to;
    } queries[] = {
        { "Europe/Berlin", utc(2024, 3, 1), utc(2024, 3, 20) },
        { "Europe/Berlin", utc(2024, 3, 1), utc(2024, 9, 1) }, // longer: past what was walked
        { "Europe/Berlin", utc(2024, 3, 1), utc(2024, 3, 20) },
        { "Australia/Sydney", utc(2024, 3, 1), utc(2024, 3, 20) }, // the floating series moves
        { "Europe/Berlin", utc(2024, 4, 2), utc(2024, 4, 30) }, // another starting point
        { "Europe/Berlin", utc(2024, 2, 1), utc(2024, 3, 20) }, // an earlier one
        { "Europe/Berlin", utc(2024, 3, 1), utc(2024, 9, 1) },
    };
    for (const auto& q : queries) {
        // Covers both answers below, so that the kept and the fresh document are asked in the same
        // zone.
        const ScopedZone zone(q.zone);
        // Has answered nothing yet, which makes it the measure for the kept one.
        const auto fresh = platform::IcsDocument::fromBytes(text);
        // Some rows share their zone, so the window's end is printed to help tell them apart.
        EXPECT_EQ(answer(*kept, q.from, q.to), answer(*fresh, q.from, q.to)) << q.zone << ' ' << q.to;
    }
}
