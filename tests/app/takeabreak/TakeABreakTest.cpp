/*
 * Drives the break cycle from work period to break and back under a fake clock, and checks what
 * the user would see, hear and be notified of. The fixture wires a settings model, an engine and,
 * unless a case opts out, a shield controller; the engine's notifications, idle time and sounds
 * are replaced by fakes that record or supply values. A case normally sets the model, calls
 * switchOn(), then steps through chosen seconds with at(). A shield needs a delivered warning
 * first, so cases that expect one tick at 1481 before 1500. The remaining tests use no fixture and
 * check quotation fonts, desktop picture lookup and loading, the timer text and the progress
 * button on their own.
 */
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/takeabreak/QXButtonTakeABreak.h"
#include "app/takeabreak/ZVDesktopPicture.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "app/takeabreak/ZVTakeABreakQuotesView.h"
#include "app/takeabreak/ZVTakeABreakShieldController.h"
#include "app/takeabreak/ZVTakeBreakShieldButton.h"
#include "app/takeabreak/ZVTakeBreakShieldQuotationView.h"
#include "app/takeabreak/ZVTakeBreakShieldTimerView.h"
#include "app/takeabreak/ZVTakeBreakShieldWindowPanel.h"
#include "app/worldmap/ZVTakeABreakWorldMapView.h"
#include "platform/core/Clock.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemEvents.h"
#include "platform/ui/touchstrip/TouchBarButton.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Base of the fake clock in seconds. Cases give times as offsets from it, except where they
// compare activationDate(), which is absolute.
constexpr double kStart = 1'000'000;

