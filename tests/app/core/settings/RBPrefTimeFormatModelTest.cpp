/*
 * Follows the clock's display options, a single bit field in the model that is stored as two
 * halves under separate keys. Stored values go into the suite first, then the model is created and
 * loads them, correcting contradictory bits in memory without saving. Setters apply the same
 * exclusions, and a changed field is saved and announced by a redraw notice, while an unchanged
 * one causes neither. Merging a backup reloads the model later, from the event loop. The custom
 * format string, the copy formats and the moon phase have keys of their own.
 */
#include "app/core/support/ZVNotices.h"
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"

#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <functional>

namespace {

using M = RBPrefTimeFormatModel;
const QString kFormatTime = QStringLiteral("zvClockTimeAndDateOptionsTime");
const QString kFormatDate = QStringLiteral("zvClockTimeAndDateOptionsDate");

// Counts the redraw notices the model posts.
struct FormatNoticeCounter {
    // The callback captures this, so the counter has to stay at one address; the QObject member
    // rules out copying it. Where a counter is created decides what it counts: before load it
    // includes loading, after load just the setters.
    FormatNoticeCounter()
    {
        platform::NotificationCenter::defaultCenter().addObserver(&receiver,
            ZVNotices::forceUpdateWorldClockComplication, [this](const platform::Notification&) { ++count; });
    }
    QObject receiver;
    int count = 0;
};

} // namespace

class TimeFormatTest : public SettingsFixture {
protected:
    // The settings must be in the store before create runs, because the model reads them while it
    // is being created.
    M& load(const QVariantMap& stored = {})
    {
        storeWith(stored);
        m_model.reset(RBPrefModelGeneric::create<M>());
        return *m_model;
    }
    std::unique_ptr<M> m_model;
};

TEST_F(TimeFormatTest, EmptySettingsLoadTheDigitalFaceAndStoreNothing)
{
    FormatNoticeCounter notices;
    M& m = load();
    EXPECT_EQ(m.clockTimeAndDateOption(), 0x2u);
    EXPECT_EQ(m.digitalAnalogTimeSettingDigital(), 1);
    EXPECT_EQ(m.digitalAnalogTimeSettingAnalog(), 0);
    // These flags read 0 or 1, so a sum of zero means that none of them is set.
    EXPECT_EQ(
        m.use24h() + m.showAMPM() + m.showDate() + m.showWeek() + m.customFormatDate() + m.showMoonPhase(),
        0);
    EXPECT_TRUE(m.customFormatDateString().isNull());
    EXPECT_TRUE(m.customFormatDateFieldisHidden());
    EXPECT_FALSE(m.showDateAsIconTypeisEnable());
    EXPECT_TRUE(m.showDateisEnable());
    EXPECT_TRUE(settingsOnly().isEmpty());
    EXPECT_EQ(notices.count, 0);
}

