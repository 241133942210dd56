// The in-memory world clocks: loading, the reference clock, the fallback record, selection, and
// loading a restored backup whose clocks carry damaged fields.
#include "app/core/support/ZVNotices.h"
#include "app/core/support/ZVTimeFormatOptions.h"
#include "platform/core/NotificationCenter.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelTimeFormat.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include <gtest/gtest.h>

using Bits = ZVTimeFormatOptions; // the bits of the option words

using zvtest::cityEntry;
using zvtest::NoticeCounter;
using zvtest::utc;

using WorldClocksModelTest = WorldClocksFixture;

TEST_F(WorldClocksModelTest, NoStoredClocksGiveAnEmptyModelOnTheSystemZone)
{
    storeWith();
    // Created before the model is first used, so that the notice posted during start-up is
    // counted.
    NoticeCounter reloaded("ZVWorldClocksToBeReloaded");
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    model.initController();

    EXPECT_TRUE(model.worldClocks().isEmpty());
    EXPECT_TRUE(model.worldClocksOrder().isEmpty());
    EXPECT_EQ(reloaded.count, 1);
    EXPECT_EQ(
        QXDateCalendarTimeZone::sharedInstance().currentReferenceTimeZone(), platform::TimeZone::system());
    // No value at all, as distinct from an empty list, which would mean a marked clock without
    // days off.
    EXPECT_FALSE(model.activeWorldClockDaysOff());
    EXPECT_FALSE(model.timeZoneObjectForBundleIdentifier("unknown"));
}

TEST_F(WorldClocksModelTest, AnEmptyStoredOrderBecomesEveryClockAndIsStored)
{
    ZVWorldClocksModel& model = modelWith({ { "b", cityEntry("B", "UTC") }, { "a", cityEntry("A", "UTC") } });
    // The clocks were given as "b", "a", but the map keeps its keys sorted, and the order made
    // from it follows the keys.
    EXPECT_EQ(model.worldClocksOrder(), (QStringList { "a", "b" }));
    // Read from the store and not from the model: the order that was made up has to be saved too.
    EXPECT_EQ(ZVUCPreferences::getClocksUnitOrder(), (QVariantList { "a", "b" }));
}

TEST_F(WorldClocksModelTest, TheMenuBarClockBecomesTheReferenceClock)
{
    // The marked clock stands second in the order, so the result depends on the mark and not on
    // the position.
    ZVWorldClocksModel& model
        = modelWith({ { "tokyo", cityEntry("Tokyo", "Asia/Tokyo", { { "ShowInMenuBar", true } }) },
                        { "paris", cityEntry("Paris", "Europe/Paris") } },
            { "paris", "tokyo" });
    EXPECT_EQ(QXDateCalendarTimeZone::sharedInstance().currentReferenceTimeZone().identifier(), "Asia/Tokyo");
    EXPECT_EQ(QXDateTimeFormatter::sharedInstance().currentReferenceTimeZoneCity(), "Tokyo");

    // Clearing the mark returns the reference to the system zone at the next per-clock save; the
    // views told to redraw by the zone's change already find the city gone (the menu bar's text
    // would keep the old name under the new time).
    QStringList citiesWhenTold;
    QObject observer;
    // The city is read inside the callback because the order of the two changes is what matters. A
    // check after the save would pass even if the views had been told too early.
    platform::NotificationCenter::defaultCenter().addObserver(&observer,
        QString::fromLatin1(ZVNotices::forceUpdateWorldClockComplication), [&](const platform::Notification&) {
            citiesWhenTold << QXDateTimeFormatter::sharedInstance().currentReferenceTimeZoneCity();
        });
    // An edit goes to the record of the clock named here, so this call has to come before the
    // value is set.
    model.setBundleIdentifier("tokyo");
    model.setModelDataValueForKey(false, "ShowInMenuBar");
    model.updateWorldClocksModelFromPreferences();
    // The callback refers to variables of this test, so it is taken off before the list is
    // examined and before the teardown touches the zone again.
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    // Without a single notice the loop below would pass without checking anything.
    ASSERT_FALSE(citiesWhenTold.isEmpty());
    for (const QString& city : citiesWhenTold)
        EXPECT_TRUE(city.isEmpty()) << city.toStdString();
    EXPECT_EQ(
        QXDateCalendarTimeZone::sharedInstance().currentReferenceTimeZone(), platform::TimeZone::system());
    EXPECT_TRUE(QXDateTimeFormatter::sharedInstance().currentReferenceTimeZoneCity().isEmpty());
    EXPECT_FALSE(storedRecord("tokyo").value("ShowInMenuBar").toBool());
}

