/*
 * Checks how the appearance model carries values between its properties, the preferences suite and
 * the notices it posts. Each test starts from a suite cleared of the appearance keys. Some tests
 * call setters and read the suite back, others write the suite first and look at what the model
 * loaded. An observer in the fixture counts the watched notices by name, and tests clear the
 * counts when loading has already added to them. Values meant to be loaded must be in the suite
 * before the model is created or, for a running model, before the external-update notice is
 * posted.
 */
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferencesSuite.h"
#include "platform/core/SystemAppearance.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What a slot is expected to hold when its stored entry is missing, empty or of the wrong type.
const QString none = QStringLiteral("com.complication.none");
// The identifier that makes the time zone choice of a bottom slot available; the tests expect
// other identifiers to leave it disabled.
const QString zoneOffset = QStringLiteral("com.complication.timezoneoffset");

// SetUp removes exactly these keys, and the empty-settings test checks that loading creates none
// of them. A key that a test writes but that is absent here could carry its value into the next
// test.
const QStringList appearanceKeys = {
    "zvBackgroundColor",
    "zvWindowTransparency",
    "zvWindowColorAsMenuBar",
    "zvMenubarHighlightType",
    "zvCalendarIconColored",
    "zvInvertMoonPhaseColor",
    "zvAnalogClockType",
    "zvDigitalClockType",
    "zvTimeZoneForTimeZoneOffsetComplicationLeft",
    "zvTimeZoneForTimeZoneOffsetComplication",
    "unitClockComplications",
};

// A store without any appearance setting, a fixed system appearance and a count of the notices.
class AppearanceModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Models of the hub left by earlier tests would answer the same notices.
        QXPreferencesModel::resetSharedInstanceForTesting();
        QXPreferencesDB::resetSharedInstanceForTesting();
        // Created before the keys are removed, so anything its creation might put under them is
        // gone by the time a test builds its model.
        QXPreferencesDB::sharedInstance();
        auto suite = platform::PreferencesSuite::groupSuite();
        for (const QString& key : appearanceKeys)
            suite->remove(key);
        suite->synchronize();
        // A fixed value keeps the results independent of the machine's theme. For a model that
        // follows the menu bar, false gives colour 1 and true gives colour 0.
        platform::SystemAppearance::setOverrideForTesting(false);
        for (const char* name : { "QXForceUpdateMenubarItems", "QXForceUpdateWorldClockComplication" }) {
            // The callback captures the fixture, so the registration must not outlive it; TearDown
            // removes it through the same observer object.
            platform::NotificationCenter::defaultCenter().addObserver(&observer, QString::fromLatin1(name),
                [this](const platform::Notification& notice) { ++notices[notice.name]; });
        }
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        platform::SystemAppearance::setOverrideForTesting(std::nullopt);
    }

    std::unique_ptr<RBPrefAppearanceModel> makeModel()
    {
        // The caller owns the raw pointer from create(). Holding it here destroys the model at the
        // end of its scope, so in a loop the previous case's model no longer answers notices.
        return std::unique_ptr<RBPrefAppearanceModel>(RBPrefModelGeneric::create<RBPrefAppearanceModel>());
    }
    static QVariant stored(const QString& key)
    {
        // Reads the suite and not the model, so a test can tell a value that was stored from one
        // that is only held in memory.
        return platform::PreferencesSuite::groupSuite()->value(key);
    }
    static void store(const QString& key, const QVariant& value)
    {
        platform::PreferencesSuite::groupSuite()->setValue(key, value);
        platform::PreferencesSuite::groupSuite()->synchronize();
    }

    QObject observer;
    QMap<QString, int> notices;
};

// Each slot is stored as a list with one identifier. Left, bottom, right and top-left here
// correspond to the model's bottom-left, bottom-right, top-right and top-left slots, in that
// order.
QVariantMap slotDictionary(
    const QString& left, const QString& bottom, const QString& right, const QString& topLeft, bool digital)
{
    return { { "leftComplications", QVariantList { left } },
        { "bottomComplications", QVariantList { bottom } }, { "rightComplications", QVariantList { right } },
        { "topleftComplications", QVariantList { topLeft } }, { "isDigital", digital } };
}

TEST_F(AppearanceModelTest, EmptySettingsLoadDefaultsAndStoreNothing)
{
    auto model = makeModel();
    EXPECT_EQ(model->windowColor(), 0);
    EXPECT_EQ(model->windowTransparency(), 0);
    EXPECT_TRUE(model->windowColorisEnabled());
    EXPECT_EQ(model->digitalAnalogAnalog(), 1);
    EXPECT_EQ(model->digitalAnalogDigital(), 0);
    // The model offers a complete dictionary although the suite has none; the loop below shows
    // that this default stays in memory.
    EXPECT_EQ(model->complicationDictionary(), slotDictionary(none, none, none, none, false));
    for (const QString& key : appearanceKeys)
        EXPECT_FALSE(platform::PreferencesSuite::groupSuite()->contains(key)) << key.toStdString();
    // The three menu-bar switches tell the menu bar on every load; the complications are not told.
    EXPECT_EQ(notices.value("QXForceUpdateMenubarItems"), 3);
    EXPECT_EQ(notices.value("QXForceUpdateWorldClockComplication"), 0);
    EXPECT_EQ(model->timeZonesComplicationList().size(), 11);
    EXPECT_EQ(
        model->complicationsIdentifiersToLabelText().value("com.complication.sunrise"), "Sunrise/Sunset");
}

