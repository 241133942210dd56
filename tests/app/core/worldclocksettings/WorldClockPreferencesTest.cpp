// The per-clock settings: each tab edits the record of the clock being edited inside the world-clock
// model, which stores every record and redraws the clocks.
#include "tests/app/core/worldclocks/WorldClocksFixture.h"
#include "app/core/support/ZVTimeFormatOptions.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelBusinessHours.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelMars.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelTimeFormat.h"

#include <gtest/gtest.h>

using zvtest::cityEntry;
using zvtest::NoticeCounter;

namespace {

using Bits = ZVTimeFormatOptions;
// Signed 64-bit values, the type storedWord returns, so that comparisons do not mix signed and
// unsigned numbers.
constexpr qint64 k24h = Bits::Use24Hour, kAMPM = Bits::ShowAMPM, kUnix = Bits::UnixTime,
                 kCustom = Bits::ClockOverrideActive, kSeconds = Bits::ShowSecondsOverride,
                 kSolDate = Bits::MarsSolDate, kMarsCustom = Bits::MarsOverrideActive,
                 kLmst = Bits::MarsLocalMeanSolarTime, kLtst = Bits::MarsLocalTrueSolarTime;

} // namespace

// Runs on three stored clocks: "paris" holds both the menu-bar and the days-off mark, "tokyo" has
// an alias and no mark, and "mars" is on Mars with an option word of its own.
class WorldClockPreferencesTest : public WorldClocksFixture {
protected:
    void SetUp() override
    {
        // The base has to run first: it discards the old models, and modelWith then starts a new
        // one on these records.
        WorldClocksFixture::SetUp();
        modelWith(
            { { "paris",
                  cityEntry("Paris", "Europe/Paris", { { "ShowInMenuBar", 1 }, { "ShowDaysOff", 1 } }) },
                { "tokyo", cityEntry("Tokyo", "Asia/Tokyo", { { "CityAlias", "Office" } }) },
                { "mars",
                    cityEntry("Jezero", "Jezero",
                        { { "isOnMars", 1 }, { "customTimeFormat", kCustom | kSeconds } }) } },
            { "paris", "tokyo", "mars" });
    }

    // Fetched anew on each call, because a test may discard the shared instance and a kept
    // reference would then point to the old one.
    static QXWorldClockPreferencesModel& settings() { return QXWorldClockPreferencesModel::sharedInstance(); }
    static RBWorldClockPrefModelTimeFormat& timeFormat() { return *settings().timeFormatModel(); }
    // A missing word reads as 0 here, so a 0 does not tell whether the key is stored.
    static qint64 storedWord(const QString& id)
    {
        return storedRecord(id).value("customTimeFormat").toLongLong();
    }
};

TEST_F(WorldClockPreferencesTest, MarkingTheMenuBarClockMovesTheReferenceAtOnce)
{
    settings().setBundleIdentifier("tokyo");
    // One clock at a time can hold the mark, so setting it here has to clear it on "paris". The
    // change is stored and the reference moved without a separate save.
    settings().generalModel()->setIsCityInMenubar(1);
    EXPECT_FALSE(storedRecord("paris").value("ShowInMenuBar").toBool());
    EXPECT_TRUE(storedRecord("tokyo").value("ShowInMenuBar").toBool());
    EXPECT_EQ(QXDateCalendarTimeZone::sharedInstance().currentReferenceTimeZone().identifier(), "Asia/Tokyo");
    // The reference city uses the alias when there is one, so it reads "Office" and not "Tokyo".
    EXPECT_EQ(QXDateTimeFormatter::sharedInstance().currentReferenceTimeZoneCity(), "Office");

    // The days-off mark follows the same rule and moves away from "paris".
    settings().generalModel()->setIsShowDaysOff(1);
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().activeDaysOffBundleIdentifier(), "tokyo");
    EXPECT_FALSE(storedRecord("paris").value("ShowDaysOff").toBool());
}