// Each case gets a fresh model and fakes. The engine and controller do not exist until switchOn(),
// so settings and flags such as withShields have to be set before that call.
class TakeABreakTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        writeQuotes({ QVariantMap { { "Quote", "Rest is part of the work" }, { "Author", "A. Walker" } } });
        storeWith();
        model.reset(RBPrefModelGeneric::create<RBPrefTakeABreakModel>());
        // Work 1500 s, short break 300 s, long break 900 s, a long break after 4 short ones.
        model->setWorkDuration(5);
        // The setters take the position of a choice, not a duration: 1 stands for 300 s here, and
        // 3 gives 900 s in the case with two screens.
        model->setShortBreak(1);
        model->setLongBreak(3);
        model->setLongBreakAfter(0);
        // Sound settings count from one in the list the fake systemSounds returns: 1 plays "bell"
        // when work ends and 2 plays "chime" when the break ends.
        model->setEndWorkSound(1);
        model->setEndBreakSound(2);
        setScreens({ QRect(0, 0, 800, 600) });
        // No desktop picture unless a case sets one.
        ZVTakeABreakShieldController::setDesktopPictureSourcesForTesting(
            [] { return ZVDesktopPicture::Sources(); });
    }

    // Tears down in reverse order of dependence: the controller was given raw pointers to the
    // engine and the model, and the engine one to the model, so each goes before what it points
    // to.
    void TearDown() override
    {
        shieldController.reset();
        engine.reset();
        model.reset();
        // The test hooks are static and outlive the fixture. Without these resets the next test
        // would inherit this one's screens and picture sources.
        ZVTakeABreakShieldController::setScreenFramesForTesting(nullptr);
        ZVTakeABreakShieldController::setDesktopPictureSourcesForTesting(nullptr);
        ZVTakeABreakWorldMapView::setScreenFramesForTesting(nullptr);
        // Asking for DeferredDelete events by type carries out pending deleteLater() calls now,
        // before the base fixture is taken down, instead of leaving them for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsFixture::TearDown();
    }

    // Stores the same list under each category. With a single quote in the list, the text on the
    // shield is predictable whichever category or entry gets picked.
    void writeQuotes(const QVariantList& quotes)
    {
        QVariantMap all;
        for (const char* name :
            { "Inspirational", "Life", "Love", "Motivational", "Positive", "Art", "Music", "Wisdom" })
            all.insert(QString::fromLatin1(name), quotes);
        // A fatal assertion in a helper leaves the helper, not the calling test, so a failed write
        // is reported but the case still runs on.
        ASSERT_TRUE(platform::PropertyList::writeFileAtomically(
            bundleResourcePath(QStringLiteral("quotes.plist")), all));
    }

    // Gives the shields and the world map the same screens. The lambdas copy the list, so they
    // stay valid after the caller's temporary is gone.
    static void setScreens(const QList<QRect>& frames)
    {
        ZVTakeABreakShieldController::setScreenFramesForTesting([frames] { return frames; });
        ZVTakeABreakWorldMapView::setScreenFramesForTesting([frames] {
            QList<QRectF> out;
            for (const QRect& frame : frames)
                out.append(QRectF(frame));
            return out;
        });
    }

    // Switches the cycle on at kStart with fake notifications (reported delivered unless told
    // otherwise), idle time and sounds.
    void switchOn()
    {
        // Goes back to the start before the engine is built, so a case that calls this in a loop
        // begins each round at second 0.
        clock.clock.set(platform::Date(kStart));
        ZVTakeABreak::Services services;
        services.deliver = [this](const platform::UserNotification& n) {
            delivered.push_back(n);
            // The flag is read at delivery time. With the default connection type the call runs at
            // once when made on the engine's own thread, so the confirmation can arrive before
            // deliver returns; the identifier is copied into the lambda.
            if (reportsDelivery)
                QMetaObject::invokeMethod(
                    engine.get(), [this, id = n.identifier] { engine->didDeliverNotification(id); });
        };
        services.removeAllDelivered = [this] { ++removals; };
        // Reads the field on each call, which lets a case change the idle time between two ticks.
        services.secondsSinceLastInput = [this] { return idle; };
        services.systemSounds = [] { return QStringList { "bell", "chime" }; };
        services.playSoundNamed = [this](const QString& name) { played << name; };
        // The old controller must go before the assignment below destroys the engine it points to.
        // This matters when a case switches on more than once.
        shieldController.reset();
        engine = std::make_unique<ZVTakeABreak>(model.get(), nullptr, nullptr, services);
        // Created before the cycle is switched on, so that the controller is in place for the
        // first phase change.
        if (withShields)
            shieldController = std::make_unique<ZVTakeABreakShieldController>(engine.get(), model.get());
        engine->setIsTakeABreakOn(true);
    }

    // One tick t seconds into the cycle, after the notification centre has answered.
    void at(double t)
    {
        // The time is absolute within the cycle, not added to the previous tick. Seconds between
        // two calls are skipped, so a case has to visit each moment whose effect it needs, such as
        // the warning at 1481.
        clock.clock.set(platform::Date(kStart + t));
        engine->updateComplication();
        QCoreApplication::processEvents();
    }

    QStringList subtitles() const
    {
        QStringList out;
        for (const auto& n : delivered)
            out << n.subtitle;
        return out;
    }

    ZVTakeABreakShieldController* shields() const { return shieldController.get(); }

    // Switches on and runs to the first short break: the quotes shield of the first screen.
    ZVTakeABreakQuotesView* quotesShieldAtTheFirstBreak()
    {
        switchOn();
        // The warning has to be delivered in this tick; without it the break at 1500 would start
        // with no shield.
        at(1481);
        at(1500);
        const auto panels = shields()->activeShieldWindows();
        return panels.isEmpty() ? nullptr
                                : qobject_cast<ZVTakeABreakQuotesView*>(panels.first()->contentView());
    }

    // Declared first and therefore destroyed last, so the fake time is still in force while the
    // members below are destroyed.
    platform::ScopedFakeClock clock { platform::Date(kStart) };
    std::unique_ptr<RBPrefTakeABreakModel> model;
    std::unique_ptr<ZVTakeABreak> engine;
    std::unique_ptr<ZVTakeABreakShieldController> shieldController;
    bool withShields = true;
    // Both this list and played keep growing over repeated switchOn() calls; a case that loops
    // clears what it wants to count afresh.
    std::vector<platform::UserNotification> delivered;
    bool reportsDelivery = true;
    int removals = 0;
    double idle = 0;
    QStringList played;
};

} // namespace

TEST_F(TakeABreakTest, WarningThenShieldThenWorkAgain)
{
    switchOn();
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
    at(1479);
    EXPECT_TRUE(delivered.empty()) << "1480 is not less than 1479: no warning yet";
    // The warning needs more than 1480 s elapsed, that is 1500 less 20, so this is the first whole
    // second that triggers it. The tick after it shows that it is not repeated.
    at(1481);
    at(1482);
    ASSERT_EQ(delivered.size(), 1u) << "one warning per work period";
    EXPECT_EQ(delivered[0].title, QStringLiteral("Zonavia"));
    EXPECT_EQ(delivered[0].subtitle, QStringLiteral("Next break in less than 20sec."));
    ASSERT_EQ(delivered[0].actions.size(), 1);
    EXPECT_EQ(delivered[0].actions[0].second, QStringLiteral("Snooze"));

    at(1500);
    // The boundary second belongs to the new phase: at 1500 the break has run 0 s and has its full
    // 300 s left.
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::ShortBreak);
    EXPECT_EQ(engine->elapsedTime(), 0);
    EXPECT_EQ(engine->remainingTime(), 300);
    EXPECT_EQ(shields()->shieldKind(), ZVTakeABreakShieldController::Kind::Quotes);
    EXPECT_EQ(played, QStringList { "bell" });

    at(1800);
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
    EXPECT_EQ(engine->elapsedTime(), 0);
    EXPECT_FALSE(shields()->isShieldOnAlready());
    EXPECT_EQ(played, (QStringList { "bell", "chime" }));
    EXPECT_EQ(delivered.size(), 1u) << "a shield break delivers no phase notification";
}

