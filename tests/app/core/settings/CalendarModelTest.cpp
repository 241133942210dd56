#include "app/core/calendaraccess/QXEventAccess.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferencesSuite.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The group suite outlives a single test, so SetUp removes these keys to bring back the defaults.
// A test that stores a further key has to add it here, or its value leaks into the next test.
const QStringList calendarKeys = {
    "zvShowCalendarEvents",
    "zvWhatsNextOnScheduleComplication",
    "zvWhatsCurrentOnScheduleComplication",
    "zvShowCalendarWeek",
    "zvCalendarStyle",
    "zvMinimumDaysFirstWeekISO8601",
    "zvCalendarStartWeekOn",
    "qxPrefzvCalendarYearlyQuarterStart",
    "zvAlternateCalendar",
    "zvCalendarCollapsingState",
};

// An event access whose authorisation the test decides.
class FakeEventAccess : public QXEventAccess {
public:
    int status = fullAccess;
    // Counts the calls of forgetFetchedEvents(). Loading a model may already raise it, so compare
    // it with an earlier reading rather than with a fixed number.
    int turnedOff = 0;

    int authorizationStatus() const override { return status; }
    // Completes before returning, so a test can check the outcome of a request on the very next
    // line. Any status other than fullAccess counts as a refusal.
    void requestAccess(std::function<void(bool)> completion) override { completion(status == fullAccess); }
    // Changes the store's answer and has the access publish it, as a change in the system would.
    void changeStatus(int newStatus)
    {
        status = newStatus;
        checkIfStoreAuthorized();
    }

protected:
    void forgetFetchedEvents() override { ++turnedOff; }
};

class CalendarModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Models of the hub left by earlier tests would answer the same notices.
        QXPreferencesModel::resetSharedInstanceForTesting();
        // Drop the old settings object before the keys are removed, so that no values held by it
        // carry over into this test.
        QXPreferencesDB::resetSharedInstanceForTesting();
        QXPreferencesDB::sharedInstance();
        auto suite = platform::PreferencesSuite::groupSuite();
        for (const QString& key : calendarKeys)
            suite->remove(key);
        suite->synchronize();
        // The fake works out its authorisation before it is installed, so a model created later
        // finds an access that already has an answer.
        access.checkIfStoreAuthorized();
        QXEventAccess::setSharedInstance(&access);
        platform::NotificationCenter::defaultCenter().addObserver(&observer,
            QStringLiteral("QXLocaleDidUpdate"), [this](const platform::Notification& notice) {
                // Only this test's model counts: shared objects of other tests may hold models too.
                if (notice.object == tracked)
                    ++localeNotices;
            });
    }
    void TearDown() override
    {
        // The fake is a member of the fixture and dies with it, so the shared pointer has to let
        // go of it first. The observer goes for the same reason: its callback captures this.
        QXEventAccess::setSharedInstance(nullptr);
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    }

    std::unique_ptr<RBPrefCalendarModel> makeModel()
    {
        auto model = std::unique_ptr<RBPrefCalendarModel>(RBPrefModelGeneric::create<RBPrefCalendarModel>());
        // The observer compares notice.object with this pointer, so a test that counts notices
        // must get its model here. With several models, the one made last is counted.
        tracked = model.get();
        return model;
    }
    static QVariant stored(const QString& key)
    {
        // Reads the suite directly, past the model. A missing key gives an invalid QVariant, which
        // toLongLong() turns into 0; use contains() or compare QVariants where absent and 0 must
        // differ.
        return platform::PreferencesSuite::groupSuite()->value(key);
    }
    static void store(const QString& key, const QVariant& value)
    {
        platform::PreferencesSuite::groupSuite()->setValue(key, value);
        platform::PreferencesSuite::groupSuite()->synchronize();
    }
    void storeEventsOn()
    {
        // Call this before makeModel(). With all three keys at 1, a later 0 in the store proves
        // that the model changed them and did not merely find them empty.
        store("zvShowCalendarEvents", 1);
        store("zvWhatsNextOnScheduleComplication", 1);
        store("zvWhatsCurrentOnScheduleComplication", 1);
    }
    // Checks the switch in three places: the model's values with their enable states, the stored
    // keys, and the access itself. The name only labels the failing case in the output.
    void expectEventsOff(const RBPrefCalendarModel& model, const char* name)
    {
        EXPECT_EQ(model.showCalendarEvents(), 0) << name;
        EXPECT_EQ(model.whatNextOnScheduleComplication(), 0) << name;
        EXPECT_EQ(model.whatCurrentOnScheduleComplication(), 0) << name;
        EXPECT_FALSE(model.whatNextOnScheduleComplicationisEnabled()) << name;
        EXPECT_FALSE(model.whatCurrentOnScheduleComplicationisEnabled()) << name;
        for (const char* key : { "zvShowCalendarEvents", "zvWhatsNextOnScheduleComplication",
                 "zvWhatsCurrentOnScheduleComplication" })
            EXPECT_EQ(stored(key).toLongLong(), 0) << name << " " << key;
        EXPECT_TRUE(access.isAccessTurnedOff()) << name;
    }

    FakeEventAccess access;
    QObject observer;
    int localeNotices = 0;
    // Compared by address and not dereferenced, so it may still hold the address of a model that
    // has already been destroyed.
    QObject* tracked = nullptr;
};