TEST_F(WorldClockPreferencesTest, GeneralTabLoadsAndStoresTheAlias)
{
    settings().setBundleIdentifier("tokyo");
    EXPECT_EQ(settings().generalModel()->cityAliasName(), "Office");
    EXPECT_EQ(settings().cityTitle(), "Tokyo"); // the title never shows the alias

    NoticeCounter redraws("QXForceUpdateWorldClockComplication");
    // A null alias is stored as empty text and the key stays. The weekly days off behave
    // differently: there, null removes the key.
    settings().generalModel()->setCityAliasName(QString());
    EXPECT_EQ(storedRecord("tokyo").value("CityAlias").typeId(), QMetaType::QString);
    EXPECT_EQ(storedRecord("tokyo").value("CityAlias").toString(), "");
    // At least one redraw is required; how many an edit causes is left open.
    EXPECT_GE(redraws.count, 1);
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().cityNameFor("tokyo"), "Tokyo");
}

TEST_F(WorldClockPreferencesTest, TimeFormatStylesExcludeEachOther)
{
    settings().setBundleIdentifier("tokyo");
    RBWorldClockPrefModelTimeFormat& model = timeFormat();
    // Until the clock has its own format, only the switch that turns it on can be used.
    EXPECT_EQ(model.customisEnabled(), 1);
    EXPECT_EQ(model.use24hisEnabled(), 0);

    model.setCustom(1);
    EXPECT_EQ(model.use24hisEnabled(), 1);
    model.setUse24h(1);
    // Each setter stores the whole word at once, so the store can be checked after every step.
    EXPECT_EQ(storedWord("tokyo"), kCustom | k24h);
    model.setShowAMPM(1);
    EXPECT_EQ(model.use24h(), 0);
    EXPECT_EQ(storedWord("tokyo"), kCustom | kAMPM);

    // The order of these calls matters: the sol date followed by Unix time leaves both on, while
    // setting the sol date again turns Unix time off. AM/PM is gone from the word by then.
    model.setShowMarSolDate(1);
    model.setShowUnix(1); // Unix time keeps the Mars sol date
    EXPECT_EQ(model.showMarSolDate(), 1);
    EXPECT_EQ(storedWord("tokyo"), kCustom | kUnix | kSolDate);
    model.setShowMarSolDate(1); // the Mars sol date turns Unix time off
    EXPECT_EQ(model.showUnix(), 0);
    EXPECT_EQ(storedWord("tokyo"), kCustom | kSolDate);

    model.setShowSeconds(1);
    // Switching the own format off clears only the override bit. The sol date and seconds bits
    // stay in the word, so those choices are kept although their switches are disabled.
    model.setCustom(0);
    EXPECT_EQ(model.use24hisEnabled(), 0);
    EXPECT_EQ(model.showSecondsisEnabled(), 0);
    EXPECT_EQ(storedWord("tokyo"), kSolDate | kSeconds); // the clock follows the global options again
}

TEST_F(WorldClockPreferencesTest, StoredWordsLoadWithTheFirstStyleOnly)
{
    // When a stored word holds several styles, one is loaded: 24-hour wins over AM/PM, AM/PM over
    // Unix time, and the sol date over Unix time. The third case differs from live editing, where
    // Unix time can be added to the sol date.
    const struct {
        qint64 stored;
        qint64 use24h, showAMPM, showUnix, showMarSolDate;
    } cases[] = {
        { kCustom | k24h | kAMPM, 1, 0, 0, 0 },
        { kAMPM | kUnix, 0, 1, 0, 0 },
        { kUnix | kSolDate, 0, 0, 0, 1 },
        { kUnix, 0, 0, 1, 0 },
    };
    for (const auto& c : cases) {
        // The word is put into the model first, and choosing the clock in the settings then loads
        // it into the tab. The same id is chosen in every round, so choosing it again must load
        // afresh.
        ZVWorldClocksModel::sharedInstance().setBundleIdentifier("tokyo");
        ZVWorldClocksModel::sharedInstance().setModelDataValueForKey(c.stored, "customTimeFormat");
        settings().setBundleIdentifier("tokyo");
        EXPECT_EQ(timeFormat().use24h(), c.use24h) << c.stored;
        EXPECT_EQ(timeFormat().showAMPM(), c.showAMPM) << c.stored;
        EXPECT_EQ(timeFormat().showUnix(), c.showUnix) << c.stored;
        EXPECT_EQ(timeFormat().showMarSolDate(), c.showMarSolDate) << c.stored;
    }
}

