#include "app/entrypoints/pellumTracker.h"

#include "platform/core/PreferencesSuite.h"
#include "platform/core/TimerSource.h"

#include <gtest/gtest.h>

namespace {

class UsageReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto standard = platform::PreferencesSuite::standard();
        standard->setValue(pellumTracker::lastUsedDateKey, QVariant());
        standard->setValue(pellumTracker::enabledKey, true);
        standard->synchronize();
    }
    void TearDown() override
    {
        auto standard = platform::PreferencesSuite::standard();
        standard->setValue(pellumTracker::lastUsedDateKey, QVariant());
        standard->setValue(pellumTracker::enabledKey, QVariant());
        standard->synchronize();
    }
    pellumTracker::Sender recorder()
    {
        return [this](const QVariantMap& event) { m_sent << event; };
    }
    platform::ScopedFakeTimers m_fake { platform::Date(1718000000) };
    QList<QVariantMap> m_sent;
};

TEST_F(UsageReportTest, SentAtMostOnceADayAcrossLaunchesAndClockChanges)
{
    {
        pellumTracker tracker(recorder());
        EXPECT_TRUE(m_sent.isEmpty()); // nothing at launch
        m_fake.timers.advance(3600);
        ASSERT_EQ(m_sent.size(), 1);
        EXPECT_EQ(m_sent.first().keys(), (QStringList { "action", "category", "name", "value" }));
        EXPECT_EQ(m_sent.first().value("action"), "SW Version");
        m_fake.timers.advance(3600 * 24);
        EXPECT_EQ(m_sent.size(), 1); // exactly 24 hours is not enough
        m_fake.timers.advance(3600);
        EXPECT_EQ(m_sent.size(), 2);
    }
    // A relaunch reads the stored date; with the clock set back 30 hours nothing is sent until a
    // day after that date.
    m_fake.clock.advance(-3600 * 30);
    pellumTracker again(recorder());
    for (int tick = 0; tick < 54; ++tick) // up to exactly a day after the stored date
        m_fake.timers.advance(3600);
    EXPECT_EQ(m_sent.size(), 2);
    m_fake.timers.advance(3600);
    EXPECT_EQ(m_sent.size(), 3);
}

TEST_F(UsageReportTest, OffUnlessTurnedOnAndNeverWithoutAnEndpoint)
{
    platform::PreferencesSuite::standard()->setValue(pellumTracker::enabledKey, QVariant());
    pellumTracker tracker(recorder());
    m_fake.timers.advance(3600 * 48);
    EXPECT_TRUE(m_sent.isEmpty());
    EXPECT_FALSE(tracker.recordedDate().has_value());

    // An ordinary build has no endpoint: even turned on, the tracker has nothing to send with.
    EXPECT_FALSE(pellumTracker::hasConfiguredEndpoint());
    platform::PreferencesSuite::standard()->setValue(pellumTracker::enabledKey, true);
    pellumTracker unconfigured;
    m_fake.timers.advance(3600 * 2);
    EXPECT_FALSE(unconfigured.recordedDate().has_value());
}

} // namespace
