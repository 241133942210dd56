#include "platform/events/CalendarStore.h"
#include "platform/core/PreferencesSuite.h"
#include "platform/events/CalendarColor.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/events/CalendarStoreWatcher.h"
#include "platform/events/IcsDocument.h"
#include "platform/events/IcsDocumentCache.h"
#include "tests/platform/events/EventsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using eventstest::ScopedZone;
using eventstest::utc;
using platform::CalendarColor;
using platform::CalendarStore;
using platform::Date;

namespace {
// Writes a file whole, in place of what it held.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
} // namespace

namespace {

QString fixtures()
{
    return zvtest::sourcePath(QStringLiteral("tests/platform/events/fixtures/calendars"));
}

const platform::CalendarInfo* byTitle(const CalendarStore& store, const QString& title)
{
    for (const auto& info : store.calendars()) {
        if (info.title == title)
            return &info;
    }
    return nullptr;
}

// The names of the files the store's last answer left out, in order.
QStringList skippedNames(const CalendarStore& store)
{
    QStringList names;
    for (const QString& path : store.skippedFiles())
        names << QFileInfo(path).fileName();
    names.sort();
    return names;
}

struct Expected {
    const char* title;
    double start;
    double end;
    bool allDay;
};

} // namespace

TEST(CalendarStore, FindsCollectionsAndFilesWithTitlesAndColours)
{
    const CalendarStore store(QStringList { fixtures() });
    ASSERT_EQ(store.calendars().size(), 4u);
    const auto* work = byTitle(store, QStringLiteral("Work")); // displayname file
    const auto* personal = byTitle(store, QStringLiteral("Personal")); // X-WR-CALNAME
    const auto* holidays = byTitle(store, QStringLiteral("Holidays")); // file name
    const auto* unnamed = byTitle(store, QStringLiteral("unnamed"));
    ASSERT_TRUE(work && personal && holidays && unnamed);
    EXPECT_TRUE(work->isCollection);
    EXPECT_EQ(work->color, QColor(255, 0, 0)); // color file
    EXPECT_EQ(personal->color, QColor(0, 255, 0, 0x80)); // X-APPLE-CALENDAR-COLOR, alpha last
    EXPECT_EQ(holidays->color, QColor(0x40, 0xe0, 0xd0)); // RFC 7986 COLOR name
    EXPECT_EQ(unnamed->color, CalendarColor::paletteColor(unnamed->identifier)); // transparent refused

    // Identifiers follow the path, not the order of discovery or the run.
    const CalendarStore again(QStringList { fixtures() + QStringLiteral("/work"), fixtures() });
    EXPECT_EQ(again.calendars().front().identifier, work->identifier);
    EXPECT_EQ(work->identifier,
        CalendarStore::identifierForPath(QDir(fixtures() + QStringLiteral("/work")).canonicalPath()));
    EXPECT_EQ(
        again.calendars().size(), 4u + 1u); // the collection alone, then the folder again (its own entries)
}

