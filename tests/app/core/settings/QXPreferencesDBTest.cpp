/*
 * These tests drive the settings store through its start-up import, single-key writes, merges of
 * whole dictionaries and later launches, then check both the values read back and the preferences
 * file. The store is a shared instance that does its launch work when first asked for, so a test
 * puts the suites, the bundled defaults, the clock and the locale in place before the first
 * sharedInstance() call. Resetting that instance plays a new launch over the same file, while
 * resetting the suite cache makes the next read come from disk. Most of the larger tests loop over
 * a table of cases and start each row from a clean state.
 */
#include "app/core/support/ZVNotices.h"
#include "tests/app/core/settings/SettingsFixture.h"
#include "tests/support/TestSupport.h"

#include "app/core/settings/QXZipUnzip.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/support/ZVSettingsKeys.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <clocale>
#include <functional>

namespace {

const QString kColor = QStringLiteral("zvBackgroundColor");
const QString kFormat = QStringLiteral("zvCustomFormatDateString");
const QString kFormats = QStringLiteral("zvCopyPasteFormats");
const QString kHotKey = QStringLiteral("hotKeyCombined");
// The clocks are a map from id to record, which has no order of its own; the ids in kOrder supply
// it. Merges have to keep the two in step, so tests usually check them together.
const QString kClocks = QStringLiteral("worldClocks");
const QString kOrder = QStringLiteral("com.korvane.combinedwindow.worldclocksordering");
// The time and date options are two integers here. Older settings packed both into the single
// field zvClockTimeAndDateOptions, which merges and the import split into these keys.
const QString kTime = QStringLiteral("zvClockTimeAndDateOptionsTime");
const QString kDate = QStringLiteral("zvClockTimeAndDateOptionsDate");

// Builds the smallest clock record the tests need. The time zone is the same for each clock, so
// records differ by city only, and a mixed-up id shows as a wrong city.
QVariantMap clock(const QString& city)
{
    return { { QStringLiteral("City"), city },
        { QStringLiteral("TimeZone"), QStringLiteral("Europe/Paris") } };
}

// Makes a list whose elements are QString variants, the form in which clock ids and other text
// lists are stored. Element types matter, because the store does not treat the text "1" and the
// number 1 as equal.
QVariantList ids(std::initializer_list<const char*> list)
{
    QVariantList out;
    for (const char* id : list)
        out.append(QString::fromLatin1(id));
    return out;
}

} // namespace

using StoreTest = SettingsFixture;

// ---------------------------------------------------------------- single keys