TEST_F(TimeFormatTest, StoredFieldsLoadByTheBitRules)
{
    // time and date are the stored halves, and expected is the joined field after correction.
    // check is optional: the case with both face bits, where 0x3 becomes 0x1, leaves it empty.
    struct Case {
        const char* name;
        qint64 time;
        qint64 date;
        quint32 expected;
        std::function<void(const M&)> check;
    };
    const std::vector<Case> cases = {
        { "24-hour wins over AM/PM", 0x2 | 0x10 | 0x20, 0, 0x12,
            [](const M& m) {
                // The stored 0x32 loads as 0x12: bit 0x10 for 24-hour stays and bit 0x20 for AM/PM
                // is dropped.
                EXPECT_EQ(m.use24h(), 1);
                EXPECT_EQ(m.showAMPM(), 0);
                EXPECT_FALSE(m.showAMPMisEnable());
            } },
        { "no face bit means digital", 0x4, 0x200, 0x206, [](const M& m) { EXPECT_EQ(m.showDate(), 1); } },
        { "analog face drops date and weekday", 0x1 | 0x4, 0x8 | 0x100 | 0x200, 0x1 | 0x4 | 0x8,
            [](const M& m) {
                // The stored bits join to 0x30D. The analog face removes 0x100 and 0x200, leaving
                // 0xD: the face, the seconds (0x4) and the flashing separators (0x8).
                EXPECT_EQ(m.digitalAnalogTimeSettingAnalog(), 1);
                EXPECT_EQ(m.digitalAnalogTimeSettingDigital(), 0);
                EXPECT_FALSE(m.showDateisEnable());
            } },
        { "two faces: analog, the first applied, wins", 0x1 | 0x2, 0, 0x1, {} },
        { "week and week icon: the week, applied first, clears the icon", 0x2, 0x800 | 0x1000, 0x802,
            [](const M& m) {
                // 0x800 is the week number and 0x1000 its icon. With both stored, the result is
                // 0x802, so the order in which bits are applied decides the winner.
                EXPECT_EQ(m.showWeek(), 1);
                EXPECT_EQ(m.showWeekAsIcon(), 0);
                EXPECT_FALSE(m.showWeekAsIconisEnable());
            } },
        { "date icon style 1", 0x2, 0x400 | 0x400000, 0x400402,
            [](const M& m) {
                // Bit 0x400 turns the date icon on, and 0x400000 selects style 1; the two are
                // separate bits.
                EXPECT_EQ(m.showDateAsIconType(), 1);
                EXPECT_TRUE(m.showDateAsIconTypeisEnable());
            } },
        { "AM/PM turns the military letter off", 0x2 | 0x20 | 0x80, 0, 0x22,
            [](const M& m) { EXPECT_FALSE(m.showMilitaryTimeZoneisEnable()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEverything();
        FormatNoticeCounter notices;
        M& m = load({ { kFormatTime, integer(c.time) }, { kFormatDate, integer(c.date) } });
        EXPECT_EQ(m.clockTimeAndDateOption(), c.expected);
        // Calling an empty std::function throws, hence the test first.
        if (c.check)
            c.check(m);
        // Loading never writes back, even where it corrected the field.
        EXPECT_EQ(group()->value(kFormatTime).toLongLong(), c.time);
        EXPECT_EQ(notices.count, 0);
    }
}

TEST_F(TimeFormatTest, SettersKeepTheFieldConsistentAndSaveIt)
{
    // Each action starts from empty settings, so the field is 0x2, the digital face, before the
    // first setter runs.
    struct Case {
        const char* name;
        std::function<void(M&)> act;
        quint32 expected;
    };
    const std::vector<Case> cases = {
        { "analog keeps seconds and flashing, drops date and weekday",
            [](M& m) {
                // Four bits are set on top of 0x2, then the analog face replaces 0x2 with 0x1 and
                // clears 0x100 and 0x200, which gives 0xD.
                m.setDisplayTimeWithSeconds(1);
                m.setFlashTimeSeparators(1);
                m.setShowDate(1);
                m.setShowDayOfTheWeek(1);
                m.setDigitalAnalogTimeSettingAnalog(1);
            },
            0x1 | 0x4 | 0x8 },
        { "no clock", [](M& m) { m.setDigitalAnalogTimeSettingNone(1); }, 0x10000000 },
        { "back to digital",
            [](M& m) {
                // The no-clock choice is a bit of its own, 0x10000000, and choosing a face has to
                // clear it, or the result would not be plain 0x2.
                m.setDigitalAnalogTimeSettingNone(1);
                m.setDigitalAnalogTimeSettingDigital(1);
            },
            0x2 },
        { "AM/PM clears 24-hour and military",
            [](M& m) {
                // 24-hour and military are set first so that there is something to clear: 0x10 and
                // 0x80 go, 0x20 comes, and 0x22 remains.
                m.setUse24h(1);
                m.setShowMilitaryTimeZone(1);
                m.setShowAMPM(1);
            },
            0x22 },
        { "24-hour clears AM/PM",
            [](M& m) {
                m.setShowAMPM(1);
                m.setUse24h(1);
            },
            0x12 },
        { "date icon type 3 sets no style",
            [](M& m) {
                // Type 2 is chosen first so that type 3 has a style to remove; what is left is 0x2
                // plus 0x400.
                m.setShowDateAsIcon(1);
                m.setShowDateAsIconType(2);
                m.setShowDateAsIconType(3);
            },
            0x402 },
        { "week icon replaces the week number",
            [](M& m) {
                m.setShowWeek(1);
                m.setShowWeekAsIcon(1);
            },
            0x1002 },
        { "custom format with upper-case seconds",
            [](M& m) {
                // 0x2000000 marks the custom format as on and 0x8000000 marks a string that shows
                // seconds. Upper-case S counts as seconds too.
                m.setCustomFormatDate(1);
                m.setCustomFormatDateString(QStringLiteral("HH:mm:SS"));
            },
            0x2 | 0x2000000 | 0x8000000 },
        { "custom format without seconds",
            [](M& m) {
                // The first string sets the seconds bit and the last one must clear it again, so
                // the bit follows the current string and not an earlier one.
                m.setCustomFormatDateString(QStringLiteral("HH:mm:ss"));
                m.setCustomFormatDate(1);
                m.setCustomFormatDateString(QStringLiteral("HH:mm"));
            },
            0x2 | 0x2000000 },
        { "seconds bit follows the string with the custom format off",
            [](M& m) { m.setCustomFormatDateString(QStringLiteral("EEE s")); }, 0x2 | 0x8000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEverything();
        M& m = load();
        // Created after load, so the notices counted below come from the setters.
        FormatNoticeCounter notices;
        c.act(m);
        EXPECT_EQ(m.clockTimeAndDateOption(), c.expected);
        // The joined field is cut by the two masks. For 0x402 the time key holds 0x2 and the date
        // key 0x400.
        EXPECT_EQ(group()->value(kFormatTime).toLongLong(), c.expected & M::timeHalfMask);
        EXPECT_EQ(group()->value(kFormatDate).toLongLong(), c.expected & M::dateHalfMask);
        EXPECT_GT(notices.count, 0);
    }
}

TEST_F(TimeFormatTest, UnchangedFieldIsNotSavedAgain)
{
    M& m = load();
    m.setShowDate(1);
    const int writes = group()->writeCount();
    FormatNoticeCounter notices;
    // Both calls ask for what is already set, the date from above and the digital face from
    // loading, so the field stays equal and saving is skipped.
    m.setShowDate(1);
    m.setDigitalAnalogTimeSettingDigital(1);
    EXPECT_EQ(group()->writeCount(), writes);
    EXPECT_EQ(notices.count, 0);
}

TEST_F(TimeFormatTest, CustomFormatStringIsStoredAndRemoved)
{
    M& m = load();
    m.setCustomFormatDateString(QStringLiteral("d MMM"));
    EXPECT_EQ(group()->value(M::customFormatDateStringKey).toString(), QStringLiteral("d MMM"));
    // A null string removes the key instead of storing an empty text.
    m.setCustomFormatDateString(QString());
    EXPECT_FALSE(group()->contains(M::customFormatDateStringKey));
}

TEST_F(TimeFormatTest, ReloadAfterAMergePostsTheRedrawNotice)
{
    M& m = load();
    FormatNoticeCounter notices;
    // The merge brings the options under the single joined key, not the two halves, and the model
    // still ends up with 0x11.
    QXPreferencesDB::sharedInstance().restorePreferencesWithDictionary(
        { { "zvClockTimeAndDateOptions", integer(0x11) } });
    // The reload is queued, so the event loop has to run before the model shows the merged value.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m.clockTimeAndDateOption(), 0x11u);
    EXPECT_GT(notices.count, 0);
}

TEST_F(TimeFormatTest, OptionFieldSplitsAndJoins)
{
    // Bits that belong to neither half are lost in the split. Of 0x0FFFFFFF, bit 0x8 goes to the
    // date half, while 0x4000, for example, appears in neither.
    const QVariantMap halves = M::oldClockTimeAndDateOptionToNewFormat(0x0FFFFFFF);
    EXPECT_EQ(halves.value(kFormatTime).toLongLong(), 0x000000F7);
    EXPECT_EQ(halves.value(kFormatDate).toLongLong(), 0x0AE03F08);
    EXPECT_EQ(
        M::oldClockTimeAndDateOptionToNewFormat(0xFFFFFFFF).value(kFormatTime).toLongLong(), 0x100000F7);

    // The stored date half stands in when the dictionary lacks one: 0x12 joins with 0x200 to
    // 0x212. A half that is passed wins over the stored one, which gives 0x112.
    storeWith({ { kFormatDate, integer(0x200) } });
    EXPECT_EQ(M::newFormatClockTimeAndDateOptionToOldFormat(
                  { { kFormatTime, integer(0x12) }, { kFormatDate, integer(0x100) } }),
        0x112u);
    EXPECT_EQ(M::newFormatClockTimeAndDateOptionToOldFormat({ { kFormatTime, integer(0x12) } }), 0x212u);
}

TEST_F(TimeFormatTest, CopyFormatsFallBackToTheDefaults)
{
    // The setting is a list of formats, each itself a list, and the one in use is the inner list.
    // An empty outer list and an empty inner list both fall back to the default.
    const QVariantList custom { QStringLiteral("token.time.hour") };
    M& m = load({ { M::copyPasteFormatsKey, QVariantList() },
        { M::timeStampCopyFormatKey, QVariantList { custom } } });
    EXPECT_EQ(m.meetingPlannerFormatInUse(), M::defaultMeetingPlannerFormat());
    EXPECT_EQ(m.timeStampFormatInUse(), custom);
    m.setTokenArraysTimestamp(QVariantList { QVariantList() });
    EXPECT_EQ(m.timeStampFormatInUse(), M::defaultTimeStampFormat());
    EXPECT_EQ(M::defaultMeetingPlannerFormat().size(), 12);
    EXPECT_EQ(M::defaultTimeStampFormat().first().toString(), QStringLiteral("token.date.dayoftheweek"));
    // A format mixes token names with literal text, such as these two spaces.
    EXPECT_EQ(M::defaultMeetingPlannerFormat().at(7).toString(), QStringLiteral("  "));
}

TEST_F(TimeFormatTest, MoonPhaseAsksTheMenuBarToRedrawOnEverySet)
{
    M& m = load();
    QObject receiver;
    int redraws = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &receiver, ZVNotices::forceUpdateMenubarItems, [&](const platform::Notification&) { ++redraws; });
    m.setShowMoonPhase(1);
    // Setting the same value again still posts a notice, unlike the option field, which stays
    // silent when nothing changes.
    m.setShowMoonPhase(1);
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(group()->value(M::showMoonPhaseKey).toLongLong(), 1);
}