TEST(CalendarStore, ExpandsRecurrencesOverridesAllDayEventsAndZones)
{
    ScopedZone zone("UTC"); // the floating lunch and the all-day events
    const CalendarStore store(QStringList { fixtures() });
    QStringList all;
    for (const auto& info : store.calendars())
        all << info.identifier;
    const auto events = store.events(Date(utc(2024, 3, 1)), Date(utc(2024, 4, 30)), all);

    const Expected expected[] = {
        { "Standup", utc(2024, 3, 4, 9), utc(2024, 3, 4, 10), false }, // CET
        { "Lunch", utc(2024, 3, 5, 12), utc(2024, 3, 5, 13), false }, // floating, read in UTC here
        { "Call", utc(2024, 3, 6, 17), utc(2024, 3, 6, 17, 30), false },
        { "Trip", utc(2024, 3, 10), utc(2024, 3, 13), true }, // three days, exclusive end
        { "Standup", utc(2024, 3, 11, 9), utc(2024, 3, 11, 10), false },
        // 18 March is excluded; 25 March moved to the 26th at 15:00.
        { "Standup (moved)", utc(2024, 3, 26, 14), utc(2024, 3, 26, 15), false },
        { "Standup", utc(2024, 4, 1, 8), utc(2024, 4, 1, 9), false }, // CEST after the change
        { "Standup", utc(2024, 4, 5, 8), utc(2024, 4, 5, 9), false }, // RDATE
        { "Standup", utc(2024, 4, 8, 8), utc(2024, 4, 8, 9), false },
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].title.value_or(QString()), QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(events[i].start.secondsSince1970, expected[i].start) << i;
        EXPECT_EQ(events[i].end.secondsSince1970, expected[i].end) << i;
        EXPECT_EQ(events[i].allDay, expected[i].allDay) << i;
    }
    EXPECT_EQ(events[0].notes, QStringLiteral("Daily notes"));
    EXPECT_EQ(events[0].url, QStringLiteral("https://example.com/standup"));
    EXPECT_EQ(events[0].location, QStringLiteral("Room 1"));
    EXPECT_FALSE(events[3].notes.has_value());
    EXPECT_FALSE(events[3].location.has_value());
    EXPECT_FALSE(events[3].url.has_value());

    // Only the listed calendars; an empty list gives nothing.
    const auto* personal = byTitle(store, QStringLiteral("Personal"));
    EXPECT_EQ(
        store.events(Date(utc(2024, 3, 1)), Date(utc(2024, 4, 30)), { personal->identifier }).size(), 2u);
    EXPECT_TRUE(store.events(Date(utc(2024, 3, 1)), Date(utc(2024, 4, 30)), {}).empty());

    // A yearly all-day event far from its start; an event touching the window's edge only is left out.
    const auto* holidays = byTitle(store, QStringLiteral("Holidays"));
    const auto newYear = store.events(Date(utc(2030, 1, 1)), Date(utc(2030, 1, 2)), { holidays->identifier });
    ASSERT_EQ(newYear.size(), 1u);
    EXPECT_EQ(newYear[0].start.secondsSince1970, utc(2030, 1, 1));
    EXPECT_EQ(newYear[0].end.secondsSince1970, utc(2030, 1, 2));
    EXPECT_TRUE(store.events(Date(utc(2030, 1, 2)), Date(utc(2030, 1, 3)), { holidays->identifier }).empty());
}

TEST(CalendarStore, ReadsFloatingTimesAndDatesInTheSystemZone)
{
    ScopedZone zone("America/New_York");
    const CalendarStore store(QStringList { fixtures() });
    const auto* personal = byTitle(store, QStringLiteral("Personal"));
    const auto* work = byTitle(store, QStringLiteral("Work"));
    const auto events = store.events(
        Date(utc(2024, 3, 5)), Date(utc(2024, 3, 12)), { personal->identifier, work->identifier });
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].title, QStringLiteral("Lunch"));
    EXPECT_EQ(events[0].start.secondsSince1970, utc(2024, 3, 5, 17)); // 12:00 EST
    EXPECT_EQ(events[2].title, QStringLiteral("Trip"));
    EXPECT_EQ(events[2].start.secondsSince1970, utc(2024, 3, 10, 5)); // midnight EST
    EXPECT_EQ(events[2].end.secondsSince1970, utc(2024, 3, 13, 4)); // midnight EDT, after the change
}

TEST(IcsDocument, RefusesWhatIsNotACalendarAndSurvivesHostileRules)
{
    EXPECT_FALSE(platform::IcsDocument::fromBytes(QByteArray()));
    EXPECT_FALSE(platform::IcsDocument::fromBytes("not a calendar"));
    EXPECT_FALSE(platform::IcsDocument::fromBytes(QByteArray("BEGIN:VCALENDAR\0END:VCALENDAR", 29)));

    // A rule that never yields an instance in range must still end.
    const QByteArray hostile = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART:20000101T000000Z\r\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto doc = platform::IcsDocument::fromBytes(hostile);
    ASSERT_TRUE(doc);
    std::vector<platform::EventOccurrence> out;
    doc->appendOccurrences(Date(utc(2024, 1, 1)), Date(utc(2025, 1, 1)), out);
    EXPECT_TRUE(out.empty());
}

