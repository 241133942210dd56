/*
 * Checks how the take-a-break settings model turns stored choices into durations, quotes, menu bar
 * notices and sounds. Each fixture test writes settings into the store, builds a model from them
 * and then compares the getters, and where it matters the stored values read back through group().
 * The quote tests depend on a small quotes.plist that the fixture writes into the test bundle
 * before a model exists. The sound test stands apart: it uses no fixture, lays out its own sound
 * theme under XDG_DATA_HOME and swaps the player for a recorder.
 */
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/RBPrefTakeABreakModel.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemSounds.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Adds a quotes file with one entry per category to the settings fixture, so a test can tell from
// the quote text which category it came from.
class TakeABreakModelTest : public SettingsFixture {
protected:
    // The base set-up runs first because bundleResourcePath must already lead into the test bundle
    // when the file is written.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        QVariantMap quotes;
        quotes.insert(QStringLiteral("Love"),
            QVariantList { QVariantMap { { "Quote", "Love one" }, { "Author", "L" } } });
        quotes.insert(QStringLiteral("Wisdom"),
            QVariantList { QVariantMap { { "Quote", "Wise one" }, { "Author", "W" } } });
        // These six categories share one text, so only Love and Wisdom can be told apart by their
        // quote.
        for (const char* name : { "Inspirational", "Life", "Motivational", "Positive", "Art", "Music" })
            quotes.insert(QString::fromLatin1(name),
                QVariantList { QVariantMap { { "Quote", "Other" }, { "Author", "O" } } });
        // A fatal assertion, since the quote tests would otherwise fail later for a reason that is
        // hard to trace.
        ASSERT_TRUE(platform::PropertyList::writeFileAtomically(
            bundleResourcePath(QStringLiteral("quotes.plist")), quotes));
    }

    // Stores the settings before creating the model, because the tests expect the new model to
    // have picked them up without any setter call. The caller owns the result.
    std::unique_ptr<RBPrefTakeABreakModel> model(const QVariantMap& settings = {})
    {
        storeWith(settings);
        return std::unique_ptr<RBPrefTakeABreakModel>(RBPrefModelGeneric::create<RBPrefTakeABreakModel>());
    }
};

} // namespace

TEST_F(TakeABreakModelTest, DurationsFromChoices)
{
    // Lengths are in seconds, while the stored custom values are minutes: a custom break of 7
    // gives 7 * 60 = 420.
    struct Case {
        QVariantMap settings;
        float work, shortBreak, longBreak;
        qint64 iterations;
    };
    // Choice 10 selects the custom length; the other values are positions in a list. A position
    // with no length of its own gives the fallback, 1500 for work (choice 7) and 120 for breaks
    // (choice 5), and a custom value of zero or less gives the same fallbacks. Work with nothing
    // stored is 1800, so the default and the fallback differ there. A long-break-after choice of 9
    // gives 0 iterations, while choice 1 gives 2.
    const Case cases[] = {
        { {}, 1800, 120, 120, 4 },
        { { { "tbWorkDuration", integer(10) }, { "tbCustomWorkDuration", integer(0) } }, 1500, 120, 120, 4 },
        { { { "tbBreakDuration", integer(10) }, { "tbCustomBreakDuration", integer(7) } }, 1800, 420, 120,
            4 },
        { { { "tbWorkDuration", integer(7) }, { "tbLongBreakAfter", integer(9) } }, 1500, 120, 120, 0 },
        { { { "tbWorkDuration", integer(4) }, { "tbLongBreakDuration", integer(3) },
              { "tbLongBreakAfter", integer(1) } },
            7200, 120, 900, 2 },
        { { { "tbBreakDuration", integer(5) }, { "tbLongBreakDuration", integer(10) },
              { "tbCustomLongBreakDuration", integer(-3) } },
            1800, 120, 120, 4 },
        // Restored custom lengths are held to what the pane's fields hold: 1 to 240 minutes of
        // work, 1 to 60 of break; a short one stays as it is.
        { { { "tbWorkDuration", integer(10) }, { "tbCustomWorkDuration", integer(1) },
              { "tbBreakDuration", integer(10) }, { "tbCustomBreakDuration", integer(600) } },
            60, 3600, 120, 4 },
        { { { "tbWorkDuration", integer(10) }, { "tbCustomWorkDuration", integer(100000) },
              { "tbLongBreakDuration", integer(10) }, { "tbCustomLongBreakDuration", integer(1) } },
            14400, 120, 60, 4 },
    };
    for (const Case& c : cases) {
        // Clears what the previous case stored, so that keys a case leaves out really are absent.
        SettingsFixture::resetEverything();
        auto m = model(c.settings);
        EXPECT_EQ(m->workDurationSecond(), c.work);
        EXPECT_EQ(m->shortBreakDurationSecond(), c.shortBreak);
        EXPECT_EQ(m->longBreakDurationSecond(), c.longBreak);
        EXPECT_EQ(m->shortBreakIteration(), c.iterations);
    }
}

