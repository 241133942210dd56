// Zones built from the system's compiled tzdata: agreement with Qt's own reader of the same files,
// a private zone folder whose files change while formatters run, and names that must not be read.
#include "platform/core/SystemEvents.h"
#include "platform/time/Calendar.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/TimeZone.h"
#include "platform/time/TzifZone.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <unicode/basictz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/vtzone.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using platform::Date;
using platform::SystemEvents;
using platform::TimeZone;

namespace {

QString clockText(const TimeZone& zone, qint64 seconds)
{
    platform::DateFormatter formatter;
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    formatter.setDateFormat(QStringLiteral("HH:mm"));
    formatter.setTimeZone(zone);
    return formatter.stringFromDate(Date(double(seconds)));
}

// A small TZif (version 2) writer: an empty 32-bit block, then the 64-bit data and the footer.
struct TzifType {
    int32_t offset;
    bool isDst;
    std::string name;
};

void appendBig(QByteArray& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

QByteArray tzifFile(const std::vector<std::pair<int64_t, uint8_t>>& transitions,
    const std::vector<TzifType>& types, const std::string& footer)
{
    std::string chars;
    std::vector<uint8_t> nameIndexes;
    for (const TzifType& type : types) {
        nameIndexes.push_back(uint8_t(chars.size()));
        chars += type.name + '\0';
    }
    const auto header = [&](QByteArray& out, uint32_t times, uint32_t typeCount, uint32_t charCount) {
        out.append("TZif2");
        out.append(QByteArray(15, '\0'));
        for (uint32_t count : { 0u, 0u, 0u, times, typeCount, charCount })
            appendBig(out, count, 4);
    };
    QByteArray out;
    header(out, 0, 1, 1); // version 1 readers get UTC
    appendBig(out, 0, 4);
    out.append(char(0));
    out.append(char(0));
    out.append('\0');
    header(out, uint32_t(transitions.size()), uint32_t(types.size()), uint32_t(chars.size()));
    for (const auto& transition : transitions)
        appendBig(out, uint64_t(transition.first), 8);
    for (const auto& transition : transitions)
        out.append(char(transition.second));
    for (size_t i = 0; i < types.size(); ++i) {
        appendBig(out, uint32_t(types[i].offset), 4);
        out.append(char(types[i].isDst ? 1 : 0));
        out.append(char(nameIndexes[i]));
    }
    out.append(chars.data(), qsizetype(chars.size()));
    out.append('\n');
    out.append(footer.c_str());
    out.append('\n');
    return out;
}

// Written the way package managers do it: a new file renamed over the old one.
bool writeReplacing(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    const QString fresh = path + QStringLiteral(".new");
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

constexpr qint64 k2000 = 946684800; // 2000-01-01 00:00 UTC
constexpr qint64 k2025 = 1735689600; // 2025-01-01 00:00 UTC
constexpr qint64 kJune1990Noon = 644241600; // 1990-06-01 12:00 UTC
constexpr qint64 kJanuary2030Noon = 1894622400; // 2030-01-15 12:00 UTC
constexpr qint64 kJuly2030Noon = 1910347200; // 2030-07-15 12:00 UTC

// One hour east until 2000, then 5:45 east with daylight saving of 1:30 from the second Sunday of
// March to the first Sunday of October (by the footer only).
QByteArray madeUpRule()
{
    return tzifFile({ { k2000, 1 } }, { { 3600, false, "OLD" }, { 20700, false, "TST" } },
        "<+0545>-5:45<+0715>-7:15,M3.2.0/2,M10.1.0/3");
}

// The same until 2025, then 3 hours east all year.
QByteArray changedRule()
{
    return tzifFile({ { k2000, 1 }, { k2025, 2 } },
        { { 3600, false, "OLD" }, { 20700, false, "TST" }, { 10800, false, "NEW" } }, "<+03>-3");
}

// A private zone folder for one test; the real one and the watcher's folder come back after.
struct PrivateZoneFolder : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        zoneinfo = dir.filePath(QStringLiteral("zoneinfo"));
        QDir().mkpath(zoneinfo);
        qputenv("TZDIR", QFile::encodeName(zoneinfo));
        TimeZone::reloadSystemRules();
    }
    void TearDown() override
    {
        if (savedTzdir.isNull())
            qunsetenv("TZDIR");
        else
            qputenv("TZDIR", savedTzdir);
        TimeZone::reloadSystemRules();
        SystemEvents::sharedInstance().setZoneRulesFolderForTesting(QStringLiteral("/usr/share/zoneinfo"));
    }
    QString zonePath(const QString& name) const { return zoneinfo + u'/' + name; }

    QByteArray savedTzdir = qgetenv("TZDIR");
    QTemporaryDir dir;
    QString zoneinfo;
};

} // namespace