TEST(CalendarColor, ParsesCalendarColourTexts)
{
    struct Case {
        const char* text;
        QColor expected;
    } cases[] = {
        { "#1BADF8", QColor(0x1b, 0xad, 0xf8) },
        { "#1badf8ff", QColor(0x1b, 0xad, 0xf8) },
        { "#FF000080", QColor(255, 0, 0, 0x80) },
        { "#f00", QColor(255, 0, 0) },
        { " turquoise ", QColor(0x40, 0xe0, 0xd0) },
        { "#00000000", QColor() },
        { "#12345", QColor() },
        { "#GGGGGG", QColor() },
        { "nocolour", QColor() },
        { "", QColor() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarColor::parse(QString::fromUtf8(c.text)), c.expected) << c.text;

    const auto hsb = [](const QColor& color) {
        QList<double> values;
        for (const QVariant& v : CalendarColor::hsbArray(color))
            values << v.toDouble();
        return values;
    };
    EXPECT_EQ(hsb(QColor(255, 0, 0)), (QList<double> { 0, 1, 1, 1 }));
    const QList<double> grey = hsb(QColor(128, 128, 128)); // no hue: 0, not Qt's -1
    ASSERT_EQ(grey.size(), 4);
    EXPECT_EQ(grey[0], 0.0);
    EXPECT_EQ(grey[1], 0.0);
    EXPECT_NEAR(grey[2], 128 / 255.0, 1e-4);
    EXPECT_EQ(hsb(QColor()), (QList<double> { 0, 0, 0, 0 }));
}

TEST(CalendarStoreSettings, ConsentIsNotDeterminedUntilAnswered)
{
    using Authorization = platform::CalendarStoreSettings::Authorization;
    QFile::remove(platform::CalendarStoreSettings::filePath());
    EXPECT_EQ(platform::CalendarStoreSettings::authorization(), Authorization::NotDetermined);
    ASSERT_TRUE(platform::CalendarStoreSettings::setAuthorization(Authorization::Denied));
    EXPECT_EQ(platform::CalendarStoreSettings::authorization(), Authorization::Denied);
    ASSERT_TRUE(platform::CalendarStoreSettings::setSourcePaths({ QStringLiteral("/srv/cal") }));
    EXPECT_EQ(platform::CalendarStoreSettings::authorization(), Authorization::Denied);
    EXPECT_EQ(CalendarStore::defaultSourcePaths(),
        (QStringList { CalendarStore::defaultFolder(), QStringLiteral("/srv/cal") }));
    QFile::remove(platform::CalendarStoreSettings::filePath());
}

TEST(CalendarStoreWatcher, ReportsABurstOfChangesOnce)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("team")));
    platform::CalendarStoreWatcher watcher({ root.path() }, nullptr, 150);
    QSignalSpy changed(&watcher, &platform::CalendarStoreWatcher::changed);
    for (int i = 0; i < 5; ++i) {
        QFile file(root.filePath(QStringLiteral("team/e%1.ics").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile single(root.filePath(QStringLiteral("single.ics")));
    ASSERT_TRUE(single.open(QIODevice::WriteOnly));
    single.close();
    EXPECT_TRUE(zvtest::waitUntil([&] { return changed.count() >= 1; }));
    QTest::qWait(400);
    EXPECT_EQ(changed.count(), 1);

    // A single calendar file edited in place is seen too, and so is an item of a collection.
    ASSERT_TRUE(single.open(QIODevice::Append));
    single.write("BEGIN:VCALENDAR\r\n");
    single.close();
    EXPECT_TRUE(zvtest::waitUntil([&] { return changed.count() == 2; }));
    QTest::qWait(300);
    QFile item(root.filePath(QStringLiteral("team/e3.ics")));
    ASSERT_TRUE(item.open(QIODevice::ReadWrite)); // the same file, as an editor without rename writes it
    item.write("BEGIN:VCALENDAR\r\n");
    item.close();
    EXPECT_TRUE(zvtest::waitUntil([&] { return changed.count() == 3; }));
}

TEST(IcsDocument, SeriesThatBeganLongAgoReachTheWindow)
{
    ScopedZone zone("UTC"); // the all-day series
    const QByteArray text
        = "BEGIN:VCALENDAR\r\n"
          "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART:19600101T080000Z\r\nDTEND:19600101T083000Z\r\n"
          "RRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART;VALUE=DATE:19900105\r\n"
          "RRULE:FREQ=WEEKLY;UNTIL=20300101\r\nSUMMARY:Friday\r\nEND:VEVENT\r\n"
          "END:VCALENDAR\r\n";
    const auto doc = platform::IcsDocument::fromBytes(text);
    ASSERT_TRUE(doc);
    std::vector<platform::EventOccurrence> out;
    doc->appendOccurrences(Date(utc(2024, 3, 4)), Date(utc(2024, 3, 11)), out);
    std::vector<std::pair<QString, double>> got;
    for (const auto& o : out)
        got.emplace_back(o.title.value_or(QString()), o.start.secondsSince1970);
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], std::make_pair(QStringLiteral("Daily"), utc(2024, 3, 4, 8)));
    EXPECT_EQ(
        got[4], std::make_pair(QStringLiteral("Friday"), utc(2024, 3, 8))); // 5 January 1990 was a Friday
    EXPECT_EQ(got[7], std::make_pair(QStringLiteral("Daily"), utc(2024, 3, 10, 8)));
}

