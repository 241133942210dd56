// World clocks in the settings store: adding, removing, the default working hours and the formats
// of days off, holidays and the per-clock option word.
#include "tests/app/core/worldclocks/WorldClocksFixture.h"
#include "app/core/support/WorldClockRecord.h"

#include <gtest/gtest.h>

using Bits = ZVTimeFormatOptions; // the bits of the option words

using zvtest::cityEntry;
using zvtest::NoticeCounter;

namespace {

// Kept as a plain Latin-1 string because NoticeCounter takes the notice name in that form.
constexpr auto kListDidUpdate = "ZVWorldClocksListDidUpdate";

// The order is stored as a list of variants. Turning each id into text lets a test compare the
// whole order, sequence and repeats included, with a QStringList.
QStringList storedOrder()
{
    QStringList ids;
    for (const QVariant& id : ZVUCPreferences::getClocksUnitOrder())
        ids.append(id.toString());
    return ids;
}

} // namespace

using WorldClockStorageTest = WorldClocksFixture;

TEST_F(WorldClockStorageTest, DefaultWorkingHoursFollowTheDayOfAnOffice)
{
    const QVariantMap table = ZVUCPreferences::defaultBusinessHours(std::nullopt);
    // 48 entries are one for each half hour of a day, keyed by the hour as a decimal: 8.5 is 08:30
    // and the last key is 23.5.
    ASSERT_EQ(table.size(), 48);
    // The cases sit on both sides of each change of status: 8.5 is 2 and 9.0 is 0, 16.5 is 0 and
    // 17.0 is 1, 19.5 is 1 and 20.0 is 2.
    const struct {
        const char* key;
        qint64 status;
    } cases[] = { { "0.0", 2 }, { "8.5", 2 }, { "9.0", 0 }, { "12.5", 0 }, { "16.5", 0 }, { "17.0", 1 },
        { "19.5", 1 }, { "20.0", 2 }, { "23.5", 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(table.value(c.key).toLongLong(), c.status) << c.key;

    // A key of 24.0 or more is not a time of day and keeps its value.
    const QVariantMap custom = ZVUCPreferences::buildDefaultWorkingHours({ { "24.0", 0 }, { "9.5", 2 } });
    EXPECT_EQ(custom.value("24.0").toLongLong(), 0);
    // The slot went in as 2 and comes out as 0, so for a real time of day the status is worked out
    // from the key and the one passed in is overwritten.
    EXPECT_EQ(custom.value("9.5").toLongLong(), 0);
}

TEST_F(WorldClockStorageTest, AddingACitySetsTheKeysOfANewClock)
{
    storeWith();
    // The counter has to exist before the city is added, since it hears only what is posted during
    // its lifetime.
    NoticeCounter updates(kListDidUpdate);
    ZVUCPreferences::unitClockAddNewCityWithDico({ { "paris", cityEntry("Paris", "Europe/Paris") } });

    const QVariantMap record = storedRecord("paris");
    EXPECT_EQ(record.value("City").toString(), "Paris");
    // cityEntry itself supplies "7,1", so this checks that the value survives the adding, not that
    // a default is filled in.
    EXPECT_EQ(record.value("Weekly_Days_Off").toString(), "7,1");
    EXPECT_FALSE(record.value("ShowDaysOff").toBool());
    EXPECT_FALSE(record.value("ShowInMenuBar").toBool());
    EXPECT_EQ(record.value("CityAlias").toString(), "");
    EXPECT_TRUE(record.value("CustomHolidays").toMap().isEmpty());
    EXPECT_EQ(record.value("TimeFormatOverwrite").toString(), "");
    // The key must be absent. A clock without its own option word follows the global word.
    EXPECT_FALSE(record.contains("customTimeFormat"));
    EXPECT_EQ(record.value("WorkingHours").toMap(), ZVUCPreferences::defaultBusinessHours(std::nullopt));
    EXPECT_EQ(storedOrder(), QStringList { "paris" });
    EXPECT_EQ(updates.count, 1);
}

TEST_F(WorldClockStorageTest, ACityThatBringsItsOwnWorkingHoursKeepsThem)
{
    storeWith();
    // Only two slots, with 9.0 set to 1 where the default table has 0. Filling up the missing
    // slots or recomputing the given ones would both break the equality below.
    const QVariantMap own { { "9.0", 1 }, { "9.5", 0 } };
    ZVUCPreferences::unitClockAddNewCityWithDico(
        { { "dubai", cityEntry("Dubai", "Asia/Dubai", { { "WorkingHours", own } }) } });
    EXPECT_EQ(storedRecord("dubai").value("WorkingHours").toMap(), own);
}

TEST_F(WorldClockStorageTest, AddingTheSameCityTwiceKeepsOneClockAndPostsOnce)
{
    storeWith();
    NoticeCounter updates(kListDidUpdate);
    ZVUCPreferences::unitClockAddNewCityWithDico({ { "tokyo", cityEntry("Tokyo", "Asia/Tokyo") } });
    ZVUCPreferences::unitClockAddNewCityWithDico({ { "tokyo", cityEntry("Tokyo", "Asia/Tokyo") } });
    // The second call finds the id already stored, so the record, the order and the count of
    // notices all stay as the first call left them.
    EXPECT_EQ(storedClocks().size(), 1);
    EXPECT_EQ(storedOrder(), QStringList { "tokyo" });
    EXPECT_EQ(updates.count, 1);
}

TEST_F(WorldClockStorageTest, AddingWithoutAStoredOrderOrdersEveryStoredClock)
{
    // The clocks are written without an ordering key, so adding "c" has to build the order from
    // "a" and "b" as well. An order holding just the new id would leave the two older clocks out.
    storeWith({ { "worldClocks",
        QVariantMap { { "a", cityEntry("A", "UTC") }, { "b", cityEntry("B", "UTC") } } } });
    ZVUCPreferences::unitClockAddNewCityWithDico({ { "c", cityEntry("C", "UTC") } });
    QStringList order = storedOrder();
    // Sorting leaves the sequence open: the test demands that each id is there once, not where it
    // stands.
    order.sort();
    EXPECT_EQ(order, (QStringList { "a", "b", "c" }));
}

TEST_F(WorldClockStorageTest, RemovingAClockDropsEveryOccurrenceOfItsId)
{
    // "a" stands in the order twice on purpose. Removing just the first match would leave an id in
    // the order that has no record.
    storeWith(
        { { "worldClocks", QVariantMap { { "a", cityEntry("A", "UTC") }, { "b", cityEntry("B", "UTC") } } },
            { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "a", "b", "a" } } });
    NoticeCounter updates(kListDidUpdate);

    // An id without a record must change nothing and post nothing, so that listeners do not reload
    // for no reason.
    ZVUCPreferences::removeCityWithIdentifier("unknown");
    EXPECT_EQ(updates.count, 0);
    EXPECT_EQ(storedClocks().size(), 2);

    ZVUCPreferences::removeCityWithIdentifier("a");
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(storedClocks().keys(), QStringList { "b" });
    EXPECT_EQ(storedOrder(), QStringList { "b" });
}

TEST(WorldClockRecordTest, WeeklyDaysOffKeepEveryPartThatIsANumber)
{
    // The days keep the sequence of the text. A part counts by its leading number, so "6abc" gives
    // 6 and " 2" gives 2, while "x" and "0" add no day. Empty and null text both give an empty
    // list.
    const struct {
        QString text;
        QList<qint64> days;
    } cases[] = {
        { "7,1", { 7, 1 } },
        { "1,7", { 1, 7 } },
        { "", {} },
        { "0", {} },
        { QString(), {} },
        { "7,x,1", { 7, 1 } },
        { " 2, 3", { 2, 3 } },
        { "6abc", { 6 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZVWorldClocksModel::daysOffFromString(c.text), c.days) << c.text.toStdString();
}

TEST(WorldClockRecordTest, HolidayKeysAreWholeSecondsInSignedDecimal)
{
    // Midnight UTC on 3 March 2025 is 20150 days after the start of 1970, and 20150 * 86400 =
    // 1740960000.
    EXPECT_EQ(WorldClockRecord::holidayKeyForDayStart(zvtest::utc(2025, 3, 3)), "1740960000");
    EXPECT_EQ(WorldClockRecord::holidayKeyForDayStart(platform::Date(0)), "0");
    // A day before 1970 keeps a valid key instead of wrapping to a huge unsigned number.
    EXPECT_EQ(WorldClockRecord::holidayKeyForDayStart(zvtest::utc(1969, 12, 31)), "-86400");
    // The seconds are a double here, 365 days of 86400 before 1970. The key must still be plain
    // digits, without a decimal point or an exponent.
    EXPECT_EQ(WorldClockRecord::holidayKeyForDayStart(platform::Date(-3600.0 * 24 * 365)), "-31536000");
}

TEST(WorldClockRecordTest, OwnOptionWordReplacesTheGlobalOneOnlyWithItsOverrideBit)
{
    constexpr quint32 global = 0x2 | 0x20; // digital clock with AM/PM
    // In the text case 32784 is 0x8000 + 0x10, so a word stored as text still replaces the global
    // one. The Mars cases never replace it: they add one solar-time bit to it, and mean solar time
    // wins when both bits are stored.
    const struct {
        const char* name;
        QVariantMap record;
        quint32 expected;
    } cases[] = {
        { "override with 24-hour", { { "customTimeFormat", Bits::ClockOverrideActive | 0x10 } },
            Bits::ClockOverrideActive | 0x10 },
        { "24-hour alone follows the global word", { { "customTimeFormat", 0x10 } }, global },
        { "no word", {}, global },
        { "word stored as text", { { "customTimeFormat", "32784" } }, 0x8010 },
        { "Mars mean solar time",
            { { "isOnMars", true },
                { "customTimeFormat",
                    Bits::MarsOverrideActive | Bits::MarsLocalMeanSolarTime
                        | Bits::MarsLocalTrueSolarTime } },
            global | Bits::MarsLocalMeanSolarTime },
        { "Mars true solar time",
            { { "isOnMars", 1 },
                { "customTimeFormat", Bits::MarsOverrideActive | Bits::MarsLocalTrueSolarTime } },
            global | Bits::MarsLocalTrueSolarTime },
        { "Mars bits without the Mars choice",
            { { "isOnMars", 1 }, { "customTimeFormat", Bits::MarsLocalMeanSolarTime } }, global },
        { "Mars bits on Earth",
            { { "customTimeFormat", Bits::MarsOverrideActive | Bits::MarsLocalMeanSolarTime } }, global },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldClockRecord::clockOptionForRecord(c.record, global), c.expected) << c.name;
}