struct AuthorizationCase {
    const char* name;
    int status;
};
const AuthorizationCase refusedAuthorizations[] = {
    { "not determined", QXEventAccess::notDetermined },
    { "denied", QXEventAccess::denied },
    { "restricted", QXEventAccess::restricted },
};

TEST_F(CalendarModelTest, MissingAuthorizationAtLaunchSwitchesEventsOffAndStoresIt)
{
    for (const AuthorizationCase& c : refusedAuthorizations) {
        // Needed in every pass, because the previous one left the three keys at 0.
        storeEventsOn();
        // Set directly, without changeStatus(), so that nothing is published and the model has to
        // find the refusal while it loads.
        access.status = c.status;
        auto model = makeModel();
        EXPECT_EQ(model->isCalendarAuthorized(), c.status) << c.name;
        expectEventsOff(*model, c.name);
    }
}

TEST_F(CalendarModelTest, AuthorizationLostWhileRunningSwitchesEventsOff)
{
    for (const AuthorizationCase& c : refusedAuthorizations) {
        storeEventsOn();
        // The previous pass ended with a refusal, so full access is restored before the new model
        // loads. The checks below confirm that events start switched on.
        access.status = QXEventAccess::fullAccess;
        auto model = makeModel();
        ASSERT_EQ(model->showCalendarEvents(), 1) << c.name;
        EXPECT_TRUE(model->whatNextOnScheduleComplicationisEnabled()) << c.name;
        EXPECT_EQ(model->whatCurrentOnScheduleComplication(), 1) << c.name;
        access.changeStatus(c.status);
        expectEventsOff(*model, c.name);
    }
}

// The real access arrives after the settings have loaded; the model follows it, and goes back to
// the stand-in when it leaves.
TEST_F(CalendarModelTest, AnAccessInstalledAfterLoadingIsFollowed)
{
    storeEventsOn();
    auto model = makeModel();
    ASSERT_EQ(model->showCalendarEvents(), 1);

    FakeEventAccess later;
    later.status = QXEventAccess::fullAccess;
    later.checkIfStoreAuthorized();
    QXEventAccess::setSharedInstance(&later);
    // If the model still listened to the first access, this denial would switch events off and
    // both checks below would fail.
    access.changeStatus(QXEventAccess::denied); // the access no longer in use is not followed
    EXPECT_EQ(model->isCalendarAuthorized(), QXEventAccess::fullAccess);
    EXPECT_EQ(model->showCalendarEvents(), 1);

    later.changeStatus(QXEventAccess::restricted);
    EXPECT_EQ(model->isCalendarAuthorized(), QXEventAccess::restricted);
    EXPECT_EQ(model->showCalendarEvents(), 0);
}