TEST(IcsDocumentCache, SeesAFileChangedOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.ics"));
    const auto writeEvent = [&](const char* summary) {
        writeFile(path,
            QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20240305T100000Z\r\nSUMMARY:")
                + summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    };
    const auto titles = [&] {
        std::vector<platform::EventOccurrence> out;
        platform::IcsDocumentCache::appendOccurrences(
            path, Date(utc(2024, 3, 1)), Date(utc(2024, 4, 1)), out);
        QStringList list;
        for (const auto& o : out)
            list << o.title.value_or(QString());
        return list;
    };
    writeEvent("First");
    EXPECT_EQ(titles(), QStringList { QStringLiteral("First") });
    writeEvent("Other"); // same size and inode: only the modification time tells
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(titles(), QStringList { QStringLiteral("Other") });
    QFile::remove(path);
    EXPECT_TRUE(titles().isEmpty());
}

// Damaged and hostile files beside a good calendar: each gives a clear result of its own and the
// good calendar still answers.
TEST(CalendarStore, HostileFilesLeaveTheOtherCalendarsAlone)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString folder = root.filePath(QStringLiteral("calendars"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/linked-inside")));
    const auto event = [](const QByteArray& uid, const QByteArray& summary, const QByteArray& extra = {}) {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:20240305T100000Z\r\nDURATION:PT1H\r\n" + extra
            + "SUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
    };
    const QByteArray header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    writeFile(folder + QStringLiteral("/good.ics"), header + event("good", "Good") + "END:VCALENDAR\r\n");
    // Cut in the middle of its second event: the complete one is kept.
    writeFile(folder + QStringLiteral("/truncated.ics"),
        header + event("t1", "Before the cut") + event("t2", "Cut").left(40));
    writeFile(folder + QStringLiteral("/latin1.ics"), header + event("l", "Caf\xE9") + "END:VCALENDAR\r\n");
    QByteArray sameUid = header;
    for (int i = 0; i < 10000; ++i)
        sameUid += "BEGIN:VEVENT\r\nUID:one\r\nDTSTART:20240101T"
            + QTime(0, 0).addSecs(i).toString(QStringLiteral("HHmmss")).toLatin1()
            + "Z\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Same UID\r\nEND:VEVENT\r\n";
    writeFile(folder + QStringLiteral("/same-uid.ics"), sameUid + "END:VCALENDAR\r\n");
    writeFile(folder + QStringLiteral("/secondly.ics"),
        header + event("s", "Every second", "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\n")
            + "END:VCALENDAR\r\n");
    {
        QFile big(folder + QStringLiteral("/big.ics"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(header);
        ASSERT_TRUE(big.resize(platform::IcsDocument::kMaximumFileSize + 1));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.ics")).constData(), 0600), 0);
    // Links out of the source folder are not followed; links within it are.
    writeFile(elsewhere.filePath(QStringLiteral("secret.ics")),
        header + event("x", "Outside") + "END:VCALENDAR\r\n");
    ASSERT_TRUE(QFile::link(
        elsewhere.filePath(QStringLiteral("secret.ics")), folder + QStringLiteral("/outside.ics")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + QStringLiteral("/outside-collection")));
    ASSERT_TRUE(QFile::link(
        folder + QStringLiteral("/good.ics"), folder + QStringLiteral("/linked-inside/again.ics")));

    const CalendarStore store(QStringList { folder });
    QStringList titles;
    QStringList all;
    for (const auto& info : store.calendars()) {
        titles << info.title;
        all << info.identifier;
    }
    titles.sort();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("big"), QStringLiteral("good"), QStringLiteral("latin1"),
            QStringLiteral("linked-inside"), QStringLiteral("same-uid"), QStringLiteral("secondly"),
            QStringLiteral("truncated") }));

    const auto events = store.events(Date(utc(2024, 1, 1)), Date(utc(2025, 1, 1)), all);
    QMap<QString, int> counts;
    for (const auto& e : events)
        counts[e.title.value_or(QString())] += 1;
    EXPECT_EQ(counts.value(QStringLiteral("Good")), 2); // itself and through the link inside
    EXPECT_EQ(counts.value(QStringLiteral("Before the cut")), 1);
    EXPECT_EQ(counts.value(QStringLiteral("Caf\uFFFD")), 1);
    EXPECT_FALSE(counts.contains(QStringLiteral("Cut")));
    EXPECT_FALSE(counts.contains(QStringLiteral("Same UID")));
    EXPECT_FALSE(counts.contains(QStringLiteral("Outside")));
    EXPECT_GT(counts.value(QStringLiteral("Every second")), 0);
    EXPECT_LE(
        counts.value(QStringLiteral("Every second")), platform::IcsDocument::kMaximumOccurrencesPerFile);
    const QStringList skipped = skippedNames(store);
    EXPECT_EQ(skipped, (QStringList { QStringLiteral("big.ics"), QStringLiteral("same-uid.ics") }));
}

// The items of a collection: files (and links to files within the source) named .ics in any case;
// hidden files, other names, folders and FIFOs are not items.
TEST(CalendarStore, ReadsTheItemsOfACollection)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString collection = root.filePath(QStringLiteral("calendars/work"));
    ASSERT_TRUE(QDir().mkpath(collection + QStringLiteral("/folder.ics")));
    const auto write = [](const QString& path, const QByteArray& summary) {
        writeFile(path,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + summary
                + "\r\nDTSTART:20240305T100000Z\r\nDURATION:PT1H\r\nSUMMARY:" + summary
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    };
    writeFile(collection + QStringLiteral("/displayname"), "Work\n");
    write(collection + QStringLiteral("/a.ics"), "Lower");
    write(collection + QStringLiteral("/B.ICS"), "Upper");
    write(collection + QStringLiteral("/c.Ics"), "Mixed");
    write(collection + QStringLiteral("/.hidden.ics"), "Hidden");
    write(collection + QStringLiteral("/notes.txt"), "Text");
    write(elsewhere.filePath(QStringLiteral("secret.ics")), "Outside");
    ASSERT_EQ(::mkfifo(QFile::encodeName(collection + QStringLiteral("/pipe.ics")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(collection + QStringLiteral("/a.ics"), collection + QStringLiteral("/link.ics")));
    ASSERT_TRUE(QFile::link(
        elsewhere.filePath(QStringLiteral("secret.ics")), collection + QStringLiteral("/out.ics")));

    const CalendarStore store(QStringList { root.filePath(QStringLiteral("calendars")) });
    ASSERT_EQ(store.calendars().size(), 1u);
    EXPECT_EQ(store.calendars()[0].title, QStringLiteral("Work"));
    QStringList titles;
    for (const auto& e :
        store.events(Date(utc(2024, 1, 1)), Date(utc(2025, 1, 1)), { store.calendars()[0].identifier }))
        titles << e.title.value_or(QString());
    titles.sort();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Lower"), QStringLiteral("Lower"), QStringLiteral("Mixed"),
            QStringLiteral("Upper") }));
}

// Files are parsed on several threads at once before their occurrences are taken in order: the
// answer is the one reading them one by one gives, time after time (zone names included, which
// the calendar library looks up in a table of its own).
TEST(IcsDocumentCache, FilesParsedSideBySideGiveTheSameOccurrences)
{
    QTemporaryDir root;
    const char* zones[] = { "Europe/Berlin", "America/New_York", "W. Europe Standard Time", "Asia/Tokyo",
        "Australia/Sydney", "Pacific Standard Time" };
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        const QString path = root.filePath(QStringLiteral("%1.ics").arg(i));
        writeFile(path,
            QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:") + QByteArray::number(i)
                + "\r\nDTSTART;TZID=" + zones[i % 6] + ":202403" + QByteArray::number(10 + i % 18) + "T0930"
                + QByteArray::number(10 + i % 50)
                + "\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:E" + QByteArray::number(i)
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        paths << path;
    }
    // Every file's occurrences, in order; `source` is a path or what files() found for it.
    const auto occurrences = [](const auto& sources) {
        std::vector<std::pair<double, QString>> all;
        for (const auto& source : sources) {
            std::vector<platform::EventOccurrence> out;
            platform::IcsDocumentCache::appendOccurrences(
                source, Date(utc(2024, 1, 1)), Date(utc(2025, 1, 1)), out);
            for (const auto& o : out)
                all.emplace_back(o.start.secondsSince1970, o.title.value_or(QString()));
        }
        return all;
    };
    std::vector<std::vector<std::pair<double, QString>>> rounds;
    for (int round = 0; round < 10; ++round) {
        platform::IcsDocumentCache::clear();
        rounds.push_back(occurrences(platform::IcsDocumentCache::files(paths)));
    }
    platform::IcsDocumentCache::clear();
    const auto oneByOne = occurrences(paths);
    ASSERT_EQ(oneByOne.size(), 900u);
    for (const auto& round : rounds)
        EXPECT_EQ(round, oneByOne);
}

// More files than the kept documents' bound holds: the cache lets go of a part of them at a time,
// so that passes over all of them in the same order, as the service makes, do not read every file
// again (a bound that emptied the cache, or let go of the files used least lately, would: both
// keep none or nearly none from one pass to the next).
TEST(IcsDocumentCache, ABoundByMemoryLetsGoOfPartOfWhatItKeeps)
{
    QTemporaryDir root;
    QStringList paths;
    for (int i = 0; i < 200; ++i) {
        paths << root.filePath(QStringLiteral("%1.ics").arg(i));
        writeFile(paths.last(),
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + QByteArray::number(i)
                + "\r\nDTSTART:20240305T100000Z\r\nSUMMARY:E\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    platform::IcsDocumentCache::clear();
    // Room for about 150 of them.
    platform::IcsDocumentCache::setMaximumCost(150 * (1024 + 2 * paths[0].size() + 2 * 100));
    const auto pass = [&] {
        std::vector<std::shared_ptr<const platform::IcsDocument>> documents;
        for (const auto& file : platform::IcsDocumentCache::files(paths))
            documents.push_back(file.document);
        return documents;
    };
    const auto first = pass();
    const auto second = pass();
    int kept = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(second[i]);
        kept += first[i] == second[i] ? 1 : 0;
    }
    EXPECT_GE(kept, 75);
    EXPECT_LT(kept, 200);
    platform::IcsDocumentCache::setMaximumCost(platform::IcsDocumentCache::kMaximumCost);
    platform::IcsDocumentCache::clear();
}

namespace {

QByteArray calendarOf(const QByteArray& uid, const QByteArray& summary, const QByteArray& extra = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + extra + "BEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTART:20240305T100000Z\r\nDURATION:PT1H\r\nSUMMARY:" + summary
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

// A vdir folder is one calendar whose items its .ics files are, named by its displayname file or
// else by the folder, never by what its items say; a folder of folders is an account.
TEST(CalendarStore, AFolderOfItemsIsOneCalendar)
{
    struct Layout {
        const char* name;
        QStringList displaynames; // per collection folder ("" for none)
        bool sourceIsTheCollection; // the source is the first collection itself, not its parent
        QStringList expectedTitles;
    };
    const Layout layouts[] = {
        { "a collection with its displayname", { QStringLiteral("Team") }, true, { QStringLiteral("Team") } },
        { "a collection without one", { QString() }, true, { QStringLiteral("c0") } },
        { "an account of two", { QStringLiteral("Team"), QString() }, false,
            { QStringLiteral("Team"), QStringLiteral("c1") } },
    };
    for (const Layout& layout : layouts) {
        QTemporaryDir root;
        QStringList paths;
        for (qsizetype c = 0; c < layout.displaynames.size(); ++c) {
            const QString folder = root.filePath(QStringLiteral("account/c%1").arg(c));
            ASSERT_TRUE(QDir().mkpath(folder));
            if (!layout.displaynames[c].isEmpty())
                writeFile(folder + QStringLiteral("/displayname"), layout.displaynames[c].toUtf8() + "\n");
            // Items exported with a calendar name of their own: the folder still names the calendar.
            for (int e = 0; e < 5; ++e)
                writeFile(folder + QStringLiteral("/e%1.ics").arg(e),
                    calendarOf("e" + QByteArray::number(e), "Item", "X-WR-CALNAME:Export\r\n"));
            paths << folder;
        }
        const CalendarStore store(QStringList {
            layout.sourceIsTheCollection ? paths.first() : root.filePath(QStringLiteral("account")) });
        QStringList titles;
        QStringList identifiers;
        for (const auto& info : store.calendars()) {
            titles << info.title;
            identifiers << info.identifier;
            EXPECT_TRUE(info.isCollection) << layout.name;
        }
        EXPECT_EQ(titles, layout.expectedTitles) << layout.name;
        EXPECT_EQ(store.events(Date(utc(2024, 3, 1)), Date(utc(2024, 4, 1)), identifiers).size(),
            size_t(5 * layout.displaynames.size()))
            << layout.name;
    }

    // A single file given as a source stays one calendar, named by what it says.
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("one.ics")), calendarOf("o", "Item", "X-WR-CALNAME:Export\r\n"));
    const CalendarStore store(QStringList { root.filePath(QStringLiteral("one.ics")) });
    ASSERT_EQ(store.calendars().size(), 1u);
    EXPECT_EQ(store.calendars()[0].title, QStringLiteral("Export"));
    EXPECT_FALSE(store.calendars()[0].isCollection);
}

// A FIFO or a device in place of a collection's displayname or color file neither hangs nor
// floods the store: the folder names the calendar and the palette colours it.
TEST(CalendarStore, MetadataThatIsNoRegularFileIsLeftUnread)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/a.ics"), calendarOf("a", "Item"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/displayname")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/color")));
    const CalendarStore store(QStringList { folder });
    ASSERT_EQ(store.calendars().size(), 1u);
    EXPECT_EQ(store.calendars()[0].title, QStringLiteral("work"));
    EXPECT_EQ(store.calendars()[0].color, CalendarColor::paletteColor(store.calendars()[0].identifier));
}