// Qt reads the same TZif files with code of its own. Zones chosen for rule changes ICU's copy
// of the rules misses (Mexico 2022, Egypt 2023, Greenland 2023, Paraguay 2024, Kazakhstan 2024,
// the zones new since then) and for awkward offsets (Kathmandu, Chatham, Lord Howe's half hour).
TEST(SystemZoneRules, OffsetsAndClockTextsAgreeWithQtAcrossYearsAndEveryTransition)
{
    const char* zones[] = { "America/Mexico_City", "America/Merida", "America/Mazatlan", "America/Chihuahua",
        "America/Bahia_Banderas", "America/Monterrey", "America/Ojinaga", "America/Cancun", "America/Tijuana",
        "Africa/Cairo", "America/Nuuk", "America/Asuncion", "Asia/Almaty", "America/Ciudad_Juarez",
        "America/Coyhaique", "Europe/Paris", "America/New_York", "Australia/Sydney", "Asia/Kathmandu",
        "Pacific/Chatham", "Australia/Lord_Howe" };
    const QDateTime from = QDateTime::fromSecsSinceEpoch(1577836800, QTimeZone::utc()); // 2020-01-01
    const QDateTime to = QDateTime::fromSecsSinceEpoch(2082758400, QTimeZone::utc()); // 2036-01-01
    platform::DateFormatter formatter;
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    formatter.setDateFormat(QStringLiteral("HH:mm"));
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        const QTimeZone qtZone(name);
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(name))
            || !qtZone.isValid()) {
            ADD_FAILURE() << "the system's tzdata lacks the zone";
            continue;
        }
        const auto zone = TimeZone::named(QLatin1String(name));
        if (!zone) {
            ADD_FAILURE() << "no zone";
            continue;
        }
        EXPECT_EQ(zone->identifier(), QLatin1String(name));
        formatter.setTimeZone(*zone);
        // The clocks' own texts are built from a calendar's hour and minute.
        platform::Calendar calendar = platform::Calendar::gregorian();
        calendar.setTimeZone(*zone);

        std::vector<qint64> instants;
        for (qint64 t = from.toSecsSinceEpoch(); t < to.toSecsSinceEpoch(); t += 7 * 86400)
            instants.push_back(t);
        const auto transitions = qtZone.transitions(from, to);
        for (const auto& transition : transitions) {
            const qint64 at = transition.atUtc.toSecsSinceEpoch();
            instants.insert(instants.end(), { at - 1, at, at + 1 });
        }
        int wrong = 0;
        for (qint64 t : instants) {
            const QDateTime there = QDateTime::fromSecsSinceEpoch(t, qtZone);
            const int offset = zone->secondsFromGMT(Date(double(t)));
            const QString text = formatter.stringFromDate(Date(double(t)));
            const auto fields = calendar.components(
                platform::CalendarUnitHour | platform::CalendarUnitMinute, Date(double(t)));
            const QString fromFields = QStringLiteral("%1:%2")
                                           .arg(fields.hour.value_or(-1), 2, 10, QLatin1Char('0'))
                                           .arg(fields.minute.value_or(-1), 2, 10, QLatin1Char('0'));
            const QString expected = there.toString(QStringLiteral("HH:mm"));
            if (offset != there.offsetFromUtc() || text != expected || fromFields != expected) {
                if (++wrong <= 3)
                    ADD_FAILURE() << "at " << t << ": " << offset << " " << text.toStdString() << ", Qt "
                                  << there.offsetFromUtc() << " "
                                  << there.toString(QStringLiteral("HH:mm")).toStdString();
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << instants.size() << " instants";
        // The transitions the zone reports are Qt's.
        std::vector<qint64> ours;
        for (auto next = zone->nextTransition(Date(double(from.toSecsSinceEpoch())));
             next && next->secondsSince1970 < double(to.toSecsSinceEpoch());
             next = zone->nextTransition(*next))
            if (zone->secondsFromGMT(*next - 1.0) != zone->secondsFromGMT(*next)) // not only DST to standard
                ours.push_back(qint64(next->secondsSince1970));
        std::vector<qint64> qts;
        for (const auto& transition : transitions) {
            if (transition.offsetFromUtc != qtZone.offsetFromUtc(transition.atUtc.addSecs(-1)))
                qts.push_back(transition.atUtc.toSecsSinceEpoch());
        }
        EXPECT_EQ(ours, qts);
    }
}