TEST_F(WorldClocksModelTest, ModelReloadsWhenTheListChanges)
{
    ZVWorldClocksModel& model = modelWith({});
    ZVUCPreferences::unitClockAddNewCityWithDico({ { "oslo", cityEntry("Oslo", "Europe/Oslo") } });
    // Nothing here asks for a reload. Adding the city posts the list notice, and the started model
    // answers it before the call returns.
    EXPECT_EQ(model.worldClocksOrder(), QStringList { "oslo" });
    EXPECT_EQ(model.cityNameFor("oslo"), "Oslo");
    EXPECT_EQ(model.daysOffperWorldClockForBundleIdentifier("oslo"), (QList<qint64> { 7, 1 }));
    ASSERT_TRUE(model.timeZoneObjectForBundleIdentifier("oslo"));
    EXPECT_EQ(
        model.timeZoneObjectForBundleIdentifier("oslo")->unitClockTimeZone().identifier(), "Europe/Oslo");

    ZVUCPreferences::removeCityWithIdentifier("oslo");
    EXPECT_TRUE(model.worldClocks().isEmpty());
    // An id without a clock gives a null string, not merely an empty one.
    EXPECT_TRUE(model.cityNameFor("oslo").isNull());
}

TEST_F(WorldClocksModelTest, TheFallbackRecordIsParisAndIsNeverStored)
{
    ZVWorldClocksModel& model = modelWith({});
    // No clock has been chosen for editing, so the model hands out its fallback record.
    const QVariantMap record = model.modelData();
    const QVariantMap expected {
        { "City", "Paris" },
        { "CityAlias", "" },
        { "CountryCode", "FR" },
        { "CustomHolidays", QVariantMap() },
        { "ShowDaysOff", false },
        { "ShowInMenuBar", false },
        { "TimeFormatOverwrite", "" },
        { "TimeZone", "Europe/Paris" },
        { "Weekly_Days_Off", "7,1" },
        { "WorkingHours", QVariantMap() },
        { "isTimeZoneDynamic", false },
        { "lat", "48.85341" },
        { "long", "2.3488" },
        { "ref", 2988507 },
    };
    // Both maps keep their keys sorted, so the lists match only if no key is missing and none is
    // extra.
    ASSERT_EQ(record.keys(), expected.keys());
    // Values are compared as text, so false and 2988507 match by what they read as. A map reads as
    // an empty string, so for the two map fields it is the presence of the key that counts.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(record.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();

    // Edits without an edited clock go nowhere.
    EXPECT_FALSE(model.setModelDataValueForKey("Elsewhere", "City"));
    // The refused edit must not leak into the fallback either, or later readers would see a
    // changed city.
    EXPECT_EQ(model.modelData().value("City").toString(), "Paris");
    EXPECT_TRUE(storedClocks().isEmpty());
}

TEST_F(WorldClocksModelTest, SelectingPostsEveryTimeAndKeepsOneEntry)
{
    // modelWith starts this same shared instance, so the reference stays usable through the whole
    // test.
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    NoticeCounter changes("ZVWorldClockSelectionDidChange");
    model.selectWorldClockForBundleIdentifier("a"); // before start-up nothing is kept
    EXPECT_TRUE(model.worldClockSelected().isEmpty());

    modelWith({ { "a", cityEntry("A", "UTC") }, { "b", cityEntry("B", "UTC") } }, { "b", "a" });
    model.selectWorldClockForBundleIdentifier("a");
    model.selectWorldClockForBundleIdentifier("a");
    // Choosing a clock that is already selected adds no second entry.
    EXPECT_EQ(model.worldClockSelected(), QStringList { "a" });
    model.selectWorldClockForBundleIdentifier(QString());
    EXPECT_EQ(changes.count, 3);

    model.selectAllWorldClocks();
    // Selecting all follows the stored order, "b" before "a", and not the sorted keys of the map.
    EXPECT_EQ(model.worldClockSelected(), (QStringList { "b", "a" }));
    // The selection is cleared by a notice and not by a call, so a sender needs no access to the
    // model.
    platform::NotificationCenter::defaultCenter().post("ZVWorldClockUnSelectAll");
    EXPECT_TRUE(model.worldClockSelected().isEmpty());
    EXPECT_FALSE(model.isWorldClockForBundleIdentifierSelected("a"));
}

TEST_F(WorldClocksModelTest, DaysOffOfTheMarkedClockAreTheCalendarsDaysOff)
{
    const QVariantMap holidays { { "1740960000", "Holiday" } };
    // The mark on "b" is the number 1, which must count as true. "a" carries "7,1" without a mark,
    // so its days must not show up in the answers.
    ZVWorldClocksModel& model = modelWith({ { "a", cityEntry("A", "UTC") },
        { "b",
            cityEntry("B", "UTC",
                { { "ShowDaysOff", 1 }, { "Weekly_Days_Off", "6" }, { "CustomHolidays", holidays } }) } });
    EXPECT_EQ(model.activeDaysOffBundleIdentifier(), "b");
    EXPECT_EQ(model.activeWorldClockDaysOff(), QList<qint64> { 6 });
    EXPECT_EQ(model.activeWorldClockHolidays(), holidays);
}

