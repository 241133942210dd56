/*
 * Checks that changes of zone, clock, locale and sleep state reach the program as signals, and
 * that ICU's defaults are already renewed when the zone, clock and locale slots run. Events come
 * in by simulation, by direct calls, through an application event or from real file changes in a
 * watched folder. All tests share one SystemEvents instance that outlives them, so slots that
 * capture local variables must be disconnected before the test returns, and the zone, locale and
 * watched folder are put back.
 */
#include "platform/core/SystemEvents.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <ctime>
#include <memory>

using platform::SystemEvents;

namespace {

// ICU keeps its default zone once it has found it, so a new TZ shows here only after that default
// was reset. createDefault hands over a new object, which the unique_ptr frees.
QString icuDefaultZone()
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string utf8;
    id.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

// Puts TZ back and lets ICU and the C library follow, whatever the test did.
struct TimeZoneFixture : ::testing::Test {
    // Runs after a failed assertion too. TZ must be restored before the event is simulated,
    // because the reset reads it again.
    void TearDown() override
    {
        qputenv("TZ", saved);
        SystemEvents::sharedInstance().simulate(SystemEvents::Event::TimeZoneChange);
    }
    QByteArray saved = qgetenv("TZ");
};

} // namespace

using SystemEventsZone = TimeZoneFixture;