TEST_F(StoreTest, ConditionalWritesTouchTheSuiteOnlyForRealChanges)
{
    // One row is one starting state, one action and the result. The outcome is checked twice over:
    // by value and by whether the file was written, since a needless write leaves the value right.
    struct Case {
        const char* name;
        QVariantMap stored;
        // Receives the store after it has been filled with the row's values. One row makes no
        // update at all: it only compares a list holding the text "1" with a stored list holding
        // the number 1, expects them to differ, and so must leave the file alone.
        std::function<void(QXPreferencesDB&)> write;
        QVariant expected; // invalid: the key is absent afterwards
        bool writesFile;
    };
    const QString k = QStringLiteral("zvSomeKey");
    // An absent integer reads as 0 and an absent array or dictionary as empty, so writing those
    // values over an absent key changes nothing and the key stays absent. Strings differ: an
    // absent one reads as null, so an empty but non-null string is a real change and gets stored.
    // A null string, or nullopt for a collection, removes the key, and that counts as one write. A
    // null key is ignored.
    const std::vector<Case> cases = {
        { "zero over absent integer", {}, [&](auto& db) { db.updateIntegerForkey(0, k); }, {}, false },
        { "new integer", {}, [&](auto& db) { db.updateIntegerForkey(7, k); }, integer(7), true },
        { "same integer", { { k, integer(7) } }, [&](auto& db) { db.updateIntegerForkey(7, k); }, integer(7),
            false },
        { "changed integer", { { k, integer(7) } }, [&](auto& db) { db.updateIntegerForkey(-3, k); },
            integer(-3), true },
        { "same string", { { k, QStringLiteral("a") } },
            [&](auto& db) { db.updateStringForkey(QStringLiteral("a"), k); }, QStringLiteral("a"), false },
        { "empty string over absent", {}, [&](auto& db) { db.updateStringForkey(QStringLiteral(""), k); },
            QStringLiteral(""), true },
        { "null string removes", { { k, QStringLiteral("a") } },
            [&](auto& db) { db.updateStringForkey(QString(), k); }, {}, true },
        { "empty array over absent", {}, [&](auto& db) { db.updateArrayForkey(QVariantList(), k); }, {},
            false },
        { "same array", { { k, ids({ "a", "b" }) } },
            [&](auto& db) {
                // This list is built anew, so the row passes only if the store compares contents
                // rather than identity.
                db.updateArrayForkey(ids({ "a", "b" }), k);
            },
            ids({ "a", "b" }), false },
        { "array of text over an array of numbers", { { k, QVariantList { integer(1) } } },
            [&](auto& db) { EXPECT_FALSE(db.isArrayEqualToArray(ids({ "1" }), db.arrayForKey(k))); },
            QVariantList { integer(1) }, false },
        { "reordered array", { { k, ids({ "a", "b" }) } },
            [&](auto& db) {
                // The order of elements is part of an array's value: the same two ids the other
                // way round must be saved.
                db.updateArrayForkey(ids({ "b", "a" }), k);
            },
            ids({ "b", "a" }), true },
        { "missing array removes", { { k, ids({ "a" }) } },
            [&](auto& db) { db.updateArrayForkey(std::nullopt, k); }, {}, true },
        { "empty dictionary over absent", {}, [&](auto& db) { db.updateDicoForkey(QVariantMap(), k); }, {},
            false },
        { "same dictionary", { { k, QVariantMap { { "x", integer(1) } } } },
            [&](auto& db) {
                // As with arrays, an equal dictionary built separately must not cause a write.
                db.updateDicoForkey(QVariantMap { { "x", integer(1) } }, k);
            },
            QVariantMap { { "x", integer(1) } }, false },
        { "missing dictionary removes", { { k, QVariantMap { { "x", integer(1) } } } },
            [&](auto& db) { db.updateDicoForkey(std::nullopt, k); }, {}, true },
        { "null key", {}, [&](auto& db) { db.updateIntegerForkey(5, QString()); }, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEverything();
        QXPreferencesDB& db = storeWith(c.stored);
        // Taken after the store has been filled, so writes made by the preparation are not counted
        // against the row.
        const int writesBefore = group()->writeCount();
        c.write(db);
        // The difference must be exactly 1 for a real change; an update that saved twice would
        // fail as well.
        EXPECT_EQ(group()->writeCount() - writesBefore, c.writesFile ? 1 : 0);
        EXPECT_EQ(group()->value(k), c.expected);
        // What was written reached the file: a fresh suite object reads the same.
        platform::PreferencesSuite::resetCache();
        EXPECT_EQ(group()->value(k), c.expected);
    }
}

// Typed reads never fail: they convert where they can and otherwise answer the empty value of
// their type. Integers are the lenient case, while strings, arrays and dictionaries are given back
// only when the stored value has that type.
TEST_F(StoreTest, ReadsAnswerEmptyValuesForAbsentOrOtherTypes)
{
    QXPreferencesDB& db = storeWith({ { "number", integer(12) }, { "fraction", -3.9 }, { "flag", true },
        { "text", QStringLiteral(" 42abc") }, { "list", ids({ "a" }) },
        { "map", QVariantMap { { "x", integer(1) } } } });
    EXPECT_EQ(db.integerForKey("number"), 12);
    // The fraction is cut toward zero, so -3.9 gives -3 and not -4.
    EXPECT_EQ(db.integerForKey("fraction"), -3);
    EXPECT_EQ(db.integerForKey("flag"), 1);
    // Leading white space is skipped and parsing stops at the first character that is not a digit,
    // so " 42abc" gives 42.
    EXPECT_EQ(db.integerForKey("text"), 42);
    EXPECT_EQ(db.integerForKey("list"), 0);
    EXPECT_EQ(db.integerForKey("absent"), 0);
    EXPECT_TRUE(db.stringForKey("absent").isNull());
    // A number is not turned into text. The answer is null, the same as for an absent key, so a
    // caller cannot tell the two apart by this read alone; isKeyPresentLocally can.
    EXPECT_TRUE(db.stringForKey("number").isNull());
    EXPECT_EQ(db.stringForKey("text"), QStringLiteral(" 42abc"));
    EXPECT_TRUE(db.arrayForKey("map").isEmpty());
    EXPECT_TRUE(db.dicoForKey("list").isEmpty());
    EXPECT_EQ(db.arrayForKey("list"), ids({ "a" }));
    EXPECT_TRUE(db.isKeyPresentLocally("flag"));
    EXPECT_FALSE(db.isKeyPresentLocally("absent"));
}

// Pins the key lists, so that adding, dropping or moving a key has to be a deliberate change made
// here too.
TEST_F(StoreTest, KeyListsKeepTheirSizeAndOrder)
{
    EXPECT_EQ(QXPreferencesDB::localKeys().size(), 16);
    EXPECT_EQ(QXPreferencesDB::keysToBackup().size(), 83);
    EXPECT_EQ(QXPreferencesDB::keysToBackup().first(), QStringLiteral("zvMaxWorldClocksDisplay"));
    EXPECT_EQ(QXPreferencesDB::keysToBackup().last(), QStringLiteral("zvLittleIconHasBeenTested"));
    // The order key must come directly after the clocks it belongs to.
    EXPECT_EQ(QXPreferencesDB::keysToBackup().indexOf(kClocks) + 1,
        QXPreferencesDB::keysToBackup().indexOf(kOrder));
    // A copy is needed because removeDuplicates changes the list in place; it returns how many
    // entries it removed, so 0 means that no key is listed twice.
    QStringList unique = QXPreferencesDB::keysToBackup();
    EXPECT_EQ(unique.removeDuplicates(), 0);
    // Being only local does not keep a key out of the backup: each local key must also be in the
    // backup list.
    for (const QString& key : QXPreferencesDB::localKeys())
        EXPECT_TRUE(QXPreferencesDB::keysToBackup().contains(key)) << key.toStdString();
    QXPreferencesDB& db = storeWith();
    EXPECT_TRUE(db.isKeyOnlyLocal(QStringLiteral("zvUnselectedCalendars")));
    EXPECT_FALSE(db.isKeyOnlyLocal(kColor));
}

TEST_F(StoreTest, BackupHoldsOnlyTheBackedUpKeysThatAreStored)
{
    QXPreferencesDB& db
        = storeWith({ { kColor, integer(2) }, { "zvIsAlwaysOn", integer(1) }, { kOrder, ids({ "a" }) } });
    // zvIsAlwaysOn is stored but is not a backed-up key, so it is left out, and backed-up keys
    // that are not stored do not appear with default values. The extra parentheses keep the commas
    // inside the braces from being read as further macro arguments.
    EXPECT_EQ(db.backupedPreferences(), (QVariantMap { { kColor, integer(2) }, { kOrder, ids({ "a" }) } }));
}

// ---------------------------------------------------------------- merge

TEST_F(StoreTest, MergeWritesEachGroupByItsRules)
{
    // Each row merges one dictionary into one stored state. The complete result is compared, so a
    // key that should have been ignored fails the row just as a missing one does.
    struct Case {
        const char* name;
        QVariantMap stored;
        // A key missing here does not mean the same for every group. A missing hot key removes the
        // stored one, missing clocks and order together leave both alone, and an order without
        // clocks empties both.
        QVariantMap incoming;
        QVariantMap expected; // the whole store afterwards, launch records aside
    };
    // Stands for a complete key combination; the merge is expected to store the map unchanged.
    const QVariantMap hot { { "characters", QStringLiteral("k") }, { "keyCode", integer(40) } };
    const QVariantMap slotMap { { "leftComplications", ids({ "com.complication.country" }) },
        { "isDigital", integer(1) } };
    const QVariantList formats { ids({ "token.time.hour", ":", "token.time.minute" }) };
    // With clocks a, b, c and the order x, b, a, x, b, the id x has no clock and goes, the second
    // b is dropped, and c is appended because it was missing: b, a, c. Clocks of the wrong type
    // count as absent, so with no order beside them the stored pair survives. When the separate
    // time and date options are present the old combined field is ignored, and a lone time half
    // leaves the stored date half as it was.
    const std::vector<Case> cases = {
        { "integers are written as integers, fractions cut", {},
            { { kColor, 2.7 }, { "tbSmartMode", true }, { "zvMaxWorldClocksDisplay", integer(3) } },
            { { kColor, integer(2) }, { "tbSmartMode", integer(1) },
                { "zvMaxWorldClocksDisplay", integer(3) } } },
        { "strings and collections are written as they come", {},
            { { kFormat, QStringLiteral("EEE d") }, { kFormats, formats },
                { "unitClockComplications", slotMap }, { "zvUnselectedCalendars", ids({ "cal-1" }) } },
            { { kFormat, QStringLiteral("EEE d") }, { kFormats, formats },
                { "unitClockComplications", slotMap }, { "zvUnselectedCalendars", ids({ "cal-1" }) } } },
        { "values of the wrong type are skipped and the stored ones kept",
            { { kColor, integer(1) }, { kFormat, QStringLiteral("d") } },
            { { kColor, QStringLiteral("3") }, { kFormat, integer(5) }, { kFormats, QStringLiteral("x") },
                { "zvCustomQuotes", ids({ "not a quote" }) },
                { "unitClockComplications", QVariantMap { { "leftComplications", integer(3) } } },
                { kTime, QStringLiteral("2") }, { kHotKey, QStringLiteral("cmd-k") } },
            { { kColor, integer(1) }, { kFormat, QStringLiteral("d") } } },
        { "window flags only fill absent keys", { { "zvCalendarVisible", integer(0) } },
            { { "zvCalendarVisible", integer(1) }, { "zvSliderVisible", integer(1) } },
            { { "zvCalendarVisible", integer(0) }, { "zvSliderVisible", integer(1) } } },
        { "unknown and machine-only keys are ignored", {},
            { { "zvWidgetLastHeight", integer(300) }, { "zvExtraWindowFrame", QStringLiteral("{}") },
                { "somethingElse", integer(1) } },
            {} },
        { "a set without a hot key removes ours", { { kHotKey, hot } }, { { kColor, integer(1) } },
            { { kColor, integer(1) } } },
        { "a hot key comes in", {}, { { kHotKey, hot } }, { { kHotKey, hot } } },
        { "both halves of the options", {},
            { { kTime, integer(0x11) }, { kDate, integer(0x300) },
                { "zvClockTimeAndDateOptions", integer(1) } },
            { { kTime, integer(0x11) }, { kDate, integer(0x300) } } },
        { "only the time half", { { kDate, integer(0x100) } }, { { kTime, integer(0x1) } },
            { { kTime, integer(0x1) }, { kDate, integer(0x100) } } },
        { "the previous version's field is split", {},
            { { "zvClockTimeAndDateOptions", integer(0x0FFFFFFF) } },
            { { kTime, integer(0xF7) }, { kDate, integer(0x0AE03F08) } } },
        { "clocks without an order get all their ids in order", {},
            { { kClocks, QVariantMap { { "b", clock("B") }, { "a", clock("A") } } } },
            { { kClocks, QVariantMap { { "b", clock("B") }, { "a", clock("A") } } },
                { kOrder, ids({ "a", "b" }) } } },
        { "an order without clocks empties both",
            { { kClocks, QVariantMap { { "a", clock("A") } } }, { kOrder, ids({ "a" }) } },
            { { kOrder, ids({ "a", "b" }) } }, { { kClocks, QVariantMap() }, { kOrder, QVariantList() } } },
        { "ids without a clock go, a repeated id keeps its first place, missing ids are appended", {},
            { { kClocks, QVariantMap { { "a", clock("A") }, { "b", clock("B") }, { "c", clock("C") } } },
                { kOrder, ids({ "x", "b", "a", "x", "b" }) } },
            { { kClocks, QVariantMap { { "a", clock("A") }, { "b", clock("B") }, { "c", clock("C") } } },
                { kOrder, ids({ "b", "a", "c" }) } } },
        { "neither clocks nor order leaves both alone",
            { { kClocks, QVariantMap { { "a", clock("A") } } }, { kOrder, ids({ "a" }) } },
            { { kColor, integer(0) } },
            { { kClocks, QVariantMap { { "a", clock("A") } } }, { kOrder, ids({ "a" }) },
                { kColor, integer(0) } } },
        { "damaged clocks and ids are dropped", {},
            { { kClocks, QVariantMap { { "a", clock("A") }, { "b", QStringLiteral("broken") } } },
                { kOrder, QVariantList { QStringLiteral("a"), integer(4) } } },
            { { kClocks, QVariantMap { { "a", clock("A") } } }, { kOrder, ids({ "a" }) } } },
        { "clocks of the wrong type count as absent",
            { { kClocks, QVariantMap { { "a", clock("A") } } }, { kOrder, ids({ "a" }) } },
            { { kClocks, ids({ "a" }) } },
            { { kClocks, QVariantMap { { "a", clock("A") } } }, { kOrder, ids({ "a" }) } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEverything();
        QXPreferencesDB& db = storeWith(c.stored);
        db.restorePreferencesWithDictionary(c.incoming);
        // Dropping the cached suite makes the comparison below use what was saved, not what the
        // merge left in memory.
        platform::PreferencesSuite::resetCache();
        EXPECT_EQ(settingsOnly(), c.expected);
    }
}

// A merge has effects outside the file: the hot key is registered again and observers are told.
// The checks follow directly after each call with no event loop in between, so both must happen
// before the merge returns.
TEST_F(StoreTest, MergeReRegistersTheHotKeyAndTellsTheModels)
{
    QXPreferencesDB& db = storeWith();
    QStringList registered;
    // Records id and characters in one string. A removed combination arrives as a map without
    // characters and so shows up as the bare "hotKeyCombined:".
    JTWShortcutsRecorder::setRegistrar([&](const QString& id, const QVariantMap& combination) {
        registered << id + QLatin1Char(':') + combination.value("characters").toString();
    });
    QObject observer;
    QVariantMap noticed;
    // Counts the notices for the clock list, which are expected only when a merge brings clocks:
    // the first merge below has none, the second has one.
    int clockNotices = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&observer, ZVNotices::preferencesClockDidUpdateExternally,
        [&](const platform::Notification& n) { noticed = n.userInfo; });
    center.addObserver(&observer, ZVNotices::worldClocksListDidUpdate,
        [&](const platform::Notification&) { ++clockNotices; });

    const QVariantMap incoming { { kHotKey, QVariantMap { { "characters", QStringLiteral("z") } } },
        { kColor, integer(3) } };
    db.restorePreferencesWithDictionary(incoming);
    EXPECT_EQ(registered, QStringList { QStringLiteral("hotKeyCombined:z") });
    // The notice carries the merged dictionary itself as its user info, so observers can see which
    // keys came in.
    EXPECT_EQ(noticed, incoming);
    EXPECT_EQ(clockNotices, 0);

    // A set without a key combination removes the stored one, and the grabbed key goes with it.
    db.externalUpdateCloudPreferences({ { kClocks, QVariantMap { { "a", clock("A") } } } });
    // The second entry is the removal. Without this call the old combination would stay grabbed
    // although its setting is gone.
    EXPECT_EQ(registered, (QStringList { QStringLiteral("hotKeyCombined:z"), QStringLiteral("hotKeyCombined:") }));
    EXPECT_EQ(clockNotices, 1);
    EXPECT_FALSE(db.isKeyPresentLocally(kHotKey));
}

// ---------------------------------------------------------------- start-up import

TEST_F(StoreTest, FirstLaunchWithoutDefaultsStaysAFirstLaunch)
{
    EXPECT_EQ(QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(), 0);
    // With no defaults to import nothing is recorded, not even a launch date. That is why the next
    // launch is again of kind 0.
    EXPECT_TRUE(group()->dictionaryRepresentation().isEmpty());
    QXPreferencesDB::resetSharedInstanceForTesting();
    EXPECT_EQ(QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(), 0);
}

// The defaults pass through the same backup format that users' backups have. Two things are
// special: the hot key in them is dropped, and the clocks come without an order, which the import
// has to build.
TEST_F(StoreTest, FirstLaunchImportsTheBundledDefaultsButNotTheirHotKey)
{
    // The fixed time makes the recorded launch date predictable; the half second shows that
    // fractions are kept.
    platform::ScopedFakeClock fake(platform::Date(1700000000.5));
    QXPreferencesDB::resetSharedInstanceForTesting(); // the store must not exist while we write the bundle
    const QString made = QXZipUnzip::createBackupFileFromDico(QVariantMap { { kColor, integer(2) },
        { kHotKey, QVariantMap { { "characters", QStringLiteral("k") } } },
        { kClocks, QVariantMap { { "a", clock("A") } } } });
    ASSERT_FALSE(made.isEmpty());
    ASSERT_TRUE(QFile::copy(made, bundleResourcePath("zonaviadefaultsettings.zvbk")));
    bool registered = false;
    // The import must not grab a key for the user, so a single call of the registrar is already a
    // failure.
    JTWShortcutsRecorder::setRegistrar([&](const QString&, const QVariantMap&) { registered = true; });

    QXPreferencesDB& db = QXPreferencesDB::sharedInstance();
    EXPECT_EQ(db.verstionStyleAtLaunch(), 0);
    EXPECT_EQ(db.integerForKey(kColor), 2);
    // The bundle names no order, so this list was derived from the clock ids.
    EXPECT_EQ(db.arrayForKey(kOrder), ids({ "a" }));
    EXPECT_FALSE(db.isKeyPresentLocally(kHotKey));
    EXPECT_FALSE(registered);
    EXPECT_EQ(group()->value("currentReleaseVersion").toLongLong(), ZVBuildNumber);
    EXPECT_DOUBLE_EQ(group()->value("lastLaunchDate").toDouble(), 1700000000.5);

    QXPreferencesDB::resetSharedInstanceForTesting();
    // The first launch left a date and the current build number behind, which makes this one a
    // launch of the same version, kind 2.
    EXPECT_EQ(QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(), 2);
}

// The defaults leave the hour cycle open: a first launch takes the one of the desktop's time
// locale, and every later launch takes the locale's again until the user chooses; a cycle the
// defaults name is kept.
TEST_F(StoreTest, LaunchesTakeTheHourCycleOfTheTimeLocaleUntilTheUserChooses)
{
    // A row is two launches: the first imports defaultsTime under lang and must store the value in
    // stored, the second runs under laterLang on the same file and must give laterStored.
    struct Case {
        const char* lang;
        qint64 defaultsTime;
        qint64 stored;
        const char* laterLang;
        qint64 laterStored;
    };
    // In these values 0x10 is the 24-hour bit and 0x20 the AM/PM bit. The open default 0x2 becomes
    // 0x12 under de_DE and 0x22 under en_US, and follows the locale again at the second launch.
    // For 0x82 the bit 0x80 does not survive when the cycle is filled in: the result is 0x22.
    // Defaults of 0x12 and 0x23 already name a cycle and stay as they are, even where the locale
    // would say otherwise.
    const Case cases[] = {
        { "C.UTF-8", 0x2, 0x12, "en_US.UTF-8", 0x22 },
        { "en_GB.UTF-8", 0x2, 0x12, "en_US.UTF-8", 0x22 },
        { "de_DE.UTF-8", 0x2, 0x12, "en_US.UTF-8", 0x22 },
        { "en_US.UTF-8", 0x2, 0x22, "de_DE.UTF-8", 0x12 },
        { "en_US.UTF-8", 0x82, 0x22, "de_DE.UTF-8", 0x12 },
        { "en_US.UTF-8", 0x12, 0x12, "en_US.UTF-8", 0x12 },
        { "de_DE.UTF-8", 0x23, 0x23, "de_DE.UTF-8", 0x23 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lang << " " << c.defaultsTime);
        resetEverything();
        const QString bundled = bundleResourcePath("zonaviadefaultsettings.zvbk");
        // QFile::copy refuses to overwrite, so the bundle of the previous row has to go first.
        QFile::remove(bundled);
        const QString made = QXZipUnzip::createBackupFileFromDico(
            QVariantMap { { kTime, integer(c.defaultsTime) }, { kDate, integer(0) } });
        ASSERT_TRUE(QFile::copy(made, bundled));
        {
            // The store is first created inside this block, because the locale is read during the
            // launch. The block ends before the second environment is set up, so the two do not
            // nest.
            const zvtest::ScopedTimeLocaleEnvironment desktop("", "", c.lang);
            EXPECT_EQ(QXPreferencesDB::sharedInstance().integerForKey(kTime), c.stored);
        }
        const zvtest::ScopedTimeLocaleEnvironment other("", "", c.laterLang);
        // Only the instance is dropped. The file stays, which makes the next access a later
        // launch, kind 2, rather than another import.
        QXPreferencesDB::resetSharedInstanceForTesting();
        EXPECT_EQ(QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(), 2);
        EXPECT_EQ(QXPreferencesDB::sharedInstance().integerForKey(kTime), c.laterStored);
    }
}

// Loading the settings is not a choice; turning 24 hours or AM/PM on or off in the settings is,
// and later launches keep it whatever the locale. Settings of older versions, without the record
// of where the cycle came from, keep theirs too.
TEST_F(StoreTest, AChosenHourCycleOutlivesLocaleChanges)
{
    const QString bundled = bundleResourcePath("zonaviadefaultsettings.zvbk");
    const QString made = QXZipUnzip::createBackupFileFromDico(
        QVariantMap { { kTime, integer(0x2) }, { kDate, integer(0) } });
    ASSERT_TRUE(QFile::copy(made, bundled));
    std::unique_ptr<RBPrefTimeFormatModel> model;
    // Plays one program start under a given locale. The old model goes before the shared objects
    // it was built on, and the new one is created last, so it sees the freshly loaded store. The
    // locale holds only until the lambda returns; calls on the model afterwards run without it.
    auto launch = [&model](const char* lang) {
        const zvtest::ScopedTimeLocaleEnvironment desktop("", "", lang);
        model.reset();
        QXPreferencesModel::resetSharedInstanceForTesting();
        QXPreferencesDB::resetSharedInstanceForTesting();
        // create returns a plain pointer, and the unique_ptr takes ownership of it.
        model.reset(RBPrefModelGeneric::create<RBPrefTimeFormatModel>());
    };
    launch("en_US.UTF-8");
    EXPECT_EQ(model->showAMPM(), 1);
    launch("de_DE.UTF-8");
    EXPECT_EQ(model->use24h(), 1);
    EXPECT_EQ(model->showAMPM(), 0);
    model->setUse24h(0); // 12 hours, without AM/PM
    // Clearing the 24-hour bit turns 0x12 into 0x2, the very value that the defaults use for an
    // open cycle. The number alone therefore cannot show that the user chose it; the separate
    // record of where the cycle came from has to.
    EXPECT_EQ(QXPreferencesDB::sharedInstance().integerForKey(kTime), 0x2);
    // The en_US launch is the telling one: without the recorded choice it would turn 0x2 into 0x22
    // and bring AM/PM back.
    for (const char* lang : { "de_DE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8" }) {
        SCOPED_TRACE(lang);
        launch(lang);
        EXPECT_EQ(model->use24h(), 0);
        EXPECT_EQ(model->showAMPM(), 0);
    }

    model.reset();
    resetEverything();
    QFile::remove(bundled);
    // Only the options value is stored, with no word on its origin. It has to count as chosen, so
    // 0x22 keeps AM/PM under a 24-hour locale.
    storeWith({ { kTime, integer(0x22) } });
    launch("de_DE.UTF-8");
    EXPECT_EQ(model->showAMPM(), 1);
}

// The kind of launch follows from the records found: 0 for a first launch, 1 when only the
// standard suite has a launch date, 2 for the same build and 4 when the recorded build is older.
TEST_F(StoreTest, LaunchKindsFollowTheRecords)
{
    struct Case {
        const char* name;
        // The group suite is where the store keeps its settings; the standard suite is looked at
        // for the records of the previous major version.
        QVariantMap groupRecords;
        QVariantMap standardRecords;
        int expectedStyle;
        qint64 expectedVersion; // -1: not recorded
    };
    const std::vector<Case> cases = {
        { "same version", { { "lastLaunchDate", 5.0 }, { "currentReleaseVersion", integer(ZVBuildNumber) } },
            {}, 2, ZVBuildNumber },
        { "newer version",
            { { "lastLaunchDate", 5.0 }, { "currentReleaseVersion", integer(ZVBuildNumber - 1) } }, {}, 4,
            ZVBuildNumber },
        { "zero launch date counts as none", { { "lastLaunchDate", 0.0 } }, { { "lastLaunchDate", 0.0 } }, 0,
            -1 },
        { "previous major version", {}, { { "lastLaunchDate", 5.0 } }, 1, ZVBuildNumber },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEverything();
        platform::ScopedFakeClock fake(platform::Date(2000.0));
        // The records are written straight into the suites and synchronized before the store is
        // first asked for, since it judges them once, at launch.
        for (auto it = c.groupRecords.cbegin(); it != c.groupRecords.cend(); ++it)
            group()->setValue(it.key(), it.value());
        group()->synchronize();
        auto standard = platform::PreferencesSuite::standard();
        for (auto it = c.standardRecords.cbegin(); it != c.standardRecords.cend(); ++it)
            standard->setValue(it.key(), it.value());
        standard->synchronize();

        EXPECT_EQ(QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(), c.expectedStyle);
        // A first launch with no defaults records no version. In the other rows the version is
        // brought up to the current build and the date 5.0 is replaced by the fake 2000.0.
        if (c.expectedVersion < 0) {
            EXPECT_FALSE(group()->contains("currentReleaseVersion"));
        } else {
            EXPECT_EQ(group()->value("currentReleaseVersion").toLongLong(), c.expectedVersion);
            EXPECT_DOUBLE_EQ(group()->value("lastLaunchDate").toDouble(), 2000.0);
        }
    }
}

// The old settings are in the standard suite and the store reads from the group suite, so each
// value found below must have been carried over by the import.
TEST_F(StoreTest, PreviousVersionImportTakesKnownKeysAndSplitsTheOptionField)
{
    platform::ScopedFakeClock fake(platform::Date(3000.0));
    auto standard = platform::PreferencesSuite::standard();
    standard->setValue("lastLaunchDate", 1234.0);
    standard->setValue("zvClockTimeAndDateOptions", integer(0x0FFFFFFF));
    standard->setValue(kColor, integer(3));
    standard->setValue(kHotKey, QVariantMap { { "characters", QStringLiteral("k") } });
    standard->setValue("someOtherAppKey", integer(1));
    standard->setValue(kClocks, QVariantMap { { "a", clock("A") } });
    standard->synchronize();

    QXPreferencesDB& db = QXPreferencesDB::sharedInstance();
    EXPECT_EQ(db.verstionStyleAtLaunch(), 1);
    // The old field has its low 28 bits set, which shows where each bit goes. The time half takes
    // 0xF7 and the date half 0x0AE03F08; they share no bit, and the bits 0x051FC000 end up in
    // neither.
    EXPECT_EQ(db.integerForKey(kTime), 0xF7);
    EXPECT_EQ(db.integerForKey(kDate), 0x0AE03F08);
    EXPECT_EQ(db.integerForKey(kColor), 3);
    EXPECT_EQ(db.arrayForKey(kOrder), ids({ "a" }));
    // As with the bundled defaults, a hot key is not taken over by an import.
    EXPECT_FALSE(db.isKeyPresentLocally(kHotKey));
    EXPECT_FALSE(db.isKeyPresentLocally("someOtherAppKey"));
    EXPECT_FALSE(db.isKeyPresentLocally("zvClockTimeAndDateOptions"));
    // The date is that of this launch, not the 1234.0 from the old settings.
    EXPECT_DOUBLE_EQ(group()->value("lastLaunchDate").toDouble(), 3000.0);
}

TEST_F(StoreTest, BundledDefaultSettingsAreReadable)
{
    // The committed file in the source tree.
    const QString path = zvtest::sourcePath(QStringLiteral("resources/zonaviadefaultsettings.zvbk"));
    const QVariantMap defaults = QXZipUnzip::restoreBackupToDicoAtPath(path);
    ASSERT_FALSE(defaults.isEmpty());
    // Neither 0x10 nor 0x20 is set, so the first launch is free to take the cycle from the locale.
    // A bundle made with one of them would fix it for everybody.
    EXPECT_EQ(defaults.value(kTime).toLongLong(), 0x2) << "the hour cycle is the desktop's";
    // Every clock shows the day, the time difference and the business-hours light.
    const QVariantMap complications = defaults.value("unitClockComplications").toMap();
    // value(0) gives an invalid variant for an empty list, so a missing complication fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(complications.value("leftComplications").toList().value(0), "com.complication.todayyesterday");
    EXPECT_EQ(complications.value("bottomComplications").toList().value(0), "com.complication.timeoffset");
    EXPECT_EQ(complications.value("rightComplications").toList().value(0), "com.complication.businesshours");
    EXPECT_FALSE(defaults.contains(kHotKey));
    const QVariantList order = defaults.value(kOrder).toList();
    // Without this check an empty order would let the loop below pass without looking at a single
    // clock.
    EXPECT_FALSE(order.isEmpty());
    for (const QVariant& id : order) {
        const QVariantMap record = defaults.value(kClocks).toMap().value(id.toString()).toMap();
        EXPECT_FALSE(record.value("TimeZone").toString().isEmpty()) << id.toString().toStdString();
        EXPECT_EQ(record.value("WorkingHours").toMap().size(), 48);
    }
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        EXPECT_TRUE(QXPreferencesDB::keysToBackup().contains(it.key())) << it.key().toStdString();
}

// Checks in both directions: each row of the table against the bundled file, then each key of the
// file against the table.
TEST_F(StoreTest, KeysTableAgreesWithTheGeneratedDefaultSettings)
{
    // The generator writes the table's defaults; a row changed without running it shows here.
    const QVariantMap defaults = QXZipUnzip::restoreBackupToDicoAtPath(
        zvtest::sourcePath(QStringLiteral("resources/zonaviadefaultsettings.zvbk")));
    ASSERT_FALSE(defaults.isEmpty());
    QSet<QString> names;
    for (const ZVSettingsKey& row : ZVSettingsKeys::all) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_FALSE(names.contains(name)) << "twice in the table: " << row.name;
        names.insert(name);
        // An absent key gives an invalid variant, which is what rows without a default expect.
        const QVariant stored = defaults.value(name);
        switch (row.defaultValue.form) {
        case ZVSettingDefault::Form::None:
            EXPECT_FALSE(stored.isValid()) << row.name;
            break;
        case ZVSettingDefault::Form::Number:
            // The type is checked first because toLongLong gives 0 for a missing value and also
            // converts text. A default of 0 would otherwise match a key that is not there.
            EXPECT_TRUE(stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
                << row.name;
            EXPECT_EQ(stored.toLongLong(), row.defaultValue.number) << row.name;
            break;
        case ZVSettingDefault::Form::Text:
            EXPECT_EQ(stored, QVariant(QString::fromLatin1(row.defaultValue.text))) << row.name;
            break;
        // Here only the presence of the value is checked, not its content.
        case ZVSettingDefault::Form::Built:
            EXPECT_TRUE(stored.isValid()) << row.name;
            break;
        }
    }
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        EXPECT_TRUE(names.contains(it.key())) << "not in the table: " << it.key().toStdString();
}

// ---------------------------------------------------------------- locale

namespace {
// A session of writes and merges that covers every kind of stored value.
QByteArray storedAfterSession()
{
    SettingsFixture::resetEverything();
    QXPreferencesDB& db = QXPreferencesDB::sharedInstance();
    // Large enough to gain group separators if the number were ever formatted by the locale.
    db.updateIntegerForkey(1234567, kColor);
    db.updateStringForkey(QStringLiteral("HH:mm:ss"), kFormat);
    // The fractions 4.75 and 2.3488, the text "48.85341" and the key "9.5" would come out
    // differently wherever a decimal comma crept in.
    db.restorePreferencesWithDictionary({
        { "zvClockTimeAndDateOptions", integer(0x0FFFFFFF) },
        { "zvMinimumDaysFirstWeekISO8601", 4.75 },
        { kClocks,
            QVariantMap { { "a",
                QVariantMap { { "lat", QStringLiteral("48.85341") }, { "long", 2.3488 },
                    { "WorkingHours", QVariantMap { { "9.5", integer(0) } } } } } } },
    });
    QFile file(platform::PreferencesSuite::groupSuite()->filePath());
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    // The launch date is "now"; everything else must be byte for byte the same.
    QVariantMap all = platform::PropertyList::parse(bytes).value_or(QVariant()).toMap();
    all.remove("lastLaunchDate");
    // Writing the map out again happens under the same locale as the session, so the serializer is
    // covered by the comparison too.
    return platform::PropertyList::serialize(all);
}
} // namespace

TEST_F(StoreTest, StoredKeysAndValuesDoNotDependOnTheLocale)
{
    const QByteArray underC = storedAfterSession();
    ASSERT_FALSE(underC.isEmpty());

    // Copied into a string because the pointer from setlocale may no longer be valid after the
    // next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const QLocale previousDefault;
    // The test needs this locale to be installed; setlocale returns null if it is not, and then
    // there would be nothing to compare.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // Qt has a default locale apart from that of the C library, so both have to be switched, and
    // both are put back before the comparison.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray underGerman = storedAfterSession();
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(previousDefault);

    EXPECT_EQ(underGerman.toStdString(), underC.toStdString());
}

namespace {

// The sink is a free function with no state of its own, so the lines it catches are gathered here.
// A test clears the list when it wants to count from zero.
QStringList g_logged;
void captureWarnings(platform::Log::Level level, const QString& line)
{
    if (level == platform::Log::Level::Warning)
        g_logged.append(line);
}

} // namespace

TEST_F(StoreTest, FirstLaunchDefaultsNeverReplaceSettingsWithoutACopy)
{
    // Settings whose launch date is missing, zero or of another type count as a first launch,
    // and the defaults are merged over them: the file is first copied aside, with a log line.
    const QString made = QXZipUnzip::createBackupFileFromDico(
        QVariantMap { { kColor, integer(2) }, { QStringLiteral("zvMaxWorldClocksDisplay"), integer(0) },
            { kClocks, QVariantMap { { "d", clock("Default") } } }, { kOrder, ids({ "d" }) } });
    ASSERT_FALSE(made.isEmpty());
    const QString defaults = bundleResourcePath("zonaviadefaultsettings.zvbk");
    ASSERT_TRUE(QFile::copy(made, defaults));
    // Both sides set zvMaxWorldClocksDisplay, 7 here and 0 in the defaults, so the value shows
    // which of them won: 0 in the store after the merge, 7 in the copy.
    const QVariantMap users { { kClocks, QVariantMap { { "u", clock("Mine") } } }, { kOrder, ids({ "u" }) },
        { QStringLiteral("zvMaxWorldClocksDisplay"), integer(7) } };
    const QVariant launchDates[] = { QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4), QTimeZone::utc())),
        QVariant(QStringLiteral("yesterday")), QVariant(integer(0)) };
    platform::Log::setSink(captureWarnings);
    for (const QVariant& launch : launchDates) {
        SCOPED_TRACE(launch.typeName());
        QXPreferencesDB::resetSharedInstanceForTesting();
        QDir config(platform::StandardPaths::configFolder());
        // Copies left by the previous row would spoil the count of exactly one below, so the
        // folder is emptied, hidden files included.
        for (const QString& name : config.entryList(QDir::Files | QDir::Hidden))
            config.remove(name);
        QVariantMap file = users;
        file.insert(QStringLiteral("lastLaunchDate"), launch);
        // The file is written past the suite object, so the cache has to be reset afterwards;
        // otherwise the store could start from settings read earlier.
        ASSERT_TRUE(platform::PropertyList::writeFileAtomically(group()->filePath(), file));
        platform::PreferencesSuite::resetCache();
        g_logged.clear();

        QXPreferencesDB& db = QXPreferencesDB::sharedInstance();
        EXPECT_EQ(db.verstionStyleAtLaunch(), 0);
        EXPECT_EQ(db.integerForKey(QStringLiteral("zvMaxWorldClocksDisplay")), 0);
        const QStringList copies = config.entryList(
            { QFileInfo(group()->filePath()).fileName() + QStringLiteral(".before-defaults-*") });
        // Stops the test here if there is no copy, since first() must not be called on an empty
        // list.
        ASSERT_EQ(copies.size(), 1);
        const QVariantMap kept
            = platform::PropertyList::readFile(config.filePath(copies.first())).value_or(QVariant()).toMap();
        EXPECT_EQ(kept.value(kClocks), users.value(kClocks));
        EXPECT_EQ(kept.value(QStringLiteral("zvMaxWorldClocksDisplay")), QVariant(integer(7)));
        // One line for one copy; it must name the copied file and the record that caused the first
        // launch.
        ASSERT_EQ(g_logged.size(), 1) << g_logged.join(u'\n').toStdString();
        EXPECT_TRUE(g_logged.first().contains(copies.first()));
        EXPECT_TRUE(g_logged.first().contains(QStringLiteral("lastLaunchDate")));
    }
    platform::Log::setSink(nullptr);

    // A true first launch has nothing to keep: no copy, no line.
    QXPreferencesDB::resetSharedInstanceForTesting();
    QDir config(platform::StandardPaths::configFolder());
    for (const QString& name : config.entryList(QDir::Files | QDir::Hidden))
        config.remove(name);
    platform::PreferencesSuite::resetCache();
    // Called only for its effect: this is the launch itself.
    QXPreferencesDB::sharedInstance();
    EXPECT_TRUE(config.entryList({ QStringLiteral("*.before-defaults-*") }).isEmpty());
}

// The import sets several keys, the derived clock order and the launch records, yet saves them
// together. A stop halfway through therefore cannot leave a file with only some of them.
TEST_F(StoreTest, TheStartUpImportWritesTheFileOnce)
{
    const QString made = QXZipUnzip::createBackupFileFromDico(QVariantMap { { kColor, integer(2) },
        { kFormat, QStringLiteral("yyyy") }, { kClocks, QVariantMap { { "a", clock("A") } } } });
    ASSERT_TRUE(QFile::copy(made, bundleResourcePath("zonaviadefaultsettings.zvbk")));
    QXPreferencesDB& db = QXPreferencesDB::sharedInstance();
    EXPECT_EQ(db.verstionStyleAtLaunch(), 0);
    EXPECT_EQ(group()->writeCount(), 1);
    // The single write must have come after the last change: what is on disk equals what is in
    // memory.
    EXPECT_EQ(platform::PropertyList::readFile(group()->filePath()).value_or(QVariant()).toMap(),
        group()->dictionaryRepresentation());
    // After the import every change is saved at once again.
    db.updateIntegerForkey(3, kColor);
    // Saving has to go back to one write for one change, or later settings would stay in memory
    // only.
    EXPECT_EQ(group()->writeCount(), 2);
}