// Every zone of the system, monthly over the years ICU and Qt both read from the files' tables and
// footers: catches whatever kind of file or footer the table above happens not to have.
TEST(SystemZoneRules, EverySystemZoneAgreesWithQtMonthly)
{
    const QStringList known = TimeZone::knownIdentifiers();
    int checked = 0;
    for (const QString& name : known) {
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + name))
            continue;
        const QTimeZone qtZone(name.toUtf8());
        const auto zone = TimeZone::named(name);
        if (!qtZone.isValid() || !zone)
            continue;
        ++checked;
        int wrong = 0;
        for (qint64 t = 0; t < 2209032000; t += 30 * 86400 + 7 * 3600) { // 1970 to 2040
            const int offset = zone->secondsFromGMT(Date(double(t)));
            const int expected = qtZone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()));
            if (offset != expected && ++wrong <= 2)
                ADD_FAILURE() << name.toStdString() << " at " << t << ": " << offset << ", Qt " << expected;
        }
    }
    EXPECT_GT(checked, 300);
}

// ICU's formatters, calendars and rule writers treat the zone as one of their own.
TEST(SystemZoneRules, IcuUsesTheZoneLikeItsOwn)
{
    const auto newYork = TimeZone::named(QStringLiteral("America/New_York"));
    ASSERT_TRUE(newYork);
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(u"zzzz HH:mm"), icu::Locale("en_US"), status);
    format.setTimeZone(newYork->icuZone());
    icu::UnicodeString text;
    format.format(1721044800000.0, text); // 2024-07-15 12:00 UTC
    std::string utf8;
    EXPECT_EQ(text.toUTF8String(utf8), "Eastern Daylight Time 08:00");

    // A day added across the spring change keeps the wall time.
    platform::Calendar calendar = platform::Calendar::gregorian();
    calendar.setTimeZone(*newYork);
    const auto next
        = calendar.dateByAdding(platform::CalendarUnitDay, 1, Date(1710000000.0)); // 9 Mar 2024 11:00 EST
    ASSERT_TRUE(next);
    EXPECT_EQ(next->secondsSince1970, 1710000000.0 + 23 * 3600);

    // Its rules can be written as iCalendar, which needs the transition rules and the footer.
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&newYork->icuZone());
    ASSERT_TRUE(basic);
    std::unique_ptr<icu::VTimeZone> vzone(icu::VTimeZone::createVTimeZoneFromBasicTimeZone(*basic, status));
    ASSERT_TRUE(U_SUCCESS(status) && vzone);
    icu::UnicodeString ics;
    vzone->write(1721044800000.0, ics, status);
    utf8.clear();
    ics.toUTF8String(utf8);
    EXPECT_TRUE(U_SUCCESS(status));
    EXPECT_NE(utf8.find("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU"), std::string::npos) << utf8;
}

TEST(SystemZoneRules, NamesThatAreNoZoneGiveNoneAndAreNeverReadOutsideTheFolder)
{
    for (const char* text : { "../etc/passwd", "/etc/passwd", "Europe/../../../etc/passwd", "Europe//Paris",
             "./Europe/Paris", "Europe/Paris/", "Not a zone", "Europe/Nowhere", "zone.tab", "tzdata.zi",
             "Europe/Paris\n", "Mars/Olympus" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TimeZone::named(QString::fromLatin1(text)).has_value());
    }
}