TEST_F(CalendarModelTest, TurningEventsOnAsksTheAccessWhoseAnswerSetsTheControls)
{
    auto model = makeModel();
    EXPECT_FALSE(model->whatNextOnScheduleComplicationisEnabled());

    // The fake grants the request inside this call, so the dependent controls are already enabled
    // when it returns.
    model->setShowCalendarEvents(1);
    EXPECT_FALSE(access.isAccessTurnedOff());
    EXPECT_EQ(model->isCalendarAuthorized(), 1);
    EXPECT_TRUE(model->whatNextOnScheduleComplicationisEnabled());
    EXPECT_TRUE(model->whatCurrentOnScheduleComplicationisEnabled());
    EXPECT_EQ(stored("zvShowCalendarEvents").toLongLong(), 1);

    // Both options go to 1 first, so the zeros below show that switching events off cleared them.
    model->setWhatNextOnScheduleComplication(1);
    model->setWhatCurrentOnScheduleComplication(1);
    const int turnedOffBefore = access.turnedOff;
    model->setShowCalendarEvents(0);
    EXPECT_EQ(model->whatNextOnScheduleComplication(), 0);
    EXPECT_EQ(model->whatCurrentOnScheduleComplication(), 0);
    EXPECT_EQ(stored("zvWhatsNextOnScheduleComplication").toLongLong(), 0);
    EXPECT_GT(access.turnedOff, turnedOffBefore);
    EXPECT_TRUE(access.isAccessTurnedOff());
}

TEST_F(CalendarModelTest, TurningEventsOnWithoutAccessLeavesThemOffInTheStore)
{
    auto model = makeModel();
    // The model has loaded under full access and is not told of this change; it learns of the
    // refusal from the answer to its own request.
    access.status = QXEventAccess::denied;
    model->setShowCalendarEvents(1);
    // The refusal arrives while the switch is being turned on; the store must not keep the "on".
    expectEventsOff(*model, "denied");
}

TEST_F(CalendarModelTest, MinimumDaysDefaultToFourWithoutBeingStored)
{
    // The absent key must come first, since nothing removes the key between passes. Both an absent
    // key and a stored 0 read as 4, and the store must afterwards hold just what it held before:
    // loading does not write the default back.
    for (const QVariant& storedValue : { QVariant(), QVariant(0) }) {
        if (storedValue.isValid())
            store("zvMinimumDaysFirstWeekISO8601", storedValue);
        auto model = makeModel();
        EXPECT_EQ(model->calendarWeekMinimumDays(), 4);
        EXPECT_EQ(stored("zvMinimumDaysFirstWeekISO8601"), storedValue);
    }
    auto model = makeModel();
    model->setCalendarWeekMinimumDays(1);
    EXPECT_EQ(stored("zvMinimumDaysFirstWeekISO8601").toLongLong(), 1);
    // A second model reads the 1 from the store, which shows that a real choice is kept and not
    // replaced by the default.
    EXPECT_EQ(makeModel()->calendarWeekMinimumDays(), 1);
}

TEST_F(CalendarModelTest, WeekStyleMirrorsAndEnableStates)
{
    auto model = makeModel();
    // The two style properties mirror a single stored key, zvCalendarStyle: 0 is standard and 1 is
    // ISO. Setting one flips the other, and no separate key is written for the standard side.
    EXPECT_EQ(model->calendarWeekStyleStandard(), 1);
    EXPECT_EQ(model->calendarWeekStyleISO(), 0);
    EXPECT_FALSE(model->calendarWeekStyleISOisEnabled());

    // Choosing ISO enables the minimum days at once, even while week numbers are hidden.
    model->setCalendarWeekStyleISO(1);
    EXPECT_EQ(model->calendarWeekStyleStandard(), 0);
    EXPECT_TRUE(model->calendarWeekMinimumDaysisEnabled());
    EXPECT_EQ(stored("zvCalendarStyle").toLongLong(), 1);

    // The week numbers were hidden already, yet setting 0 again recomputes the enable states and
    // disables the minimum days. They need both visible week numbers and the ISO style.
    model->setShowCalendarWeek(0);
    EXPECT_FALSE(model->calendarWeekMinimumDaysisEnabled());
    model->setShowCalendarWeek(1);
    EXPECT_TRUE(model->calendarWeekStyleISOisEnabled());
    EXPECT_TRUE(model->calendarWeekStyleStandardisEnabled());
    EXPECT_TRUE(model->calendarWeekMinimumDaysisEnabled());

    model->setCalendarWeekStyleStandard(1);
    EXPECT_EQ(model->calendarWeekStyleISO(), 0);
    EXPECT_FALSE(model->calendarWeekMinimumDaysisEnabled());
    EXPECT_EQ(stored("zvCalendarStyle").toLongLong(), 0);
    EXPECT_FALSE(platform::PreferencesSuite::groupSuite()->contains("zvCalendarStyleStandard"));
}