// The shield depends on the confirmation, not on the warning being sent. The phase itself changes
// on time either way, so the timer keeps counting the break.
TEST_F(TakeABreakTest, NoShieldWhenTheWarningWasNeverDelivered)
{
    reportsDelivery = false;
    switchOn();
    at(1481);
    at(1500);
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::ShortBreak);
    EXPECT_EQ(engine->remainingTime(), 300);
    EXPECT_FALSE(shields()->isShieldOnAlready());
}

// Checks the arithmetic directly, without ticking. With four short breaks the cycle is 4 * (1500 +
// 300) + 1500 + 900 = 9600 s: work resumes at 7200, the long break starts at 8700 and second 9600
// wraps round to 0. With none it is 1500 + 900 = 2400 s.
TEST_F(TakeABreakTest, PositionsInThePomodoroCycle)
{
    struct Case {
        qint64 iterations;
        double t;
        qint64 type;
        double time;
    };
    const Case cases[] = {
        { 4, 1500, ZVTakeABreak::ShortBreak, 0 },
        { 4, 7200, ZVTakeABreak::Work, 0 },
        { 4, 8700, ZVTakeABreak::LongBreak, 0 },
        { 4, 9599, ZVTakeABreak::LongBreak, 899 },
        { 4, 9600, ZVTakeABreak::Work, 0 },
        { 0, 1500, ZVTakeABreak::LongBreak, 0 },
        { 0, 2400, ZVTakeABreak::Work, 0 },
    };
    switchOn();
    engine->setIsPomodoroStyleUsed(true);
    for (const Case& c : cases) {
        // Takes the number of short breaks itself, unlike the model's setLongBreakAfter(), where 0
        // stands for four.
        engine->setShortBreakIteration(c.iterations);
        if (c.iterations == 4) {
            EXPECT_EQ(engine->totalCycleLength(), 9600);
        }
        const ZVTakeABreak::Position p = engine->typeForTimeDiff(c.t);
        EXPECT_EQ(p.type, c.type) << c.iterations << " short breaks, t = " << c.t;
        EXPECT_EQ(p.time, c.time) << c.iterations << " short breaks, t = " << c.t;
    }
}

TEST_F(TakeABreakTest, SnoozeMovesTheBreakNineMinutesOn)
{
    switchOn();
    at(1481);
    ASSERT_EQ(delivered.size(), 1u);
    // Moves the clock without a tick, so the state checked below results from the snooze action
    // alone.
    clock.clock.set(platform::Date(kStart + 1485));
    engine->didActivateNotification(
        delivered[0].identifier, QString::fromLatin1(ZVTakeABreak::snoozeActionKey));
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
    // Snoozing moves the start of the period 540 s later: 1485 - 540 = 945 s elapsed, which leaves
    // 555 s until the new break at 2040.
    EXPECT_EQ(engine->elapsedTime(), 945);
    // The answered warning is forgotten, and a second one does follow in the same work period.
    EXPECT_TRUE(engine->warningIdentifierNotification().isEmpty());

    // Exactly 1480 s into the moved period, still one second short of the warning.
    at(540 + 1480);
    EXPECT_EQ(delivered.size(), 1u);
    at(540 + 1481);
    EXPECT_EQ(delivered.size(), 2u) << "the warning comes again 20 s before the new end";
    at(540 + 1499);
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
    at(540 + 1500);
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::ShortBreak);
    EXPECT_TRUE(shields()->isShieldOnAlready());
}