TEST_F(AppearanceModelTest, StoredSlotsLoadWithDamagedSlotsAsNone)
{
    struct Case {
        const char* name;
        QVariantMap stored;
        QStringList expected; // bottom-left, bottom-right, top-right, top-left
        qint64 digital;
    };
    const Case cases[] = {
        { "all slots",
            slotDictionary("com.complication.country", zoneOffset, "com.complication.date",
                "com.complication.sunrise", true),
            { "com.complication.country", zoneOffset, "com.complication.date", "com.complication.sunrise" },
            1 },
        { "empty array", { { "rightComplications", QVariantList {} }, { "isDigital", 1 } },
            { none, none, none, none }, 1 },
        { "empty string", { { "leftComplications", QVariantList { "" } } }, { none, none, none, none }, 0 },
        { "not an array", { { "leftComplications", "com.complication.country" } }, { none, none, none, none },
            0 },
        { "not a string", { { "bottomComplications", QVariantList { 5 } } }, { none, none, none, none }, 0 },
        { "absent digital flag reads analog",
            { { "topleftComplications", QVariantList { "com.complication.date" } } },
            { none, none, none, "com.complication.date" }, 0 },
    };
    for (const Case& c : cases) {
        // Replaces the whole dictionary, so no slot of the previous case is left for this one.
        store("unitClockComplications", c.stored);
        auto model = makeModel();
        const QStringList got
            = { model->bottomLeftComplicationIdentifier(), model->bottomRightComplicationIdentifier(),
                  model->topRightComplicationIdentifier(), model->topLeftComplicationIdentifier() };
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(model->digitalAnalogDigital(), c.digital) << c.name;
        // The two properties are complements: a stored flag of 1 must give digital 1 and analog 0.
        EXPECT_EQ(model->digitalAnalogAnalog(), 1 - c.digital) << c.name;
        // Only the bottom-right slot governs this property, hence index 1. The "all slots" case is
        // the one that enables it.
        EXPECT_EQ(model->timeZoneForRightComplicationisEnabled(), c.expected[1] == zoneOffset) << c.name;
        // Compared with the raw input, so a damaged entry such as the list holding 5 must still be
        // stored as it was, although the model shows the slot as none.
        EXPECT_EQ(stored("unitClockComplications").toMap(), c.stored)
            << c.name << ": loading rewrote the slots";
    }
}

TEST_F(AppearanceModelTest, SlotChoicesRebuildAndStoreTheDictionary)
{
    auto model = makeModel();
    model->setBottomLeftComplicationIdentifier(zoneOffset);
    EXPECT_TRUE(model->timeZoneForLeftComplicationisEnabled());
    EXPECT_FALSE(model->timeZoneForRightComplicationisEnabled());
    EXPECT_EQ(stored("unitClockComplications").toMap(), slotDictionary(zoneOffset, none, none, none, false));

    model->setBottomLeftComplicationIdentifier("com.complication.country");
    EXPECT_FALSE(model->timeZoneForLeftComplicationisEnabled());

    // Setting one half of the pair moves the other and turns isDigital true, while the slot chosen
    // before stays in the dictionary.
    model->setDigitalAnalogDigital(1);
    EXPECT_EQ(model->digitalAnalogAnalog(), 0);
    EXPECT_EQ(
        model->complicationDictionary(), slotDictionary("com.complication.country", none, none, none, true));
    EXPECT_EQ(stored("unitClockComplications").toMap(), model->complicationDictionary());

    QSignalSpy digitalSpy(model.get(), &RBPrefAppearanceModel::digitalAnalogDigitalChanged);
    // Analog is already 0 here, so the setter must return without a signal; setting it to 1
    // afterwards does flip the pair.
    model->setDigitalAnalogAnalog(0); // already digital
    EXPECT_EQ(digitalSpy.count(), 0);
    model->setDigitalAnalogAnalog(1);
    EXPECT_EQ(model->digitalAnalogDigital(), 0);
    EXPECT_EQ(stored("unitClockComplications").toMap().value("isDigital").toBool(), false);
}