TEST_F(WorldClockPreferencesTest, AWordLastWrittenForOneClockIsStillStoredForTheNext)
{
    // Both clocks end up with the same word. A tab that skipped a write because the word equals
    // the last one it wrote would leave "paris" without it.
    settings().setBundleIdentifier("tokyo");
    timeFormat().setCustom(1);
    timeFormat().setUse24h(1);
    settings().setBundleIdentifier("paris");
    timeFormat().setCustom(1);
    timeFormat().setUse24h(1);
    EXPECT_EQ(storedWord("paris"), kCustom | k24h);
}

// The Mars tab and the time-format tab share one word: a change in either keeps the other's bits.
TEST_F(WorldClockPreferencesTest, MarsAndTimeFormatTabsKeepEachOthersChanges)
{
    settings().setBundleIdentifier("mars");
    // Unix time is not offered for a clock on Mars.
    EXPECT_TRUE(timeFormat().showUnixisHidden());
    EXPECT_EQ(timeFormat().showSeconds(), 1);
    // The reference is kept across the second choice of the clock below, which refills this same
    // tab object.
    RBWorldClockPrefModelMars& mars = *settings().marsModel();

    mars.setMarsCustom(1);
    mars.setMarsLmst(1);
    EXPECT_EQ(storedWord("mars"), kCustom | kSeconds | kMarsCustom | kLmst);
    // This tab last loaded the word before the Mars bits were set. Storing its own old copy would
    // wipe them, so it may change no bit but the one for seconds.
    timeFormat().setShowSeconds(0);
    EXPECT_EQ(storedWord("mars"), kCustom | kMarsCustom | kLmst);
    // The two local times exclude each other, so choosing the true one takes the mean one out of
    // the word.
    mars.setMarsLtst(1);
    EXPECT_EQ(mars.marsLmst(), 0);
    EXPECT_EQ(storedWord("mars"), kCustom | kMarsCustom | kLtst);
    timeFormat().setShowMarSolDate(1);
    EXPECT_EQ(storedWord("mars"), kCustom | kSolDate | kMarsCustom | kLtst);

    // Both local-time bits stored load as true solar time.
    ZVWorldClocksModel::sharedInstance().setModelDataValueForKey(
        kMarsCustom | kLmst | kLtst, "customTimeFormat");
    // The direct write above does not touch the tabs; choosing the clock again makes them read the
    // new word.
    settings().setBundleIdentifier("mars");
    EXPECT_EQ(mars.marsCustom(), 1);
    EXPECT_EQ(mars.marsLmst(), 0);
    EXPECT_EQ(mars.marsLtst(), 1);
    // The switch for mean solar time stays usable although it is off, because it depends on the
    // Mars choice and not on which of the two times is set.
    EXPECT_EQ(mars.marsLmstEnabled(), 1);
}

TEST_F(WorldClockPreferencesTest, DaysOffAndHolidaysOfTheEditedClock)
{
    settings().setBundleIdentifier("tokyo");
    RBWorldClockPrefModelDaysOff& daysOff = *settings().daysOffModel();
    EXPECT_EQ(daysOff.weeklyDaysOff(), "7,1");
    daysOff.setWeeklyDaysOff("1,6");
    // The edit must reach the running model as parsed numbers, not just the stored text.
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().daysOffperWorldClockForBundleIdentifier("tokyo"),
        (QList<qint64> { 1, 6 }));
    // Null text removes the key from the record altogether.
    daysOff.setWeeklyDaysOff(QString());
    EXPECT_FALSE(storedRecord("tokyo").contains("Weekly_Days_Off"));

    // The key is 31 December 1969, one day of 86400 seconds before zero. A negative key has to
    // pass through the store unchanged.
    const QVariantMap holidays { { "-86400", "New Year's Eve 1969" } };
    daysOff.setCustomHolidays(holidays);
    EXPECT_EQ(storedRecord("tokyo").value("CustomHolidays").toMap(), holidays);

    // A table with a single slot is stored as it is, without filling in the other half hours.
    settings().businessHoursModel()->setBusinessHours({ { "9.0", 1 } });
    EXPECT_EQ(storedRecord("tokyo").value("WorkingHours").toMap(), (QVariantMap { { "9.0", 1 } }));
}