// A short break lasts 300 s. Idle for 350 s after 400 s of work counts as a break taken, so work
// restarts at 0; idle for 250 s is too short and 400 stays. In the third row the work period, at
// 200 s, is younger than the idle time, and it carries on.
TEST_F(TakeABreakTest, SmartRestartCountsIdleTimeAsTheBreak)
{
    struct Case {
        double workTime, idleSeconds, expected;
    };
    const Case cases[] = { { 400, 350, 0 }, { 400, 250, 400 }, { 200, 350, 200 } };
    model->setIsStartModeUsed(1);
    for (const Case& c : cases) {
        switchOn();
        // This tick runs with no idle time, so a restart one second later can be put down to the
        // idle value alone.
        at(c.workTime - 1);
        idle = c.idleSeconds;
        at(c.workTime);
        EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
        EXPECT_EQ(engine->elapsedTime(), c.expected) << "work " << c.workTime << ", idle " << c.idleSeconds;
        // Must be cleared before the next round, which begins with a tick that expects the user to
        // be active.
        idle = 0;
    }
}

// Every phase is shown in its own style; the return to work follows the style of the break it ends.
TEST_F(TakeABreakTest, EachPhaseUsesItsOwnStyle)
{
    using Kind = ZVTakeABreakShieldController::Kind;
    // Indexed by the style value: 0 is quotes, 1 the world map, and 2 no shield but a
    // notification.
    const Kind shieldOf[] = { Kind::Quotes, Kind::WorldMap, Kind::None };
    for (qint64 shortStyle : { 0, 1, 2 })
        for (qint64 longStyle : { 0, 1, 2 })
            for (bool pomodoro : { false, true }) {
                SCOPED_TRACE(testing::Message()
                    << "short " << shortStyle << ", long " << longStyle << ", pomodoro " << pomodoro);
                // The model is filled in before switchOn(), which builds a new engine from it for
                // each of the 18 combinations.
                model->setShortBreakStyle(shortStyle);
                model->setLongBreakStyle(longStyle);
                model->setIsPomodoroStyleUsed(pomodoro);
                // Two short breaks before the long one: W S W S W L W.
                model->setLongBreakAfter(1);
                delivered.clear();
                switchOn();
                struct Break {
                    double start, length;
                    qint64 style;
                    QString subtitle;
                };
                QList<Break> breaks { { 1500, 300, shortStyle,
                    pomodoro ? QStringLiteral("Time to take a short Break")
                             : QStringLiteral("Time to take a Break") } };
                // With two short breaks the long one starts at 2 * (1500 + 300) + 1500 = 5100 s.
                // Without the pomodoro style a single break is checked, and its text does not call
                // it short.
                if (pomodoro)
                    breaks.append({ 5100, 900, longStyle, QStringLiteral("Time to take a long Break") });
                // Between the two breaks the second short break has to be run through as well: its
                // warning falls at 1800 + 1481 = 3281, its start at 3300 and its end at 3600.
                for (const Break& b : breaks) {
                    delivered.clear();
                    // The first tick is 20 s before the break and too early for a warning, the
                    // second is 19 s before it. Style 2 gets none, as it announces the break
                    // itself when it starts.
                    at(b.start - 20);
                    at(b.start - 19);
                    EXPECT_EQ(subtitles(),
                        b.style == 2 ? QStringList()
                                     : QStringList { QStringLiteral("Next break in less than 20sec.") });
                    delivered.clear();
                    // A break is announced in one way, not two: styles 0 and 1 open a shield and
                    // deliver nothing, while style 2 delivers its notification and opens no
                    // shield.
                    at(b.start);
                    EXPECT_EQ(shields()->shieldKind(), shieldOf[b.style]) << "break at " << b.start;
                    EXPECT_EQ(subtitles(), b.style == 2 ? QStringList { b.subtitle } : QStringList());
                    delivered.clear();
                    at(b.start + b.length);
                    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
                    EXPECT_FALSE(shields()->isShieldOnAlready());
                    EXPECT_EQ(subtitles(),
                        b.style == 2 ? QStringList { QStringLiteral("Time to work") } : QStringList());
                    // The next work period is reached through its own ticks.
                    if (b.start == 1500 && pomodoro)
                        for (double t : { 3281.0, 3300.0, 3600.0 })
                            at(t);
                }
                // Same order as in TearDown(). Running the deferred deletions here keeps one
                // combination's leftovers out of the next.
                shieldController.reset();
                engine.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
}

// The engine only announces the breaks it shows; whatever shows them follows.
TEST_F(TakeABreakTest, TheEngineAnnouncesShownBreaksAlone)
{
    // With no controller attached, isBreakShown() and both signals come from the engine's own
    // state.
    withShields = false;
    model->setShortBreakStyle(ZVTakeABreak::WorldMapShield);
    switchOn();
    QList<qint64> started;
    int ended = 0;
    QObject::connect(engine.get(), &ZVTakeABreak::breakStarted, [&](qint64 style) { started << style; });
    QObject::connect(engine.get(), &ZVTakeABreak::breakEnded, [&] { ++ended; });
    at(1481);
    at(1500);
    // A further tick inside the same break must not emit breakStarted again; the list below still
    // holds one entry.
    at(1501);
    EXPECT_EQ(started, QList<qint64> { ZVTakeABreak::WorldMapShield });
    EXPECT_TRUE(engine->isBreakShown());
    EXPECT_EQ(played, QStringList { "bell" });
    at(1800);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(engine->isBreakShown());
    EXPECT_EQ(played, (QStringList { "bell", "chime" }));
    // Switches off during work. breakEnded is tied to a break on show, so the count stays at 1.
    engine->setIsTakeABreakOn(false);
    EXPECT_EQ(ended, 1) << "no break was shown any more";
}

TEST_F(TakeABreakTest, SleepStopsTheCycleAndWakeStartsAFreshOne)
{
    switchOn();
    at(1481);
    at(1500);
    ASSERT_TRUE(shields()->isShieldOnAlready());
    // Simulated through the shared event source, not by calling the engine, so the engine's
    // subscription to it is tested too.
    platform::SystemEvents::sharedInstance().simulate(platform::SystemEvents::Event::WillSleep);
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Idle);
    EXPECT_FALSE(shields()->isShieldOnAlready());
    // -1 marks a cycle that is not running.
    EXPECT_EQ(engine->activationDate(), -1);
    clock.clock.set(platform::Date(kStart + 5000));
    platform::SystemEvents::sharedInstance().simulate(platform::SystemEvents::Event::DidWake);
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
    // The new cycle counts from the moment of waking; neither the interrupted break nor the time
    // asleep is carried over.
    EXPECT_EQ(engine->activationDate(), kStart + 5000);
}