TEST_F(CalendarModelTest, WeekAndQuarterRulesNotifyExceptAtFirstLoad)
{
    store("zvCalendarStartWeekOn", 2);
    store("qxPrefzvCalendarYearlyQuarterStart", 9);
    store("zvShowCalendarWeek", 1);
    store("zvAlternateCalendar", 3);
    store("zvCalendarCollapsingState", 1);
    // The stored values differ from the defaults, so the checks below show that loading read each
    // key, and the notice count shows that it did so quietly.
    auto model = makeModel();
    EXPECT_EQ(model->calendarStartWeekOn(), 2);
    EXPECT_EQ(model->calendarYearlyQuarterStart(), 9);
    EXPECT_EQ(model->showCalendarWeek(), 1);
    EXPECT_EQ(model->alternateCalendar(), 3);
    EXPECT_EQ(model->calendarCompactCollapsingState(), 1);
    EXPECT_EQ(localeNotices, 0);

    model->setCalendarStartWeekOn(1);
    EXPECT_EQ(localeNotices, 1);
    model->setCalendarYearlyQuarterStart(3);
    EXPECT_EQ(localeNotices, 2);
    EXPECT_EQ(stored("zvCalendarStartWeekOn").toLongLong(), 1);
    EXPECT_EQ(stored("qxPrefzvCalendarYearlyQuarterStart").toLongLong(), 3);

    store("qxPrefzvCalendarYearlyQuarterStart", 11);
    localeNotices = 0;
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("ZVPreferencesClockDidUpdateExternally"));
    // The reload may arrive later than the post, so wait for it. The model held 3 until now, so 11
    // can only have come from the store.
    ASSERT_TRUE(zvtest::waitUntil([&] { return model->calendarYearlyQuarterStart() == 11; }));
    // Just the quarter start changed in the store, but a reload announces all three rules without
    // comparing old and new values.
    EXPECT_EQ(localeNotices, 3) << "a reload announces minimum days, first weekday and quarter start";
}

TEST_F(CalendarModelTest, Lists)
{
    auto model = makeModel();
    EXPECT_EQ(model->alternateCalendarList(),
        (QStringList { "None", "Chinese", "Gregorian", "Hebrew", "Islamic" }));
    const QStringList weekStarts = model->startWeekOnList();
    // One entry for the regional setting plus seven weekdays makes 8. The assertion also protects
    // the first() call below, which needs a non-empty list.
    ASSERT_EQ(weekStarts.size(), 8);
    EXPECT_EQ(weekStarts.first(), "As Regional Settings");
    const QStringList months = model->startQuarterOnList();
    EXPECT_EQ(months.size(), 12);
    // Every weekday and month has its own non-empty name.
    for (const QStringList& names : { weekStarts.mid(1), months }) {
        EXPECT_FALSE(names.contains(QString()));
        // A set drops duplicates, so equal sizes mean that the 7 weekdays and the 12 months are
        // each distinct.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }
}

TEST(EventAccessStandIn, AnswersFullAccessAtOnce)
{
    QXEventAccess::setSharedInstance(nullptr);
    QXEventAccess* standIn = QXEventAccess::sharedInstance();
    ASSERT_NE(standIn, nullptr);
    standIn->checkIfStoreAuthorized();
    EXPECT_EQ(standIn->isAuthorizedCalendars(), QXEventAccess::fullAccess);
    bool answered = false;
    // The flag starts as false and is set only by the callback, so the check below fails if the
    // answer comes after the call returns.
    standIn->requestAccess([&](bool granted) { answered = granted; });
    EXPECT_TRUE(answered);
}

} // namespace