TEST_F(WorldClockPreferencesTest, NotesTravelAsARestrictedKeyedArchive)
{
    settings().setBundleIdentifier("paris");
    RBWorldClockPrefModelNotes& notes = *settings().notesModel();
    EXPECT_TRUE(notes.dataText().isNull());

    platform::AttributedString text;
    text.string = "Call after lunch";
    // One run covers the whole text, from 0 over its 16 characters, so the round trip also has to
    // preserve the attributes.
    text.runs.append({ 0, text.string.size(), { { "NSFont", "Helvetica" } } });
    const QByteArray archive = RBWorldClockPrefModelNotes::notesAttributedStringToNSData(text);
    ASSERT_FALSE(archive.isEmpty());
    notes.setDataText(archive);
    // The stored bytes are decoded before comparing, so what counts is the same text and runs, not
    // an identical archive.
    EXPECT_EQ(
        RBWorldClockPrefModelNotes::nsDataToNotesContent(storedRecord("paris").value("notes").toByteArray()),
        text);

    EXPECT_TRUE(RBWorldClockPrefModelNotes::notesAttributedStringToNSData({}).isNull());
    // Null data removes the key, and empty notes encode to null, so clearing the notes leaves no
    // empty archive behind.
    notes.setDataText(QByteArray());
    EXPECT_FALSE(storedRecord("paris").contains("notes"));

    // An archive of anything but notes, or no archive at all, reads as no notes.
    EXPECT_FALSE(
        RBWorldClockPrefModelNotes::nsDataToNotesContent(platform::KeyedArchive::encode(QVariantList { 1 })));
    // The bytes start like a binary property list but hold none, so looking at the beginning alone
    // is not enough to accept them.
    EXPECT_FALSE(RBWorldClockPrefModelNotes::nsDataToNotesContent("bplist00 garbage"));
}

TEST_F(WorldClockPreferencesTest, WithoutAnEditedClockEditsAreLost)
{
    const QVariantMap before = storedClocks();
    // A null id means that no clock is edited, and the tabs then show the fallback record. Its
    // city is Paris as well, but it is not the stored "paris".
    settings().setBundleIdentifier(QString());
    EXPECT_EQ(settings().cityTitle(), "Paris");
    EXPECT_EQ(settings().daysOffModel()->weeklyDaysOff(), "7,1");
    settings().generalModel()->setCityAliasName("Lost");
    timeFormat().setCustom(1);
    // The whole set of records is compared, so an edit that landed in the wrong clock would show
    // up too.
    EXPECT_EQ(storedClocks(), before);
}

TEST_F(WorldClockPreferencesTest, TheLastTabShownIsRemembered)
{
    settings().setLastOpenTab(3);
    EXPECT_EQ(QXPreferencesDB::sharedInstance().integerForKey("zvWorldClockPrefsLastOpenTab"), 3);
    // Discarding the instance forces the next settings() call to build a new one, so the 3 below
    // can only come from the store.
    QXWorldClockPreferencesModel::resetSharedInstanceForTesting();
    EXPECT_EQ(settings().lastOpenTab(), 3);
}

TEST_F(WorldClockPreferencesTest, AClockWithoutHolidaysGetsAnEmptyTableWhenOpened)
{
    ZVWorldClocksModel::sharedInstance().setBundleIdentifier("tokyo");
    // An invalid variant takes the key out of the record, and the call after it saves that.
    ZVWorldClocksModel::sharedInstance().setModelDataValueForKey(QVariant(), "CustomHolidays");
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModelFromPreferences();
    // Confirms that the key is really gone. Otherwise the last check could pass on a table that
    // was there before.
    ASSERT_FALSE(storedRecord("tokyo").contains("CustomHolidays"));
    // Opening the clock is enough to store the empty table; no field has to be changed.
    settings().setBundleIdentifier("tokyo");
    EXPECT_EQ(storedRecord("tokyo").value("CustomHolidays").typeId(), QMetaType::QVariantMap);
}