// One panel per screen, all tied to the same break: cancelling on the second screen closes both,
// restores the presentation options and plays the end sound although the break was cut short.
TEST_F(TakeABreakTest, ShieldsCoverEveryScreenAndCancelEndsTheBreak)
{
    model->setShortBreak(3); // 900 s
    setScreens({ QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768) });
    switchOn();
    at(1481);
    at(1500);
    const auto panels = shields()->activeShieldWindows();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(panels[1]->geometry(), QRect(800, 0, 1024, 768));
    EXPECT_EQ(shields()->presentationOptions(), ZVTakeABreakShieldController::shieldPresentationOptions);
    QStringList quotes;
    for (auto* panel : panels) {
        auto* view = qobject_cast<ZVTakeABreakQuotesView*>(panel->contentView());
        ASSERT_TRUE(view);
        EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
        quotes << view->quotationView()->accessibleName();
    }
    EXPECT_EQ(quotes, QStringList(2, QStringLiteral("Rest is part of the work | A. Walker")));

    // Second 1646 of the cycle is 146 s into the 900 s break, leaving 754 s, or 12 minutes and 34
    // seconds.
    clock.clock.set(platform::Date(kStart + 1500 + 900 - 754));
    engine->updateComplication();
    auto* timer = panels[0]->findChild<ZVTakeBreakShieldTimerView*>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->text(), QStringLiteral("12:34"));
    EXPECT_EQ(timer->accessibleName(), QStringLiteral("12:34"));

    auto* cancel = panels[1]->findChild<ZVTakeBreakShieldButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->accessibleName(), QStringLiteral("Cancel"));
    // The click closes the shields, so from here on the checks ask the engine and controller and
    // leave the panel pointers alone.
    cancel->click();
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Work);
    EXPECT_EQ(engine->elapsedTime(), 0);
    EXPECT_FALSE(shields()->isShieldOnAlready());
    EXPECT_EQ(shields()->presentationOptions(), 0u);
    EXPECT_EQ(played, (QStringList { "bell", "chime" }));
}

TEST_F(TakeABreakTest, EnforcedBreaksOnlyLoseCancel)
{
    model->setIsScreenSaverEnforceModeUsed(1);
    switchOn();
    at(1481);
    at(1500);
    const auto panels = shields()->activeShieldWindows();
    ASSERT_EQ(panels.size(), 1);
    // findChild() searches the whole tree below the panel, so a null result means there is no such
    // button at any depth.
    EXPECT_FALSE(panels[0]->findChild<ZVTakeBreakShieldButton*>());
    // The break still ends: switching off closes the shield.
    engine->setIsTakeABreakOn(false);
    EXPECT_FALSE(shields()->isShieldOnAlready());
    EXPECT_EQ(engine->currentTimerType(), ZVTakeABreak::Idle);
}

