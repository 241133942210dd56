#include "app/clockfaces/base/ZVClockHandOver.h"
#include "app/clockfaces/corner/ZVCornerComplications.h"
#include "app/clockfaces/digital/QXDigitalClockCommon.h"
#include "app/clockfaces/miniicons/ZVComplicationMiniIcons.h"
#include "app/core/support/ZVTimeFormatOptions.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"
#include <QImage>

#include <memory>

using Bits = ZVTimeFormatOptions; // the bits of the option words

using ZVClockFaceOptions::setGlobalClockOptionOverride;

class ComplicationBase : public ClockFacesFixture {
public:
    std::unique_ptr<QXComplicationAMPM> make(const QString& id)
    {
        auto view = std::make_unique<QXComplicationAMPM>();
        view->setBundleIdentifier(id);
        settle();
        return view;
    }
    // A tick decides and draws at once: nothing waits for a later turn of the event loop.
    static int tick(QXComplicationCommonNoTextLayer& view, double date)
    {
        const int before = view.updateCount();
        view.setDate(date);
        return view.updateCount() - before;
    }
};

TEST_F(ComplicationBase, ClockOptionCombinesOwnGlobalAndMarsBitsWithoutCarrying)
{
    struct Case {
        const char* id;
        qint64 custom; // -1: no "customTimeFormat"
        quint32 global;
        quint32 expected;
        const char* marsFormat;
    } cases[] = {
        { "paris", -1, 0x12, 0x12, "LMZT" },
        { "paris", Bits::ClockOverrideActive | Bits::ShowSecondsOverride, 0x2, 0x18000, "LMZT" },
        { "paris", Bits::ShowSecondsOverride, 0x2, 0x2, "LMZT" }, // own bits count only when active
        { "mars", Bits::MarsOverrideActive | Bits::MarsLocalTrueSolarTime, 0x2, 0x100002, "LTST" },
        { "mars", Bits::MarsOverrideActive | Bits::MarsLocalMeanSolarTime, 0x2, 0x80002, "LMST" },
        // The global field already has the mean-solar bit: OR keeps it, adding would carry it
        // into the true-solar bit.
        { "mars", Bits::MarsOverrideActive | Bits::MarsLocalMeanSolarTime, Bits::MarsLocalMeanSolarTime,
            Bits::MarsLocalMeanSolarTime, "LMST" },
        // Without its own Mars choice only the global Mars bits count.
        { "mars", Bits::MarsLocalTrueSolarTime, 0x2, 0x2, "LMZT" },
        // Mars bits are for clocks on Mars.
        { "paris", Bits::MarsOverrideActive | Bits::MarsLocalMeanSolarTime, 0x2, 0x2, "LMZT" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " custom " << c.custom << " global " << c.global);
        QVariantMap record = ZVWorldClocksModel::sharedInstance().worldClocks().value(c.id);
        record.remove("customTimeFormat");
        if (c.custom >= 0)
            record.insert("customTimeFormat", c.custom);
        setRecord(c.id, record);
        setGlobalClockOptionOverride(c.global);
        auto view = make(c.id);
        EXPECT_EQ(view->clockOption(), c.expected);
        EXPECT_EQ(view->marsTimeFormat(), QString::fromLatin1(c.marsFormat));
    }
}

TEST_F(ComplicationBase, RedrawsOncePerMinuteNumberInBothDirections)
{
    auto view = make("paris");
    const double noon = at(2024, 5, 6, 12);
    EXPECT_EQ(tick(*view, noon), 1); // the first tick always draws
    int redraws = 0;
    for (int s = 1; s < 60; ++s)
        redraws += tick(*view, noon + s);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(tick(*view, noon + 60), 1);
    EXPECT_EQ(view->genelastDateUpdate(), noon + 60);

    // Planned-time moves, with 12:00 last drawn: any move into another minute redraws, including
    // 30 seconds back into 11:59, whose text differs from the one shown.
    struct Move {
        double to;
        int redraws;
    } moves[] = { { noon + 40, 0 }, { noon - 30, 1 }, { noon - 60, 1 }, { noon + 60, 1 }, { noon + 59, 0 } };
    tick(*view, noon);
    for (const Move& m : moves) {
        SCOPED_TRACE(m.to - noon);
        tick(*view, noon); // back on 12:00 (drawn or not, the shown minute is 12:00 again)
        EXPECT_EQ(tick(*view, m.to), m.redraws);
    }
}