// A damaged file is no zone: every cut short copy is refused, and bytes changed anywhere give
// either no zone or a zone that answers, never a crash.
TEST(SystemZoneRules, DamagedFilesAreRefusedWithoutHarm)
{
    using platform::tzif::ZoneRules;
    const QByteArray good = madeUpRule();
    ASSERT_TRUE(ZoneRules::fromTzif(good));
    for (qsizetype size = 0; size < good.size(); ++size)
        EXPECT_FALSE(ZoneRules::fromTzif(good.left(size))) << size;
    QByteArray badIndex = good;
    badIndex[badIndex.indexOf("TZif2", 5) + 44 + 8] = 7; // the first transition's type
    EXPECT_FALSE(ZoneRules::fromTzif(badIndex));
    EXPECT_FALSE(ZoneRules::fromTzif(tzifFile({}, { { 3600, false, "X" } }, "not a rule")));

    std::mt19937 random(14);
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = good;
        for (int n = 0; n < 3; ++n)
            damaged[qsizetype(random() % damaged.size())] = char(random());
        if (const auto rules = ZoneRules::fromTzif(damaged)) {
            rules->periodAt(kJuly2030Noon);
            rules->nextChange(kJune1990Noon, false);
            rules->readingsForLocal(kJanuary2030Noon);
        }
    }
}

TEST_F(PrivateZoneFolder, FilesOutsideTheFolderAreNotZonesEvenThroughLinks)
{
    const QString outside = dir.filePath(QStringLiteral("outside/Evil"));
    ASSERT_TRUE(writeReplacing(outside, madeUpRule()));
    ASSERT_TRUE(QFile::link(outside, zonePath(QStringLiteral("Evil"))));
    ASSERT_TRUE(writeReplacing(zonePath(QStringLiteral("Zonavia/Testland")), madeUpRule()));
    TimeZone::reloadSystemRules();
    EXPECT_FALSE(TimeZone::named(QStringLiteral("../outside/Evil")).has_value());
    EXPECT_FALSE(TimeZone::named(QStringLiteral("Evil")).has_value());
    EXPECT_FALSE(TimeZone::named(dir.filePath(QStringLiteral("outside/Evil"))).has_value());
    EXPECT_TRUE(TimeZone::named(QStringLiteral("Zonavia/Testland")).has_value());
}

TEST_F(PrivateZoneFolder, MadeUpRuleIsFollowedAndAChangedFileIsFollowedAfterTheNotice)
{
    const QString path = zonePath(QStringLiteral("Zonavia/Testland"));
    ASSERT_TRUE(writeReplacing(path, madeUpRule()));
    const auto zone = TimeZone::named(QStringLiteral("Zonavia/Testland"));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->identifier(), QStringLiteral("Zonavia/Testland"));

    platform::DateFormatter formatter;
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    formatter.setDateFormat(QStringLiteral("HH:mm"));
    formatter.setTimeZone(*zone);
    platform::Calendar calendar = platform::Calendar::gregorian();
    calendar.setTimeZone(*zone);
    EXPECT_EQ(formatter.stringFromDate(Date(kJune1990Noon)), QStringLiteral("13:00"));
    EXPECT_EQ(formatter.stringFromDate(Date(kJanuary2030Noon)), QStringLiteral("17:45"));
    EXPECT_EQ(formatter.stringFromDate(Date(kJuly2030Noon)), QStringLiteral("19:15")); // footer's summer
    EXPECT_EQ(calendar.component(platform::CalendarUnitMinute, Date(kJuly2030Noon)), 15);
    // Second Sunday of March 2030 is the 10th: 02:00 local standard time is 20:15 UTC the day before.
    EXPECT_EQ(zone->nextTransition(Date(kJanuary2030Noon)), Date(1899317700.0));
    EXPECT_TRUE(zone->isDaylightSavingTime(Date(kJuly2030Noon)));

    auto& events = SystemEvents::sharedInstance();
    events.setZoneRulesFolderForTesting(zoneinfo);
    QSignalSpy notices(&events, &SystemEvents::timeZoneDidChange);
    ASSERT_TRUE(writeReplacing(path, changedRule()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return notices.count() >= 1; }));

    // The formatter, calendar and zone made before the change follow the new rule; so do new lookups.
    EXPECT_EQ(formatter.stringFromDate(Date(kJanuary2030Noon)), QStringLiteral("15:00"));
    EXPECT_EQ(formatter.stringFromDate(Date(kJuly2030Noon)), QStringLiteral("15:00"));
    EXPECT_EQ(formatter.stringFromDate(Date(kJune1990Noon)), QStringLiteral("13:00"));
    EXPECT_EQ(calendar.component(platform::CalendarUnitMinute, Date(kJuly2030Noon)), 0);
    EXPECT_FALSE(zone->isDaylightSavingTime(Date(kJuly2030Noon)));
    EXPECT_EQ(clockText(*TimeZone::named(QStringLiteral("Zonavia/Testland")), kJuly2030Noon),
        QStringLiteral("15:00"));
}