TEST_F(TakeABreakTest, QuoteWithoutAuthorIsShown)
{
    // Replaces the file written in SetUp() before the engine and controller are created.
    writeQuotes({ QVariantMap { { "Quote", "Stand up and stretch" } } });
    ZVTakeABreakQuotesView* view = quotesShieldAtTheFirstBreak();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->quotationView()->displayedQuote().contains(QStringLiteral("Stand up and stretch")));
    // With no author the separator " | " is left out as well.
    EXPECT_EQ(view->quotationView()->accessibleName(), QStringLiteral("Stand up and stretch"));
    // Something is drawn where the quote goes.
    view->quotationView()->resize(600, 120);
    const QImage image = view->quotationView()->grab().toImage();
    // Samples every second pixel of every second row and stops at the first one that is more than
    // half opaque. It tests opacity, not colour, so the text may be drawn in any shade.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; y += 2)
        for (int x = 0; x < image.width() && !inked; x += 2)
            inked = qAlpha(image.pixel(x, y)) > 128;
    EXPECT_TRUE(inked);
}

// An imported quote in any script is drawn in a face that has its characters: a family's light
// face may lack Hebrew or Arabic where its regular face has them (DejaVu Sans ExtraLight), and
// nothing falls back from it. A Latin quote keeps the light weight.
TEST(ShieldQuotation, QuotesInAnyScriptAreDrawnInAFaceThatHasThem)
{
    const struct {
        const char* what;
        QString quote;
        QString author;
    } cases[] = {
        { "Hebrew, right to left", QStringLiteral("\u05D4\u05E4\u05E1\u05E7\u05D4 \u05E7\u05E6\u05E8\u05D4"),
            QStringLiteral("\u05D7\u05DB\u05DD") },
        { "Arabic", QStringLiteral("\u0627\u0633\u062A\u0631\u062D \u0642\u0644\u064A\u0644\u0627"),
            QStringLiteral("\u062D\u0643\u064A\u0645") },
        { "Latin", QStringLiteral("Stand up and stretch"), QStringLiteral("A sage") },
    };
    ZVTakeBreakShieldQuotationView quotation;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quotation.setQuotationTextString(c.quote);
        quotation.setQuotationAuthorString(c.author);
        // Checks the quote as displayed, which can differ from the string that was set, and the
        // author separately, since each may need a face of its own.
        for (const QString& text : { quotation.displayedQuote(), quotation.quotationAuthorString() }) {
            QFont font = quotation.font();
            font.setPixelSize(24);
            const QFont drawn = ZVTakeBreakShieldQuotationView::fontDrawing(font, text);
            const QFontMetricsF metrics(drawn);
            // Goes by whole code points, so a character stored as two UTF-16 units is looked up
            // once. Spaces are skipped because a missing glyph for them would not show as a box.
            for (const char32_t character : text.toUcs4())
                if (!QChar::isSpace(character))
                    EXPECT_TRUE(metrics.inFontUcs4(character))
                        << "U+" << QString::number(uint(character), 16).toStdString() << " drawn as a box in "
                        << QFontInfo(drawn).family().toStdString() << " " << QFontInfo(drawn).styleName().toStdString();
            // Only the Latin text has to stay light; for the other scripts having the characters
            // matters more than the weight.
            if (QLatin1String(c.what) == QLatin1String("Latin"))
                EXPECT_EQ(drawn.weight(), QFont::Light);
        }
    }
}