TEST_F(ComplicationBase, SecondsOrMarsRedrawEveryTick)
{
    const double noon = at(2024, 5, 6, 12);
    {
        auto view = make("mars");
        tick(*view, noon);
        EXPECT_EQ(tick(*view, noon + 1) + tick(*view, noon + 2), 2);
    }
    setGlobalClockOptionOverride(0x2 | Bits::ShowSecondsOverride);
    auto view = make("paris");
    tick(*view, noon);
    EXPECT_EQ(tick(*view, noon + 1) + tick(*view, noon + 2), 2);

    // Seconds switched off and on again, globally or in the clock's own record: the next tick
    // follows at once, with no minute passing first.
    setGlobalClockOptionOverride(0x2);
    tick(*view, noon + 3); // the minute's own first drawing
    EXPECT_EQ(tick(*view, noon + 4) + tick(*view, noon + 5), 0);
    setGlobalClockOptionOverride(0x2 | Bits::ShowSecondsOverride);
    EXPECT_EQ(tick(*view, noon + 6), 1);
    setGlobalClockOptionOverride(0x2);
    EXPECT_EQ(tick(*view, noon + 7), 0);
    QVariantMap record = ZVWorldClocksModel::sharedInstance().worldClocks().value("paris");
    record.insert("customTimeFormat", Bits::ClockOverrideActive | Bits::ShowSecondsOverride | 0x2);
    setRecord("paris", record);
    view->clockDidChange(ZVShownClock::forIdentifier("paris"));
    EXPECT_EQ(tick(*view, noon + 8) + tick(*view, noon + 9), 2);
}

// The application's clock ticks every second only while a view in the shown window has seconds:
// the options ask for them, or the clock is on Mars.
TEST_F(ComplicationBase, OnlyViewsShowingSecondsMakeTheClockTickEverySecond)
{
    QXTimer& timer = QXTimer::sharedTimer();
    timer.setIsWindowDateActive(true);
    setGlobalClockOptionOverride(0x2);
    auto view = make("paris");
    EXPECT_FALSE(timer.ticksEverySecond());
    setGlobalClockOptionOverride(0x2 | Bits::ShowSecondsOverride);
    platform::NotificationCenter::defaultCenter().post("QXForceUpdateWorldClockComplication");
    EXPECT_TRUE(timer.ticksEverySecond());
    view->setIsActiveVisible(false); // scrolled out of view
    EXPECT_FALSE(timer.ticksEverySecond());
    view->setIsActiveVisible(true);
    timer.setIsWindowDateActive(false);
    EXPECT_FALSE(timer.ticksEverySecond());
    timer.setIsWindowDateActive(true);
    EXPECT_TRUE(timer.ticksEverySecond());
    view->removeCustomControl();
    EXPECT_FALSE(timer.ticksEverySecond());

    setGlobalClockOptionOverride(0x2);
    {
        auto mars = make("mars");
        EXPECT_TRUE(timer.ticksEverySecond());
    }
    EXPECT_FALSE(timer.ticksEverySecond());
    timer.setIsWindowDateActive(false);
}

TEST_F(ComplicationBase, VisibilityAndTeardownGateRedraws)
{
    auto view = make("paris");
    const int start = view->updateCount();
    view->setIsActiveVisible(true); // unchanged: nothing
    EXPECT_EQ(view->updateCount(), start);
    view->setIsActiveVisible(false);
    EXPECT_EQ(tick(*view, at(2024, 5, 6, 13)), 0);
    view->setIsActiveVisible(true);
    EXPECT_EQ(view->updateCount(), start + 1);

    platform::NotificationCenter::defaultCenter().post("QXForceUpdateWorldClockComplication");
    EXPECT_EQ(view->updateCount(), start + 2);
    view->removeCustomControl();
    platform::NotificationCenter::defaultCenter().post("QXForceUpdateWorldClockComplication");
    EXPECT_EQ(tick(*view, at(2024, 5, 6, 14)), 0);
    EXPECT_EQ(view->updateCount(), start + 2);
}