TEST_F(PrivateZoneFolder, SystemZoneComesFromTheZoneNamedByTZ)
{
    ASSERT_TRUE(writeReplacing(zonePath(QStringLiteral("Zonavia/Testland")), madeUpRule()));
    const QByteArray savedTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    auto& events = SystemEvents::sharedInstance();
    struct Case {
        const char* tz;
        const char* identifier;
        int offset; // in July 2030
    } cases[] = {
        { "Zonavia/Testland", "Zonavia/Testland", 26100 },
        { ":Zonavia/Testland", "Zonavia/Testland", 26100 },
        { "<+0330>-3:30", "<+0330>-3:30", 12600 }, // a POSIX rule, no file
        { "EST5EDT,M3.2.0,M11.1.0", "EST5EDT,M3.2.0,M11.1.0", -4 * 3600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        qputenv("TZ", c.tz);
        events.simulate(SystemEvents::Event::TimeZoneChange);
        EXPECT_EQ(TimeZone::system().identifier(), QLatin1String(c.identifier));
        EXPECT_EQ(TimeZone::system().secondsFromGMT(Date(kJuly2030Noon)), c.offset);
        // Formatters made with ICU's default zone use it too.
        EXPECT_EQ(
            platform::Calendar::gregorian().component(platform::CalendarUnitMinute, Date(kJuly2030Noon)),
            (c.offset / 60 % 60 + 60) % 60);
    }
    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
    events.simulate(SystemEvents::Event::TimeZoneChange);
}

TEST_F(PrivateZoneFolder, KnownZonesJoinTheSystemListWithIcus)
{
    QFile zi(zonePath(QStringLiteral("tzdata.zi")));
    ASSERT_TRUE(zi.open(QIODevice::WriteOnly));
    zi.write(
        "# version test\nZ Zonavia/Testland 1 - OLD 2000 5:45 - TST\nL Zonavia/Testland Zonavia/Alias\n");
    zi.close();
    TimeZone::reloadSystemRules();
    const QStringList known = TimeZone::knownIdentifiers();
    EXPECT_TRUE(known.contains(QStringLiteral("Zonavia/Testland")));
    EXPECT_TRUE(known.contains(QStringLiteral("Zonavia/Alias")));
    EXPECT_TRUE(known.contains(QStringLiteral("Europe/Paris"))); // from ICU
    EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
}

TEST(SystemZoneRules, KnownZonesIncludeZonesNewerThanIcu)
{
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/America/Coyhaique")))
        GTEST_SKIP() << "the system's tzdata is older than the zone";
    const QStringList known = TimeZone::knownIdentifiers();
    EXPECT_TRUE(known.contains(QStringLiteral("America/Ciudad_Juarez")));
    EXPECT_TRUE(known.contains(QStringLiteral("America/Coyhaique")));
    EXPECT_FALSE(known.contains(QStringLiteral("zone.tab")));
}