TEST_F(AppearanceModelTest, TransparencyMakesColourBindingsRedrawWithoutChangingTheColour)
{
    auto model = makeModel();
    model->setWindowColor(2);
    // The slot calls the getter during the signal, so the list holds what a colour binding would
    // read at each emission.
    QList<qint64> seen;
    QObject::connect(
        model.get(), &RBPrefAppearanceModel::windowColorChanged, [&] { seen << model->windowColor(); });
    model->setWindowTransparency(1);
    // One transparency change signals the colour twice, first reading -1 and then the real 2. A
    // binding that compares values therefore sees a difference and redraws. The -1 must not reach
    // the suite, which still holds 2.
    EXPECT_EQ(seen, (QList<qint64> { -1, 2 }));
    EXPECT_EQ(stored("zvWindowTransparency").toLongLong(), 1);
    EXPECT_EQ(stored("zvBackgroundColor").toLongLong(), 2);

    seen.clear();
    model->setWindowColor(2); // the same colour again changes nothing
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(AppearanceModelTest, FollowingTheMenuBarTakesTheSystemAppearance)
{
    store("zvBackgroundColor", 3);
    store("zvWindowColorAsMenuBar", 1);
    platform::SystemAppearance::setOverrideForTesting(false);
    auto model = makeModel();
    EXPECT_EQ(model->windowColor(), 1) << "the system appearance overrides the stored colour at load";
    EXPECT_FALSE(model->windowColorisEnabled());
    EXPECT_EQ(stored("zvBackgroundColor").toLongLong(), 3) << "loading stores nothing";

    // Switching the following off keeps the colour in use, 1, and does not bring back the stored
    // 3. It only makes the colour selectable again.
    model->setWindowColorAsMenubar(0);
    EXPECT_EQ(model->windowColor(), 1);
    EXPECT_TRUE(model->windowColorisEnabled());

    platform::SystemAppearance::setOverrideForTesting(true);
    // Unlike loading, switching the following on through the setter stores the colour it takes:
    // the override true gives 0, which replaces the 3 in the suite.
    model->setWindowColorAsMenubar(1);
    EXPECT_EQ(model->windowColor(), 0);
    EXPECT_EQ(stored("zvBackgroundColor").toLongLong(), 0);
    EXPECT_EQ(stored("zvWindowColorAsMenuBar").toLongLong(), 1);
}

TEST_F(AppearanceModelTest, WidgetHostedColoursAreNotStored)
{
    auto model = makeModel();
    // Must come before the colour is set: from then on the model takes the colour for itself but
    // keeps it out of the suite.
    model->setIsWidgetHosted(true);
    model->setWindowColor(3);
    EXPECT_EQ(model->windowColor(), 3);
    EXPECT_FALSE(platform::PreferencesSuite::groupSuite()->contains("zvBackgroundColor"));
}

TEST_F(AppearanceModelTest, SwitchesStoreAndNotify)
{
    auto model = makeModel();
    // Creating the model has already posted three menu bar notices; without clearing, the count
    // below would be 6.
    notices.clear();
    model->setMenubarHighlightType(2);
    model->setCalendarIconColored(1);
    model->setInvertMoonPhaseEmisphere(1);
    EXPECT_EQ(notices.value("QXForceUpdateMenubarItems"), 3);
    model->setTimeZoneForLeftComplication(6);
    model->setTimeZoneForRightComplication(9);
    EXPECT_EQ(notices.value("QXForceUpdateWorldClockComplication"), 2);
    model->setAnalogClockType(2);
    model->setDigitalClockType(1);
    // The left zone has its own suffixed key and the right zone uses the key without suffix, so
    // different values, 6 and 9, would reveal a mix-up.
    const QList<QPair<QString, qint64>> expected = {
        { "zvMenubarHighlightType", 2 },
        { "zvCalendarIconColored", 1 },
        { "zvInvertMoonPhaseColor", 1 },
        { "zvTimeZoneForTimeZoneOffsetComplicationLeft", 6 },
        { "zvTimeZoneForTimeZoneOffsetComplication", 9 },
        { "zvAnalogClockType", 2 },
        { "zvDigitalClockType", 1 },
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key).toLongLong(), value) << key.toStdString();
}

TEST_F(AppearanceModelTest, ExternalUpdateReloadsWithNotices)
{
    auto model = makeModel();
    store("zvTimeZoneForTimeZoneOffsetComplicationLeft", 4);
    store("unitClockComplications", slotDictionary(none, zoneOffset, none, none, true));
    // Drops the notices from the first load, so the 3 below belongs to a single reload.
    notices.clear();
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("ZVPreferencesClockDidUpdateExternally"));
    // The reload need not be finished when post() returns, so the test waits for the stored 4 to
    // appear in the model before it checks the rest.
    ASSERT_TRUE(zvtest::waitUntil([&] { return model->timeZoneForLeftComplication() == 4; }));
    EXPECT_EQ(model->bottomRightComplicationIdentifier(), zoneOffset);
    EXPECT_EQ(model->digitalAnalogDigital(), 1);
    EXPECT_EQ(notices.value("QXForceUpdateMenubarItems"), 3);
    // Loading suppresses the complication notice, also on a reload.
    EXPECT_EQ(notices.value("QXForceUpdateWorldClockComplication"), 0);
}

} // namespace