// Rules that would keep the reader searching for an instance leave their series out, named in the
// log; the file's other events and the other files of the calendar still answer, and however many
// files hold such rules, later queries answer them without walking the rules again.
TEST(CalendarStore, ARuleThatCannotBeWalkedLeavesItsSeriesOut)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/displayname"), "Work\n");
    writeFile(folder + QStringLiteral("/good.ics"), calendarOf("g", "Good"));
    const auto withRule = [](const QByteArray& rule) {
        return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:r\r\nDTSTART:20240301T100000Z\r\nRRULE:" + rule
            + "\r\nSUMMARY:Ruled\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTART:20240302T100000Z\r\n"
              "SUMMARY:Beside\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    writeFile(folder + QStringLiteral("/never.ics"), withRule("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30"));
    writeFile(folder + QStringLiteral("/setpos.ics"), withRule("FREQ=HOURLY;BYDAY=MO;BYSETPOS=1"));
    const CalendarStore store(QStringList { folder });
    ASSERT_EQ(store.calendars().size(), 1u);
    const auto events
        = store.events(Date(utc(2024, 3, 1)), Date(utc(2024, 4, 15)), { store.calendars()[0].identifier });
    QStringList titles;
    for (const auto& e : events)
        titles << e.title.value_or(QString());
    titles.sort();
    EXPECT_EQ(
        titles, (QStringList { QStringLiteral("Beside"), QStringLiteral("Beside"), QStringLiteral("Good") }));
    EXPECT_TRUE(skippedNames(store).isEmpty());

    // Twelve files of a synced folder, each with a rule that never gives an instance beside an
    // event that is fine: the query answers the fine ones (a first query may leave some for the
    // next when the rules took its time), and goes on answering them.
    const QString synced = root.filePath(QStringLiteral("synced"));
    ASSERT_TRUE(QDir().mkpath(synced));
    for (int i = 0; i < 12; ++i)
        writeFile(synced + QStringLiteral("/%1.ics").arg(i), withRule("FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-366"));
    const CalendarStore many(QStringList { synced });
    ASSERT_EQ(many.calendars().size(), 1u);
    const auto answered = [&] {
        int beside = 0;
        for (const auto& e :
            many.events(Date(utc(2024, 3, 1)), Date(utc(2025, 3, 1)), { many.calendars()[0].identifier }))
            beside += e.title == QStringLiteral("Beside") ? 1 : 0;
        return beside;
    };
    EXPECT_EQ(answered(), 12) << "the single events answer at once";
    EXPECT_EQ(answered(), 12);
}

