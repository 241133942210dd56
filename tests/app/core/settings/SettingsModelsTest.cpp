/*
 * Checks how settings travel between the store, the models built on RBPrefModelGeneric, the hub
 * that owns them, and two consumers: the hot-key registrar and the time engine. A model loads
 * while it is created, and its setters write to the store except while loading. A merge into the
 * store queues a reload, so a test must run the event loop before it looks at the models. The
 * stored settings have to be in place before the hub or a model is first created.
 */
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/settings/RBPrefSiriShortcutsModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// A model with one integer setting, counting its loading steps.
class CountingModel : public RBPrefModelGeneric {
public:
    using RBPrefModelGeneric::RBPrefModelGeneric;
    // Runs at creation but not on a reload, so the count stays at 1 after a merge.
    void beforeLoadPreferences() override { ++beforeLoads; }
    void loadPreferences() override
    {
        ++loads;
        // Recorded during the load because the flag is down again once the reload has finished.
        externalDuringLoad = isExternalUpdateOnGoing();
        // Loading goes through the ordinary setter, and whileLoading keeps that setter from
        // writing the value just read back to the store.
        whileLoading([this] { setValue(integerForKey("zvBackgroundColor")); });
    }
    void setValue(qint64 v)
    {
        value = v;
        updateIntegerForkey(v, "zvBackgroundColor");
    }
    // Lets a test call a setter in the loading state without a real load.
    template <class F> void whileLoadingForTest(F&& f) { whileLoading(std::forward<F>(f)); }
    int beforeLoads = 0;
    int loads = 0;
    bool externalDuringLoad = false;
    // Differs from the values the test stores, so a load that did not run cannot pass for one that
    // did.
    qint64 value = -1;
};

// processEvents handles what is pending and returns; the repeated passes give events posted by
// earlier ones a chance to run.
void drainMainQueue()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

using ModelTest = SettingsFixture;

TEST_F(ModelTest, LoadingWritesNothingAndExternalUpdatesReloadOnTheMainQueue)
{
    QXPreferencesDB& db = storeWith({ { "zvBackgroundColor", integer(2) } });
    std::unique_ptr<CountingModel> model(RBPrefModelGeneric::create<CountingModel>());
    EXPECT_EQ(model->beforeLoads, 1);
    EXPECT_EQ(model->loads, 1);
    EXPECT_EQ(model->value, 2);

    // A setter while loading changes the property only.
    const int writes = group()->writeCount();
    // The model shows 3 while the store keeps 2, so the two may differ until a setter runs outside
    // loading.
    model->whileLoadingForTest([&] { model->setValue(3); });
    EXPECT_EQ(model->value, 3);
    EXPECT_EQ(db.integerForKey("zvBackgroundColor"), 2);
    EXPECT_EQ(group()->writeCount(), writes);
    model->setValue(1);
    EXPECT_EQ(db.integerForKey("zvBackgroundColor"), 1);

    // The reload waits until the merge has returned, then sees every group of it.
    db.restorePreferencesWithDictionary(
        { { "zvBackgroundColor", integer(0) }, { "worldClocks", QVariantMap() } });
    EXPECT_EQ(model->loads, 1);
    drainMainQueue();
    // Two settings came in one merge, yet loads goes from 1 to 2: the reload happens once for the
    // merge and not once for each key.
    EXPECT_EQ(model->loads, 2);
    EXPECT_TRUE(model->externalDuringLoad);
    EXPECT_FALSE(model->isExternalUpdateOnGoing());
    EXPECT_EQ(model->value, 0);
    EXPECT_EQ(model->beforeLoads, 1);

    // A model gone before its queued reload runs is simply skipped.
    db.restorePreferencesWithDictionary({});
    // The reload is still queued when the model is destroyed, so draining would reach a dead
    // object if the queued call did not depend on the model's lifetime.
    model.reset();
    drainMainQueue();
}

TEST_F(ModelTest, HubCreatesEveryModelOnceAndReloadsThemAfterAMerge)
{
    QXPreferencesDB& db = storeWith({ { "zvCalendarVisible", integer(1) } });
    QXPreferencesModel& hub = QXPreferencesModel::sharedInstance();
    EXPECT_EQ(&hub, &QXPreferencesModel::sharedInstance());
    EXPECT_NE(hub.generalModel(), nullptr);
    EXPECT_NE(hub.menusModel(), nullptr);
    EXPECT_NE(hub.clockModel(), nullptr);
    EXPECT_NE(hub.worldClockModel(), nullptr);
    EXPECT_NE(hub.calendarModel(), nullptr);
    EXPECT_NE(hub.takeABreakModel(), nullptr);
    EXPECT_NE(hub.backupRestoreModel(), nullptr);
    EXPECT_NE(hub.accessibilityModel(), nullptr);
    EXPECT_NE(hub.widgetModel(), nullptr);
    // Asserted, where the others are expected, because the pointer is dereferenced just below.
    ASSERT_NE(hub.siriShortcutsModel(), nullptr);
    EXPECT_EQ(hub.aboutModel(), nullptr);
    EXPECT_FALSE(hub.siriShortcutsModel()->sirishortcutsLightTheme());
    EXPECT_FALSE(hub.siriShortcutsModel()->sirishortcutsDarkTheme());
    EXPECT_TRUE(hub.menusModel()->isCalendarPanelVisible());

    db.restorePreferencesWithDictionary({ { "zvClockTimeAndDateOptionsTime", integer(0x11) },
        { "zvTakeaBreakActive", integer(1) }, // machine-only: not merged
        { "gearPosition", integer(3) } });
    drainMainQueue();
    // 0x11 is the 24-hour bit 0x10 together with the analog bit 0x1, so both getters read 1.
    EXPECT_EQ(hub.clockModel()->use24h(), 1);
    EXPECT_EQ(hub.clockModel()->digitalAnalogTimeSettingAnalog(), 1);
    EXPECT_EQ(hub.menusModel()->gearPosition(), 3u);
    EXPECT_FALSE(hub.menusModel()->isTakeABreakOn());

    // The two theme flags are neither stored nor restored.
    hub.siriShortcutsModel()->setSirishortcutsDarkTheme(true);
    // Destroys the hub and its models but keeps the store, so a flag that had been saved would
    // come back in the new hub. The hub reference above is no longer valid.
    QXPreferencesModel::resetSharedInstanceForTesting();
    EXPECT_FALSE(QXPreferencesModel::sharedInstance().siriShortcutsModel()->sirishortcutsDarkTheme());
}