TEST_F(SystemEventsZone, ZoneAndClockChangesResetIcuBeforeTheProgramIsTold)
{
    auto& events = SystemEvents::sharedInstance();
    struct Case {
        SystemEvents::Event event;
        // Pointing at the signal lets both kinds of event run through the same loop.
        void (SystemEvents::*signal)();
        const char* zone;
    } cases[] = {
        { SystemEvents::Event::TimeZoneChange, &SystemEvents::timeZoneDidChange, "Asia/Tokyo" },
        { SystemEvents::Event::ClockChange, &SystemEvents::clockDidChange, "America/New_York" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        QString seen;
        // Reads the zone inside the slot. Were ICU reset only after the signal, the second case
        // would still see Asia/Tokyo here, while the check after the loop's simulate call would
        // pass.
        const auto connection = QObject::connect(&events, c.signal, [&] { seen = icuDefaultZone(); });
        qputenv("TZ", c.zone);
        events.simulate(c.event);
        QObject::disconnect(connection);
        EXPECT_EQ(seen, QLatin1String(c.zone));
        EXPECT_EQ(icuDefaultZone(), QLatin1String(c.zone));
    }
}

TEST(SystemEvents, AClockSetIsToldOnceItCanShow)
{
    // A clock corrected in steps of half a millisecond is told once the steps add up to 50 ms; a
    // step back or a larger one is told at once.
    auto& events = SystemEvents::sharedInstance();
    QSignalSpy spy(&events, &SystemEvents::clockDidChange);
    double ahead = 1000.0;
    events.clockSetForTesting(ahead); // back from the real clock's place: told
    ASSERT_EQ(spy.count(), 1);
    // Steps 1 to 99 reach 99 * 0.0005 = 0.0495 s, just short of the bound. The next call uses 101,
    // or 0.0505 s, and so skips exactly 0.05, where rounding could decide either way.
    for (int step = 1; step < 100; ++step)
        events.clockSetForTesting(ahead + step * 0.0005);
    EXPECT_EQ(spy.count(), 1);
    events.clockSetForTesting(ahead + 101 * 0.0005);
    EXPECT_EQ(spy.count(), 2);
    // From here on, ahead is the last reading that was told, and each case below adds its step to
    // the reading before it.
    ahead += 101 * 0.0005;
    struct Case {
        // Seconds relative to the previous reading: after 1000.0505 come 1000.051, which is not
        // told, and 1000.050, which is told because it goes back.
        double step;
        bool told;
    } cases[] = { { 0.0005, false }, { -0.001, true }, { 0.0, false }, { 2.0, true }, { -3600.0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const qsizetype before = spy.count();
        ahead += c.step;
        events.clockSetForTesting(ahead);
        EXPECT_EQ(spy.count() - before, c.told ? 1 : 0);
    }
}

TEST(SystemEvents, LocaleChangeOfTheApplicationResetsIcuOnce)
{
    auto& events = SystemEvents::sharedInstance();
    QSignalSpy spy(&events, &SystemEvents::localeDidChange);
    QString seen;
    const auto connection = QObject::connect(&events, &SystemEvents::localeDidChange,
        [&] { seen = QLatin1String(icu::Locale::getDefault().getName()); });
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QObject other;
    QCoreApplication::sendEvent(&other, &change); // every object hears of it; one notice is enough

    // Disconnected before the locale is put back, so that seen keeps the German answer and the
    // closing notice does not overwrite it.
    QObject::disconnect(connection);
    QLocale::setDefault(saved);
    events.simulate(SystemEvents::Event::LocaleChange);
    // One notice from the application's event and one from the simulated change; a third would
    // mean that the event sent to the other object was told as well.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(seen, QStringLiteral("de_DE"));
}

TEST(SystemEvents, PrepareForSleepMeansSleepWhenTrueAndWakeWhenFalse)
{
    auto& events = SystemEvents::sharedInstance();
    QStringList order;
    // The connections end with this object, so the lambdas cannot touch order once the test has
    // returned.
    QObject context;
    QObject::connect(&events, &SystemEvents::willSleep, &context, [&] { order << QStringLiteral("sleep"); });
    QObject::connect(&events, &SystemEvents::didWake, &context, [&] { order << QStringLiteral("wake"); });
    // Called by name through the meta-object system, so the method must stay invokable with a
    // single bool; otherwise invokeMethod answers false.
    ASSERT_TRUE(QMetaObject::invokeMethod(&events, "prepareForSleep", Q_ARG(bool, true)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&events, "prepareForSleep", Q_ARG(bool, false)));
    EXPECT_EQ(order, (QStringList { QStringLiteral("sleep"), QStringLiteral("wake") }));
}

// Only a change of what localtime or timezone say is a zone change; other files coming and going
// in the folder are not.
TEST_F(SystemEventsZone, ZoneFolderChangesAreZoneChangesOnlyWhenTheZoneFilesChange)
{
    QTemporaryDir etc;
    ASSERT_TRUE(etc.isValid());
    const QString localtime = etc.filePath(QStringLiteral("localtime"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/Europe/Paris"), localtime));

    auto& events = SystemEvents::sharedInstance();
    events.setZoneFolderForTesting(etc.path());
    QSignalSpy spy(&events, &SystemEvents::timeZoneDidChange);

    QFile unrelated(etc.filePath(QStringLiteral("hostname")));
    ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
    unrelated.write("box\n");
    unrelated.close();
    QCoreApplication::processEvents();
    // A condition that never holds uses up the whole waiting time, which gives a late notice its
    // chance to arrive before the count is checked.
    zvtest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(spy.count(), 0);

    // Replaced the way timedatectl does it: a new link renamed over the old one.
    const QString fresh = etc.filePath(QStringLiteral(".localtime.new"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), fresh));
    // Rename replaces the link in one step, so there is no moment at which localtime is missing.
    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(localtime).constData()), 0);
    EXPECT_TRUE(zvtest::waitUntil([&] { return spy.count() >= 1; }));
    // Waits on after the first notice, to show that making the new link and renaming it are told
    // as one change.
    zvtest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(spy.count(), 1);

    // The timezone file written in place.
    QFile timezone(etc.filePath(QStringLiteral("timezone")));
    ASSERT_TRUE(timezone.open(QIODevice::WriteOnly));
    timezone.write("Asia/Tokyo\n");
    timezone.close();
    // A lower bound, since creating the file and filling it may be noticed separately.
    EXPECT_TRUE(zvtest::waitUntil([&] { return spy.count() >= 2; }));

    // The shared instance must stop watching the temporary folder before that is deleted at the
    // end of the test.
    events.setZoneFolderForTesting(QStringLiteral("/etc"));
}