// The quotes shield shows the desktop's picture, softened and darkened, and the panel colour
// darkened when the desktop has none.
TEST_F(TakeABreakTest, QuotesShieldDarkensTheDesktopPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath("backdrop.png");
    QImage red(64, 40, QImage::Format_RGB32);
    red.fill(QColor(230, 20, 20));
    ASSERT_TRUE(red.save(picture));
    ZVTakeABreakShieldController::setDesktopPictureSourcesForTesting([picture] {
        ZVDesktopPicture::Sources sources;
        // Answers in the form the gsettings tool prints, with quotes and a final newline. The path
        // is absolute, so the result has the usual three slashes after "file:".
        sources.gsettings = [picture](const QStringList&) { return "'file://" + picture + "'\n"; };
        return sources;
    });
    ZVTakeABreakQuotesView* view = quotesShieldAtTheFirstBreak();
    ASSERT_TRUE(view);
    // The picture arrives some time after the shield opens, so the test waits for it before it
    // looks at any pixel.
    ASSERT_TRUE(zvtest::waitUntil([view] { return view->hasDesktopPicture(); }));
    const QColor shown = view->grab().toImage().pixelColor(5, 5);
    // The source colour has red 230 and green 20. Red must still dominate clearly after the
    // softening, while the limits below require it to be darker than the source but not black.
    EXPECT_GT(shown.red(), 3 * shown.green());
    EXPECT_LT(shown.red(), 160); // darkened
    EXPECT_GT(shown.red(), 40);

    // Without a picture: the panel colour under the same veil.
    ZVTakeABreakShieldController::setDesktopPictureSourcesForTesting(
        [] { return ZVDesktopPicture::Sources(); });
    engine->setIsTakeABreakOn(false);
    // Builds a new engine and shield; the earlier view belongs to the shield just closed and must
    // not be used again.
    view = quotesShieldAtTheFirstBreak();
    ASSERT_TRUE(view);
    // Allows time for a picture to turn up if one were being loaded. Checking at once would prove
    // little, as loading is not immediate.
    QTest::qWait(50);
    EXPECT_FALSE(view->hasDesktopPicture());
    EXPECT_LT(view->grab().toImage().pixelColor(5, 5).valueF(), 0.45);
}