// A backup from another machine or version: values of the wrong type, unknown keys and a clock
// that is not a record at all. Restoring it must load, edit and save without failing, and keep
// the keys it does not know.
TEST_F(WorldClocksModelTest, ARestoredBackupWithDamagedClockFieldsLoads)
{
    // The model is already running on an empty store when the backup arrives. It is not started
    // again below, so the restore itself has to make it reload.
    modelWith({});
    const QVariantMap damaged {
        { "City", 42 },
        { "CityAlias", QVariantList { "x" } },
        { "TimeZone", QVariantMap { { "x", 1 } } },
        { "ShowInMenuBar", "yes" },
        { "ShowDaysOff", QVariantList() },
        { "Weekly_Days_Off", 7 },
        { "CustomHolidays", QVariantList { "1740960000" } },
        { "WorkingHours", "9-17" },
        { "customTimeFormat", "not a number" },
        { "notes", "plain text, not an archive" },
        { "isOnMars", QVariantMap() },
        { "ref", QVariantList() },
        { "FutureKey", QVariantMap { { "nested", true } } },
    };
    // These fields mostly have a usable type but useless content: a zone that does not exist,
    // statuses outside 0 to 2, day names in place of numbers, and an option word far beyond any
    // integer.
    const QVariantMap odd { { "TimeZone", "Nowhere/Unknown" },
        { "WorkingHours", QVariantMap { { "9.0", "green" }, { "9.5", 7 } } },
        { "Weekly_Days_Off", "Mon,Tue" }, { "customTimeFormat", 1e300 } };
    // The order names "missing", which has no record, and leaves out "notARecord", so the order
    // and the records disagree in both directions.
    QXPreferencesDB::sharedInstance().restorePreferencesWithDictionary({
        { "worldClocks", QVariantMap { { "damaged", damaged }, { "odd", odd }, { "notARecord", "text" } } },
        { "com.korvane.combinedwindow.worldclocksordering", QVariantList { "damaged", "odd", "missing" } },
    });

    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    // Only an entry that is not a record is dropped. One whose fields are all of the wrong type
    // stays as a clock.
    ASSERT_EQ(model.worldClocks().keys(), (QStringList { "damaged", "odd" }));
    // The number 42 is not turned into the text "42", and the alias is a list, so no name is left.
    EXPECT_TRUE(model.cityNameFor("damaged").isNull());
    EXPECT_EQ(
        model.timeZoneObjectForBundleIdentifier("odd")->unitClockTimeZone(), platform::TimeZone::system());
    // "Mon,Tue" holds no number, so the list exists but is empty.
    EXPECT_TRUE(model.daysOffperWorldClockForBundleIdentifier("odd")->isEmpty());
    const auto clock = model.timeZoneObjectForBundleIdentifier("damaged");
    ASSERT_TRUE(clock);
    // "9-17" is no table of hours, yet 10:00 on this Monday counts as business hours, as it does
    // in the default table. The zone is unreadable too, so the time is taken on the system zone,
    // here UTC.
    EXPECT_EQ(clock->ledColorForDate(utc(2025, 3, 3, 10).secondsSince1970), LedStatus::BusinessHours);
    // 09:40 falls into the half hour with the key 9.5. Its status 7 is none of the known ones, so
    // the answer is Unknown and not a guess.
    EXPECT_EQ(model.timeZoneObjectForBundleIdentifier("odd")->ledColorForDate(
                  utc(2025, 3, 3, 9, 40).secondsSince1970),
        LedStatus::Unknown);

    // Opening the per-clock settings of each clock and changing something saves without losing
    // the fields nobody here reads.
    QXWorldClockPreferencesModel& settings = QXWorldClockPreferencesModel::sharedInstance();
    settings.setBundleIdentifier("damaged");
    EXPECT_FALSE(RBWorldClockPrefModelNotes::nsDataToNotesContent(settings.notesModel()->dataText()));
    EXPECT_TRUE(settings.daysOffModel()->customHolidays().isEmpty());
    settings.generalModel()->setCityAliasName("Home");
    settings.timeFormatModel()->setCustom(1);
    // A change to the second clock stores all the records again, so the damaged one has to survive
    // this save as well as its own.
    settings.setBundleIdentifier("odd");
    settings.timeFormatModel()->setUse24h(1);

    const QVariantMap saved = storedRecord("damaged");
    EXPECT_EQ(saved.value("CityAlias").toString(), "Home");
    // The unreadable word counts as having no bits set, so switching on the clock's own format
    // leaves exactly the override bit.
    EXPECT_EQ(saved.value("customTimeFormat").toLongLong(), Bits::ClockOverrideActive);
    EXPECT_EQ(saved.value("FutureKey"), damaged.value("FutureKey"));
    // A field that cannot be read is written back in the form it reads as.
    EXPECT_EQ(saved.value("WorkingHours").typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(saved.value("WorkingHours").toMap().isEmpty());
    // The alias takes the place of the city name, so the clock that had no name before now has
    // one.
    EXPECT_EQ(model.cityNameFor("damaged"), "Home");
}
