// The quick reader of calendar files must give what libical's full parse gives, event for event:
// the common shapes are read quickly, and anything it is unsure of falls back to libical. Every
// file here is read both ways and all of its occurrences compared, also after seeded damage.
#include "platform/events/IcsDocument.h"
#include "tests/platform/events/EventsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

using eventstest::utc;
using platform::Date;
using platform::IcsDocument;

namespace {

// Makes a whole calendar of the events, which are written with bare \n line ends.
QByteArray readerCalendarOf(const QByteArray& events)
{
    QByteArray text
        = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Zonavia//Tests//EN\n" + events + "END:VCALENDAR\n";
    // Changes real line ends only, those inside folded lines included. The escaped \n of a SUMMARY
    // is a backslash and a letter here and stays as it is.
    text.replace("\n", "\r\n");
    return text;
}

// Puts what a reading gives into one text: counts, name, colour and the occurrences with their
// details. Two readings agree when their texts are equal.
QString describe(const IcsDocument* document)
{
    // Makes a refusal comparable, so two readers that both refuse a file count as agreeing.
    if (!document)
        return QStringLiteral("no document");
    std::vector<platform::EventOccurrence> out;
    // Three fixed years bound the rules that have neither COUNT nor UNTIL. The result goes into
    // the text rather than into an EXPECT, because a failure in both readers is agreement.
    const bool ok = document->appendOccurrences(Date(utc(2023, 1, 1)), Date(utc(2026, 1, 1)), out);
    // Name and colour go into a single arg call, which fills both places in one pass; a %1 inside
    // the name then can't be taken for a place to fill.
    QStringList lines { QStringLiteral("%1 events, ok %2, name '%3', colour '%4'")
                            .arg(document->eventCount())
                            .arg(ok)
                            .arg(document->calendarName(), document->colorText()) };
    // Keeps a missing text, written as -, apart from an empty one, written as two quotes.
    const auto text = [](const std::optional<QString>& value) {
        return value ? QLatin1Char('"') + *value + QLatin1Char('"') : QStringLiteral("-");
    };
    // The 'f' format with no decimals writes all digits of the seconds. The default format keeps
    // six significant digits, so 1704448800 would become 1.70445e+09 and hide differences of
    // minutes.
    for (const auto& o : out)
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(o.start.secondsSince1970, 0, 'f', 0)
                     .arg(o.end.secondsSince1970, 0, 'f', 0)
                     .arg(o.allDay)
                     .arg(text(o.title), text(o.notes), text(o.url), text(o.location));
    // The readers may list occurrences in different orders. Repeated lines are kept, so a doubled
    // occurrence still shows as a difference.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// Compares the default way in with the one that goes straight through libical. The bytes are
// printed on failure because a damaged file exists nowhere else.
void expectSameReading(const QByteArray& bytes, const std::string& what)
{
    const auto quick = IcsDocument::fromBytes(bytes);
    const auto full = IcsDocument::fromBytesThroughLibical(bytes);
    EXPECT_EQ(describe(quick.get()).toStdString(), describe(full.get()).toStdString()) << what << "\n"
                                                                                       << bytes.toStdString();
}

// Shapes the quick reader must read itself, and shapes where libical has its own ways.
const char* const kShapes[] = {
    // read quickly
    "BEGIN:VEVENT\nUID:a\nDTSTART:20240105T100000Z\nDTEND:20240105T110000Z\nSUMMARY:Plain\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:b\nDTSTART;TZID=Europe/Berlin:20240105T100000\nDURATION:PT90M\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6\nEXDATE;TZID=Europe/Berlin:20240110T100000,20240115T100000\n"
    "SUMMARY;LANGUAGE=de:Besprechung\\, kurz\\; mit \\\\ und\\nZeile\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:c\nDTSTART;VALUE=DATE:20240301\nDTEND;VALUE=DATE:20240303\nSUMMARY:Tage\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:d\nDTSTART:20240301T090000\nRDATE:20240305T090000,20240306T090000\n"
    "RDATE;VALUE=DATE:20240310\nEXDATE;VALUE=DATE:20240306\nDESCRIPTION:Folded text that goes on\n"
    "  and on\n\tand ends\nLOCATION:Caf\xC3\xA9 \xE2\x80\x93 Ecke\nURL:https://example.com/a\\,b;c\n"
    "STATUS:confirmed\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:e\nDTSTART;TZID=America/New_York:20240601T120000\nDTEND;TZID=America/New_York:"
    "20240601T130000\nRRULE:FREQ=DAILY;UNTIL=20240610T160000Z\nSTATUS:CANCELLED\nBEGIN:VALARM\n"
    "ACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER:-PT15M\nEND:VALARM\nATTENDEE;CN=\"Doe, J\";"
    "ROLE=REQ-PARTICIPANT:mailto:j@example.com\nX-MICROSOFT-CDO-BUSYSTATUS:BUSY\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:e\nRECURRENCE-ID;TZID=America/New_York:20240603T120000\n"
    "DTSTART;TZID=America/New_York:20240603T150000\nDURATION:PT1H\nSUMMARY:Moved\nEND:VEVENT\n",
    "BEGIN:VEVENT\nuid:f\ndtstart:20240701T080000Z\nsummary:  padded  \nsummary:second\n"
    "SUMMARY:a\\qb\\Nc\\td\\\nEND:VEVENT\n",
    // rules stepped without libical's iterator, beside ones it must still walk
    "BEGIN:VEVENT\nUID:r1\nDTSTART;TZID=Europe/Berlin:20240130T233000\nDURATION:PT2H\n"
    "RRULE:FREQ=DAILY;INTERVAL=3;COUNT=40\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:r2\nDTSTART;VALUE=DATE:20240229\nRRULE:FREQ=WEEKLY;INTERVAL=2;WKST=SU\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:r3\nDTSTART;TZID=America/New_York:20240308T023000\nDTEND;TZID=America/New_York:"
    "20240308T033000\nRRULE:FREQ=DAILY;UNTIL=20240320T063000Z\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:r4\nDTSTART:20231231T120000\nRRULE:FREQ=WEEKLY;UNTIL=20240301\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:r5\nDTSTART:20200101T080000Z\nRRULE:FREQ=DAILY;INTERVAL=2\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:r6\nDTSTART:20240105T080000Z\nRRULE:FREQ=WEEKLY;BYDAY=FR,SA;COUNT=9\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:r7\nDTSTART:20240131T080000Z\nRRULE:FREQ=MONTHLY;COUNT=5\nEND:VEVENT\n",
    // libical's own ways: the quick reader must hand these over or read them alike
    "BEGIN:VEVENT\nUID:g\nDTSTART;TZID=\"Europe/Berlin\":20240105T100000\nSUMMARY:Quoted\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:h\nDTSTART;VALUE=DATE-TIME;TZID=Europe/Berlin:20240105T100000\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:i\nDTSTART;TZID=Europe/Berlin;VALUE=DATE-TIME:20240105T100000\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:j\nDTSTART:20240105T100000Z\nSUMMARY:\nSUMMARY:After empty\nDTEND:\n"
    "DURATION:PT1H\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:k\nDTSTART:20240105T100000Z\nRRULE:FREQ=WEEKLY;COUNT=abc\nRRULE:FREQ=DAILY;COUNT=2\n"
    "RDATE;VALUE=PERIOD:20240110T100000Z/PT2H\nRDATE:20240111T100000Z,,20240112T100000Z\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:l\nDTSTART;VALUE=DATE:20240105T100000\nSUMMARY;VALUE=TEXT:Typed\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:m\nDTSTART:2024-01-05T10:00:00\nSUMMARY :spaced name\nSTATUS:odd\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:n\nDTS\n TART:20240105T100000Z\nSUMMARY:Fold in the name\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:o\nDTSTART:20240105T100000Z\nBEGIN:VALARM\nTRIGGER:-PT5M\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:p\nDTSTART:20240105T100000Z\nSUMMARY;TZID=X:Time: noon\nDESCRIPTION:a\\rb\n"
    "LOCATION:Caf\xE9\nEND:VEVENT\n",
    "BEGIN:VEVENT\nUID:q\nDTSTART;TZID=W. Europe Standard Time:20240105T100000\n"
    "DTEND;TZID=Nowhere/Zone:20240105T110000\nEND:VEVENT\n",
};

TEST(QuickReader, ReadsTheUsualShapesItselfAndLikeLibical)
{
    for (const char* shape : kShapes)
        expectSameReading(readerCalendarOf(shape), shape);
    // The plain shapes above do not go through libical at all.
    for (int i = 0; i < 7; ++i) {
        // Indexes 0 to 6 are the shapes up to the group of stepped rules; the quoted TZID at 7
        // starts the group left to libical's ways. A plain shape added to the list moves this
        // bound.
        const auto document = IcsDocument::fromBytes(readerCalendarOf(kShapes[i]));
        ASSERT_TRUE(document);
        // The comparison above can't notice a needless fallback, as both sides would then give
        // libical's answer. Only this count shows it.
        EXPECT_EQ(document->eventsReadQuickly(), document->eventCount()) << kShapes[i];
    }
}

// Each line edit that a sync tool, an exporter or a damaged disk might make, applied at random.
QByteArray damaged(QByteArray text, std::mt19937& random)
{
    // Splitting at \n leaves the \r at the end of its line, where the edits below can meet or
    // remove it.
    QList<QByteArray> lines = text.split('\n');
    const int edits = 1 + int(random() % 4);
    // One to four edits. More than two lines must remain, which also keeps the modulo below from
    // dividing by zero.
    for (int e = 0; e < edits && lines.size() > 2; ++e) {
        // The last piece is never picked; for text ending in a line break it is the empty one
        // after it.
        const qsizetype at = qsizetype(random() % quint32(lines.size() - 1));
        QByteArray& line = lines[at];
        switch (random() % 12) {
        case 0: // fold anywhere
            // The place is from 1 to size - 1, so the fold falls inside the line. The new break
            // stays within this list element, and later edits still treat both halves as one line.
            if (line.size() > 2)
                line.insert(qsizetype(1 + random() % quint32(line.size() - 1)), "\r\n ");
            break;
        case 1: // names in lower case
            // Lowers everything before the first colon, parameter values too:
            // DTSTART;TZID=Europe/Berlin becomes dtstart;tzid=europe/berlin.
            line = line.left(line.indexOf(':')).toLower() + line.mid(line.indexOf(':'));
            break;
        case 2:
            line.insert(line.endsWith('\r') ? line.size() - 1 : line.size(), "  ");
            break;
        case 3:
            // A line without a colon gets the space at its front, which turns it into a
            // continuation of the line before.
            line.insert(qMax<qsizetype>(0, line.indexOf(':') + 1), " ");
            break;
        case 4:
            // indexOf gives -1 when there is no colon, and qMax turns that into an insert at the
            // front.
            line.insert(qMax<qsizetype>(0, line.indexOf(':')), ";X-A=1");
            break;
        case 5:
            line.insert(qMax<qsizetype>(0, line.indexOf(':')), ";VALUE=DATE");
            break;
        case 6:
            line.insert(qMax<qsizetype>(0, line.indexOf(':')), ";TZID=\"Europe/Berlin\"");
            break;
        case 7:
            line.insert(qsizetype(random() % quint32(line.size() + 1)), "\\");
            break;
        case 8:
            // The reference line is no longer valid after this, so nothing may use it before the
            // next round.
            lines.removeAt(at);
            break;
        case 9:
            lines.insert(at, line);
            break;
        case 10:
            // Makes empty entries in date lists, as a,b becomes a,,b.
            line.replace(",", ",,");
            break;
        default:
            // Leaves the line with a bare \n once the lines are joined, so one file can mix both
            // line ends.
            line.replace('\r', "");
            break;
        }
    }
    return lines.join('\n');
}

TEST(QuickReader, ReadsDamagedFilesLikeLibical)
{
    QList<QByteArray> files;
    for (const char* shape : kShapes)
        files << readerCalendarOf(shape);
    QDirIterator it(zvtest::sourcePath(QStringLiteral("tests/platform/events/fixtures")),
        { QStringLiteral("*.ics") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        files << file.readAll();
    }
    // The fixed seed and the plain modulo repeat the same damage on any platform, as the standard
    // fixes this generator's output. One generator serves all files, so a shape added to the list
    // changes the damage done to those after it.
    std::mt19937 random(20240105);
    for (const QByteArray& file : files) {
        expectSameReading(file, "as written");
        for (int round = 0; round < 60; ++round) {
            // Starts from the undamaged file in each round, so edits don't pile up beyond four.
            const QByteArray bytes = damaged(file, random);
            expectSameReading(bytes, "damaged, round " + std::to_string(round));
            if (HasFailure())
                return; // the first difference says enough
        }
    }
}

} // namespace