TEST(DesktopPicture, ReadFromTheDesktopsOwnSettings)
{
    struct Case {
        // The setting is printed as quoted text, with double quotes when the value contains an
        // apostrophe. The parser strips either kind, decodes escapes such as %20 and returns an
        // empty path for anything that is not a local file.
        const char* printed;
        const char* path;
    } gnome[] = {
        { "'file:///usr/share/backgrounds/hills.jpg'\n", "/usr/share/backgrounds/hills.jpg" },
        { "'file:///home/u/my%20pictures/a.png'", "/home/u/my pictures/a.png" },
        { "\"file:///home/u/it's.png\"", "/home/u/it's.png" },
        { "'https://example.com/a.jpg'", "" }, // only local files
        { "''", "" },
        { "", "" },
    };
    for (const Case& c : gnome)
        EXPECT_EQ(ZVDesktopPicture::pathFromGnomeSetting(c.printed), QString::fromUtf8(c.path)) << c.printed;

    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath("xfce4/xfconf/xfce-perchannel-xml"));
    QFile xml(config.filePath("xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // The first last-image entry is a decoy outside the backdrop branch. A search by property name
    // alone would find it first and return the wrong path.
    xml.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-desktop" version="1.0">
  <property name="desktop-icons" type="empty">
    <property name="last-image" type="string" value="/not/a/backdrop.png"/>
  </property>
  <property name="backdrop" type="empty">
    <property name="screen0" type="empty">
      <property name="monitorVirtual1" type="empty">
        <property name="workspace0" type="empty">
          <property name="color-style" type="int" value="0"/>
          <property name="last-image" type="string" value="/usr/share/backgrounds/xfce/blue.svg"/>
        </property>
      </property>
    </property>
  </property>
</channel>
)");
    // Closing flushes the buffered text, without which the reader could find an incomplete file.
    xml.close();
    EXPECT_EQ(ZVDesktopPicture::pathFromXfceSettings(xml.fileName()), "/usr/share/backgrounds/xfce/blue.svg");
    EXPECT_EQ(ZVDesktopPicture::pathFromXfceSettings(config.filePath("missing.xml")), QString());
    // A FIFO in the file's place (nobody writes to it) answers nothing at once instead of waiting.
    const QByteArray fifo = QFile::encodeName(config.filePath("fifo.xml"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(ZVDesktopPicture::pathFromXfceSettings(config.filePath("fifo.xml")), QString());

    // Each desktop is asked first about its own setting, the other when it has none.
    ZVDesktopPicture::Sources sources;
    sources.configHome = config.path();
    // contains() on a string list compares whole entries, so a query for a differently named key
    // gets an empty answer.
    sources.gsettings = [](const QStringList& arguments) {
        return arguments.contains("picture-uri") ? QString("'file:///gnome.png'") : QString();
    };
    sources.currentDesktop = "XFCE";
    EXPECT_EQ(ZVDesktopPicture::picturePath(sources), "/usr/share/backgrounds/xfce/blue.svg");
    // The value can be a list separated by colons, and GNOME has to be recognised although it is
    // not the first entry.
    sources.currentDesktop = "ubuntu:GNOME";
    EXPECT_EQ(ZVDesktopPicture::picturePath(sources), "/gnome.png");
    // An empty function stands for a missing tool. The lookup then falls through to the Xfce file
    // even though the desktop is GNOME.
    sources.gsettings = nullptr; // gsettings not installed
    EXPECT_EQ(ZVDesktopPicture::picturePath(sources), "/usr/share/backgrounds/xfce/blue.svg");
}

TEST(DesktopPicture, ReadsOnlyPlainLocalFilesWithinTheLimits)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString small = folder.filePath("small.png");
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(small));
    QFile huge(folder.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that has to be refused.
    ASSERT_TRUE(huge.resize(ZVDesktopPicture::maxFileBytes + 1)); // sparse: no real disk use
    huge.close();
    EXPECT_EQ(ZVDesktopPicture::loadPicture(small).size(), QSize(30, 20));
    // In turn: an empty path, a relative one, a folder, a file over the limit, a missing file and
    // a device that never ends. "small.png" is refused for being relative, since the same file
    // loads by its full path.
    for (const QString& refused : { QString(), QString("small.png"), folder.path(), huge.fileName(),
             folder.filePath("missing.png"), QString("/dev/zero") })
        EXPECT_TRUE(ZVDesktopPicture::loadPicture(refused).isNull()) << refused.toStdString();

    // Zoomed to fill the screen, centred: a wide picture loses its sides, not the height.
    QImage halves(200, 50, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 50; ++y)
        for (int x = 90; x < 110; ++x)
            halves.setPixelColor(x, y, Qt::white);
    // Filling 100 x 100 from 200 x 50 means scaling by 2 to 400 x 100 and cutting 150 from each
    // side. The white stripe at 90 to 109 lands at about 30 to 69, so the centre is white and
    // column 3 black. The margin of 0.2 leaves room for softening.
    const QImage filled = ZVDesktopPicture::screenBackground(halves, QSize(100, 100));
    EXPECT_EQ(filled.size(), QSize(100, 100));
    EXPECT_GT(filled.pixelColor(50, 50).valueF(), filled.pixelColor(3, 50).valueF() + 0.2);
}

// 754 s is 12 * 60 + 34. Both parts are padded to two digits, and a time already past shows as
// zero instead of a negative value.
TEST(ShieldTimerText, MinutesAndSeconds)
{
    const std::pair<double, const char*> cases[]
        = { { 754, "12:34" }, { 59, "00:59" }, { 0, "00:00" }, { -3, "00:00" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ZVTakeBreakShieldTimerView::notifierTimeRemaining(seconds), QString::fromLatin1(text))
            << seconds;
}

TEST(TakeABreakButton, RedrawsOnVisibleProgressOnly)
{
    platform::TouchBarButton button;
    button.resize(72, 30);
    QImage off(10, 10, QImage::Format_ARGB32_Premultiplied);
    off.fill(Qt::black);
    // Set before the progress object takes over the button, because this is the image that has to
    // come back when the cycle goes idle.
    button.setImage(off);
    button.show();
    QXButtonTakeABreak progress(&button);
    progress.completeInit(nullptr);
    progress.setCurrentTimerType(ZVTakeABreak::ShortBreak);
    // Lets the redraw caused by the new timer type happen first, so that the count taken next is a
    // steady baseline.
    QCoreApplication::processEvents();
    const int before = progress.redrawCount();
    progress.setElapsedTimePercentage(0.004);
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.redrawCount(), before) << "0.004 rounds to 0.00";
    // Rounds to 0.01, a visible step from 0.00, and so causes exactly one redraw.
    progress.setElapsedTimePercentage(0.006);
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.redrawCount(), before + 1);

    // A quarter of a short break: amber from twelve to three o'clock, nothing in the other quarters.
    progress.setElapsedTimePercentage(0.25);
    const QImage image = progress.updateImage(QSizeF(72, 30), 1);
    const QPointF centre(36, 15);
    // Image y grows downwards, so (3, -3) lies up and to the right of the centre, inside the
    // filled quarter, and (-3, 3) lies in the opposite, empty one.
    const QColor upperRight = image.pixelColor((centre + QPointF(3, -3)).toPoint());
    const QColor lowerLeft = image.pixelColor((centre + QPointF(-3, 3)).toPoint());
    EXPECT_GT(upperRight.red(), 200);
    EXPECT_LT(upperRight.blue(), 120);
    EXPECT_LT(lowerLeft.alpha(), 120);

    progress.setCurrentTimerType(ZVTakeABreak::Idle);
    // Compares the pixels, so the original image must be back with no trace of the progress
    // drawing.
    EXPECT_EQ(button.image(), off);
}