TEST_F(ComplicationBase, UnknownClockDrawsNothingOnTicks)
{
    auto view = make("deleted");
    EXPECT_EQ(tick(*view, at(2024, 5, 6, 12)), 0);
    EXPECT_EQ(view->qxStringValue(), QString());
}

// Views keep the clock their host handed them and read nothing from the model while they tick;
// every change the model announces reaches them through the hand-over.
TEST_F(ComplicationBase, HandedClockFollowsAnnouncedEditsReloadsAndRemoval)
{
    ZVClockHandOver handOver;
    handOver.setBundleIdentifier(QStringLiteral("paris"));
    auto view = std::make_unique<QXComplicationAMPM>();
    QXDigitalRegular face;
    handOver.handTo(view.get());
    handOver.handTo(&face);
    const auto cities = [&] {
        return QStringList { view->modelData().value_or(QVariantMap()).value("City").toString(),
            face.modelData().value_or(QVariantMap()).value("City").toString() };
    };
    EXPECT_EQ(cities(), QStringList({ "Paris", "Paris" }));
    // Announcements that leave the clock as it was (a setting, the same record again) change
    // nothing the views derived from it and paint nothing of their own.
    const double noon = at(2024, 5, 6, 12);
    tick(*view, noon);
    const int settled = view->updateCount();
    const auto zone = view->timeZoneObject();
    view->clockDidChange(handOver.clock());
    face.clockDidChange(handOver.clock());
    EXPECT_EQ(view->updateCount(), settled);
    EXPECT_EQ(view->timeZoneObject(), zone);
    EXPECT_EQ(tick(*view, noon + 30), 0);
    auto& model = ZVWorldClocksModel::sharedInstance();
    model.setBundleIdentifier(QStringLiteral("paris"));
    ASSERT_TRUE(model.setModelDataValueForKey(QStringLiteral("Lyon"), QStringLiteral("City")));
    EXPECT_EQ(cities(), QStringList({ "Paris", "Paris" })); // not announced yet
    const int drawn = view->updateCount();
    model.updateWorldClocksModelFromPreferences();
    EXPECT_EQ(cities(), QStringList({ "Lyon", "Lyon" }));
    EXPECT_GT(view->updateCount(), drawn); // an edited record shows at once
    QVariantMap record = model.worldClocks().value("paris");
    record.insert("City", "Nice");
    setRecord("paris", record);
    EXPECT_EQ(cities(), QStringList({ "Nice", "Nice" }));
    EXPECT_EQ(view->timeZoneObject(),
        ZVWorldClocksModel::sharedInstance().timeZoneObjectForBundleIdentifier("paris"));
    resetModels(); // unannounced: the views keep what they hold
    EXPECT_EQ(cities(), QStringList({ "Nice", "Nice" }));
    modelWith({ { "ny", zvtest::cityEntry("New York", "America/New_York") } });
    EXPECT_FALSE(view->modelData());
    EXPECT_FALSE(face.modelData());
}

TEST_F(ComplicationBase, FollowsTheSharedTimersWindowDate)
{
    platform::ScopedFakeClock clock(platform::Date(at(2024, 5, 6, 12)));
    auto view = make("paris");
    QXTimer& timer = QXTimer::sharedTimer();
    timer.setIsWindowDateActive(true);
    timer.forceUpdateTimers();
    settle();
    EXPECT_EQ(view->date(), at(2024, 5, 6, 12));
    const int drawn = view->updateCount();
    clock.clock.advance(1);
    timer.forceUpdateTimers();
    settle();
    EXPECT_EQ(view->updateCount(), drawn); // the same minute
    clock.clock.advance(59);
    timer.forceUpdateTimers();
    settle();
    EXPECT_EQ(view->updateCount(), drawn + 1);
    timer.setIsWindowDateActive(false);
}

TEST_F(ComplicationBase, MessagePicturesAreDrawnFromTheMiniIcons)
{
    ZVComplicationMiniHome home;
    home.setIconPath(3);
    const QImage picture = home.messagePicture(48, 2.0);
    ASSERT_EQ(picture.size(), QSize(96, 96));
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            opaque += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(opaque, 500);
    EXPECT_LT(opaque, 96 * 96);
}