TEST_F(ModelTest, MainMenuModelKeepsDeleteModeOffWhileAddingACity)
{
    QXPreferencesDB& db = storeWith();
    std::unique_ptr<ZVMainMenuModel> menus(RBPrefModelGeneric::create<ZVMainMenuModel>());
    // A first run: everything off, delete mode allowed.
    EXPECT_FALSE(menus->isCalendarPanelVisible());
    EXPECT_FALSE(menus->isMeetingPlannerSliderVisible());
    EXPECT_FALSE(menus->isFloatingOnTop());
    EXPECT_FALSE(menus->isTakeABreakOn());
    EXPECT_EQ(menus->gearPosition(), 0u);
    EXPECT_TRUE(menus->isDeleteCityModeEnabled());
    // Reading defaults must not store them, or a first run would leave settings the user did not
    // choose.
    EXPECT_TRUE(settingsOnly().isEmpty());

    QSignalSpy visible(menus.get(), &ZVMainMenuModel::isDeleteCityModeVisibleChanged);
    menus->setIsDeleteCityModeVisible(true);
    menus->setIsAddCityPanelVisible(true);
    EXPECT_FALSE(menus->isDeleteCityModeVisible());
    EXPECT_FALSE(menus->isDeleteCityModeEnabled());
    // One change for switching the mode on and one for the add-city panel switching it off.
    EXPECT_EQ(visible.count(), 2);
    // Refused while the panel is open. Closing the panel allows the mode again but does not bring
    // it back by itself.
    menus->setIsDeleteCityModeVisible(true);
    EXPECT_FALSE(menus->isDeleteCityModeVisible());
    menus->setIsAddCityPanelVisible(false);
    EXPECT_TRUE(menus->isDeleteCityModeEnabled());
    EXPECT_FALSE(menus->isDeleteCityModeVisible());

    menus->setIsFloatingOnTop(true);
    menus->setGearPosition(7);
    menus->setAppCLMode(2);
    // The boolean is stored as the integer 1.
    EXPECT_EQ(db.integerForKey("zvIsFloating"), 1);
    EXPECT_EQ(db.integerForKey("gearPosition"), 7);
    EXPECT_EQ(menus->appCLMode(), 2u);
    EXPECT_FALSE(menus->isWidgetHosted());
}

TEST_F(ModelTest, HotKeyIsRegisteredOnlyForAStoredCombination)
{
    // An invalid stored value means the key is left out altogether, which differs from a stored
    // combination with empty characters.
    struct Case {
        const char* name;
        QVariant stored;
        bool registers;
    };
    const std::vector<Case> cases = {
        { "absent", {}, false },
        { "empty characters",
            QVariantMap { { "characters", QStringLiteral("") }, { "keyCode", integer(40) } }, false },
        { "characters not text", QVariantMap { { "characters", integer(4) } }, false },
        { "a combination", QVariantMap { { "characters", QStringLiteral("k") }, { "keyCode", integer(40) } },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEverything();
        storeWith(c.stored.isValid() ? QVariantMap { { "hotKeyCombined", c.stored } } : QVariantMap());
        QVariantMap received;
        int calls = 0;
        // The callback refers to locals of this pass. The next pass installs its own, and TearDown
        // clears the last one.
        JTWShortcutsRecorder::setRegistrar([&](const QString& id, const QVariantMap& combination) {
            ++calls;
            EXPECT_EQ(id, QStringLiteral("hotKeyCombined"));
            received = combination;
        });
        // Reads the combination from the store, so both the settings and the registrar must be in
        // place before this call.
        JTWShortcutsRecorder::registerActionKeyFromInit();
        EXPECT_EQ(calls, c.registers ? 1 : 0);
        if (c.registers) {
            EXPECT_EQ(received, c.stored.toMap());
        }
    }
}

// The time engine never reads the settings: the hub hands it the calendar options when its models
// load, when a model is set and when a merge reloads them.
TEST_F(ModelTest, TimeEngineFollowsTheCalendarModelOfTheHub)
{
    QXPreferencesDB& db = storeWith({ { "zvCalendarStartWeekOn", integer(3) } });
    QXPreferencesModel& hub = QXPreferencesModel::sharedInstance();
    QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
    EXPECT_EQ(engine.calendarStartingDay(), 3);

    // A setter reaches the engine at once, without the event loop; the merge further down takes
    // effect after draining.
    hub.calendarModel()->setCalendarStartWeekOn(6);
    EXPECT_EQ(engine.calendarStartingDay(), 6);
    EXPECT_EQ(engine.calendar().firstWeekday(), 6);

    db.restorePreferencesWithDictionary({ { "zvCalendarStartWeekOn", integer(2) } });
    drainMainQueue();
    EXPECT_EQ(engine.calendarStartingDay(), 2);

    // The engine is a shared instance that the fixture does not reset, so the day set here would
    // otherwise carry over into later tests.
    hub.calendarModel()->setCalendarStartWeekOn(0); // the locale's first weekday again
}