TEST_F(TakeABreakModelTest, SettersStoreAndRecompute)
{
    auto m = model();
    // Choice 10 makes the custom length count; without it the 7 minutes set next would not be the
    // running length.
    m->setShortBreak(10);
    m->setCustomShortBreakDuration(7);
    EXPECT_EQ(m->shortBreakDurationSecond(), 420.0f);
    EXPECT_EQ(group()->value(QStringLiteral("tbBreakDuration")).toLongLong(), 10);
    EXPECT_EQ(group()->value(QStringLiteral("tbCustomBreakDuration")).toLongLong(), 7);
    // A typed length below the field's minimum is stored and is the length that runs.
    m->setWorkDuration(10);
    m->setCustomWorkDuration(5);
    EXPECT_EQ(m->workDurationSecond(), 300.0f);
    EXPECT_EQ(group()->value(QStringLiteral("tbCustomWorkDuration")).toLongLong(), 5);

    // The quote has no author on purpose: the list must come back from the store exactly as given,
    // with no key added.
    const QVariantList quotes { QVariantMap { { "Quote", "Mine" } } };
    m->setCustomQuotes(quotes);
    EXPECT_EQ(group()->value(QStringLiteral("zvCustomQuotes")).toList(), quotes);
    EXPECT_EQ(m->workDurations().size(), 7);
    EXPECT_EQ(m->shortDurations().size(), 5);
    EXPECT_EQ(m->longDurations().last(), QStringLiteral("Custom"));
    EXPECT_EQ(m->longAfters().size(), 9);
    EXPECT_EQ(m->longAfters().first(), QStringLiteral("4 Short Breaks"));
}

// The status item rebuilds its modules on the notice and reads the flag right then: it must find
// the value just set, on and off alike.
TEST_F(TakeABreakModelTest, MenuBarSwitchAsksForARebuildEvenWhileLoading)
{
    QObject observer;
    QList<qint64> seen;
    // Stays null until the model has been built, so a notice posted during loading is recorded as
    // -1 instead of reading through a missing pointer.
    RBPrefTakeABreakModel* current = nullptr;
    platform::NotificationCenter::defaultCenter().addObserver(&observer,
        QStringLiteral("QXForceUpdateMenubarItems"),
        [&](const platform::Notification&) { seen << (current ? current->showInMenubar() : -1); });
    auto m = model({ { "tbShowInMenubar", integer(1) } });
    // Loading a stored 1 posts exactly one notice, before any setter is called.
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(m->showInMenubar(), 1);
    current = m.get();
    m->setShowInMenubar(0);
    m->setShowInMenubar(1);
    m->setShowInMenubar(0);
    // Skips the entry from loading. Each setter call must add one entry holding the new value,
    // which fails if the notice is posted before the flag changes.
    EXPECT_EQ(seen.mid(1), (QList<qint64> { 0, 1, 0 }));
    EXPECT_EQ(group()->value(QStringLiteral("tbShowInMenubar")).toLongLong(), 0);
}