// An answer past its bound of occurrences keeps the earliest of the range, whatever order the
// files come in: here the file read last holds the first days, and it answers whole.
TEST(CalendarStore, TheBoundOfAnAnswerKeepsItsEarliestOccurrences)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("busy"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Three files of 19,000 occurrences each, a minute apart: a.ics from 12 March, b.ics from
    // 7 March, c.ics from 2 March, so that c.ics's come first in time and last in file order.
    const char* starts[] = { "20240312T000000Z", "20240307T000000Z", "20240302T000000Z" };
    for (int i = 0; i < 3; ++i)
        writeFile(folder + QStringLiteral("/%1.ics").arg(QChar(u'a' + i)),
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "\r\nDTSTART:" + starts[i]
                + "\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY;COUNT=19000\r\nSUMMARY:F" + QByteArray::number(i)
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const CalendarStore store(QStringList { folder });
    ASSERT_EQ(store.calendars().size(), 1u);
    const auto events
        = store.events(Date(utc(2024, 3, 1)), Date(utc(2024, 4, 1)), { store.calendars()[0].identifier });
    ASSERT_EQ(events.size(), size_t(CalendarStore::kMaximumOccurrencesPerQuery));
    EXPECT_TRUE(skippedNames(store).isEmpty());
    EXPECT_EQ(events.front().start, Date(utc(2024, 3, 2)));
    EXPECT_EQ(events.front().title, QStringLiteral("F2"));
    // Every occurrence of c.ics and b.ics, then a.ics's first 12,000 minutes.
    EXPECT_EQ(events.back().title, QStringLiteral("F0"));
    EXPECT_EQ(events.back().start, Date(utc(2024, 3, 12) + 11999 * 60.0));
    EXPECT_TRUE(std::is_sorted(
        events.begin(), events.end(), [](const auto& a, const auto& b) { return a.start < b.start; }));
}

// The consent file is read as the settings are: what is not a regular file is not read (and not
// written over), and a damaged one is moved aside; either way a program starting with it finds
// the consent not determined.
TEST(CalendarStoreSettings, AConsentFileThatIsNoPropertyListIsNoConsent)
{
    using platform::CalendarStoreSettings;
    using Authorization = CalendarStoreSettings::Authorization;
    const QString path = CalendarStoreSettings::filePath();
    const QFileInfo info(path);
    ASSERT_TRUE(QDir().mkpath(info.absolutePath()));
    const struct {
        const char* name;
        std::function<void()> make;
        bool keptAside;
    } cases[] = {
        { "a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, false },
        { "a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
            false },
        { "damaged XML", [&] { writeFile(path, "<?xml version=\"1.0\"?><plist><dict><key>eventsAccess"); },
            true },
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        for (const QString& side :
            QDir(info.absolutePath()).entryList({ info.fileName() + QStringLiteral(".*") }))
            QFile::remove(info.absolutePath() + QLatin1Char('/') + side);
        c.make();
        platform::PreferencesSuite::resetCache(); // read as a process starting now reads it
        EXPECT_EQ(CalendarStoreSettings::authorization(), Authorization::NotDetermined) << c.name;
        EXPECT_TRUE(CalendarStoreSettings::sourcePaths().isEmpty()) << c.name;
        const QStringList aside
            = QDir(info.absolutePath()).entryList({ info.fileName() + QStringLiteral(".damaged-*") });
        EXPECT_EQ(aside.size(), c.keptAside ? 1 : 0) << c.name;
    }
    QFile::remove(path);
}

// Calendars without a colour of their own never share one while the palette has a colour no
// calendar shows, and each keeps its colour from one store to the next, whatever the order the
// sources are named in; a colour a calendar brings itself is not handed out again.
TEST(CalendarStore, CalendarsWithoutAColourGetDistinctStableColours)
{
    QTemporaryDir root;
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        const QString path = root.filePath(QStringLiteral("c%1.ics").arg(i));
        writeFile(path, calendarOf(QByteArray::number(i), "Item"));
        files.append(path);
    }
    // The palette's first colour is a calendar's own.
    writeFile(root.filePath(QStringLiteral("own.ics")), calendarOf("own", "Item", "COLOR:#1badf8\r\n"));
    files.append(root.filePath(QStringLiteral("own.ics")));
    const CalendarStore store(files);
    ASSERT_EQ(store.calendars().size(), 7u);
    QHash<QString, QColor> colours;
    QStringList names;
    for (const auto& info : store.calendars()) {
        colours.insert(info.identifier, info.color);
        names.append(info.color.name());
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 7) << "two calendars share a colour";

    QStringList reversed(files.rbegin(), files.rend());
    const CalendarStore again(reversed);
    for (const auto& info : again.calendars())
        EXPECT_EQ(info.color, colours.value(info.identifier)) << info.title.toStdString();
}
