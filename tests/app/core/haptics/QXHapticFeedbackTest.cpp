#include "app/core/haptics/QXHapticFeedback.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "tests/app/core/settings/SettingsFixture.h"

#include "platform/core/HapticPerformer.h"

#include <QFile>
#include <QTemporaryDir>
#include "tests/support/TestSupport.h"

namespace {

class QXHapticFeedbackTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        platform::HapticPerformer::setDefaultPerformer(&performer);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        platform::HapticPerformer::setDefaultPerformer(nullptr);
        platform::HapticPerformer::setHardwareModelPathForTesting({});
        SettingsFixture::TearDown();
    }
    static void drainMainQueue()
    {
        zvtest::waitUntil([] { return false; }, 50);
    }

    platform::RecordingHapticPerformer performer;
};

TEST_F(QXHapticFeedbackTest, PulsesOncePerCallOnTheMainQueueUnlessSwitchedOff)
{
    storeWith();
    QXHapticFeedback::playHapticIfAvailable();
    QXHapticFeedback::playHapticIfAvailable();
    EXPECT_TRUE(performer.pulses.empty()); // queued, never performed inline
    drainMainQueue();
    ASSERT_EQ(performer.pulses.size(), 2u);
    EXPECT_EQ(performer.pulses[0].pattern, platform::HapticPerformer::Pattern::LevelChange);
    EXPECT_EQ(performer.pulses[0].time, platform::HapticPerformer::PerformanceTime::Now);

    QXPreferencesModel::sharedInstance().accessibilityModel()->setHapticFeedback(1);
    QXHapticFeedback::playHapticIfAvailable();
    drainMainQueue();
    EXPECT_EQ(performer.pulses.size(), 2u);
}

TEST_F(QXHapticFeedbackTest, SupportFollowsTheHardwareModelName)
{
    const struct {
        QString model;
        bool supported;
    } cases[] = {
        { QStringLiteral("MacBookPro18,3"), true },
        { QStringLiteral("MacBookAir10,1"), true },
        { QStringLiteral("iMac21,1"), false },
        { QStringLiteral("Macmini9,1"), false },
        { QStringLiteral("macbookpro"), false },
        { QString(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXHapticFeedback::isHapticSupportedForModel(c.model), c.supported) << c.model.toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("product_name"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MacBookPro16,1\n");
    file.close();
    platform::HapticPerformer::setHardwareModelPathForTesting(path);
    EXPECT_EQ(platform::HapticPerformer::hardwareModel(), QStringLiteral("MacBookPro16,1"));
    EXPECT_TRUE(QXHapticFeedback::isHapticSupported());

    platform::HapticPerformer::setHardwareModelPathForTesting(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(QXHapticFeedback::isHapticSupported());
    EXPECT_FALSE(QXHapticFeedback::isIphone());
}

} // namespace