TEST_F(TakeABreakModelTest, QuoteSources)
{
    auto m = model();
    m->setQuoteStyle(2); // Love
    EXPECT_EQ(m->quoteCategory(), QStringLiteral("Love"));
    EXPECT_EQ(m->quoteTextAndAuthorToDisplay().value(QStringLiteral("quoteText")).toString(),
        QStringLiteral("Love one"));

    m->setQuoteStyle(9); // the user's own, none yet: a quote of the bundle
    EXPECT_EQ(m->quoteCategory(), QString());
    // Any bundled quote may be shown here, so only the presence of a text is checked.
    EXPECT_FALSE(m->quoteTextAndAuthorToDisplay().value(QStringLiteral("quoteText")).toString().isEmpty());

    // The style is still 9, so the imported list now replaces the bundled quotes, and the missing
    // author becomes an empty string.
    m->setCustomQuotes({ QVariantMap { { "Quote", "Imported without author" } } });
    const QVariantMap shown = m->quoteTextAndAuthorToDisplay();
    EXPECT_EQ(shown.value(QStringLiteral("quoteText")).toString(), QStringLiteral("Imported without author"));
    EXPECT_EQ(shown.value(QStringLiteral("quoteAuthor")).toString(), QString());

    // Style 8 does not promise one particular category, so the test only asks that the result is a
    // member of the known list.
    m->setQuoteStyle(8);
    EXPECT_TRUE(RBPrefTakeABreakModel::quotesCategoryUntranslated().contains(m->quoteCategory()));

    // No quotes file at all: empty strings, no failure.
    QFile::remove(bundleResourcePath(QStringLiteral("quotes.plist")));
    platform::Bundle::setRootForTesting(m_bundle->path() + QStringLiteral("/nowhere"));
    m->setQuoteStyle(1);
    // Both keys stay in the map even when there is nothing to show, so a reader of the map finds
    // them in every case.
    EXPECT_EQ(m->quoteTextAndAuthorToDisplay(),
        (QVariantMap { { "quoteText", QString() }, { "quoteAuthor", QString() } }));
}

TEST(SystemSounds, ListsThemeSoundsAndPlaysByName)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // Stops before any file is made: with an empty value the paths built below would begin at the
    // file system root.
    ASSERT_FALSE(data.isEmpty());
    QDir(data).mkpath(QStringLiteral("sounds/theme/stereo"));
    for (const char* name :
        { "sounds/theme/stereo/bell.oga", "sounds/theme/stereo/alarm.wav", "sounds/theme/readme.txt" }) {
        QFile f(data + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Names come back without folder or extension, and the text file is left out.
    const QStringList sounds = RBPrefTakeABreakModel::systemSounds();
    EXPECT_TRUE(sounds.contains(QStringLiteral("alarm")));
    EXPECT_TRUE(sounds.contains(QStringLiteral("bell")));
    EXPECT_FALSE(sounds.contains(QStringLiteral("readme")));
    EXPECT_TRUE(std::is_sorted(sounds.begin(), sounds.end()));

    QStringList played;
    // Records the path in place of playing it, so the test needs no audio device.
    platform::SystemSounds::setPlayerForTesting([&](const QString& path) { played << path; });
    RBPrefTakeABreakModel::playSoundNamed(QStringLiteral("bell"));
    RBPrefTakeABreakModel::playSoundNamed(QString()); // sound index 0: nothing
    RBPrefTakeABreakModel::playSoundNamed(QStringLiteral("no such sound"));
    // Removes the recorder before the fatal check below, which may leave the test early; the
    // recorder refers to the local list and must not outlive it.
    platform::SystemSounds::setPlayerForTesting({});
    ASSERT_EQ(played.size(), 1);
    EXPECT_TRUE(played[0].endsWith(QStringLiteral("/bell.oga")));
    EXPECT_EQ(RBPrefTakeABreakModel::urlForSound(QStringLiteral("bell")), played[0]);
}
