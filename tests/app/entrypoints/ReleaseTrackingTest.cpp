/*
 * Checks how stored launch records decide the opening style, and how an update check ends when its
 * feed setting is absent or plain http. The first test writes dates and versions straight into the
 * group and standard preference suites, reads the style back, then lets the tracker write its own
 * records and reads again. The second sets the feed key and waits for the finishing signal. Both
 * tests work on shared preference suites, so each clears keys it has written before it ends.
 */
#include "app/core/seams/QXAppReleaseTracking.h"
#include "app/entrypoints/YQSUpdateCheck.h"

#include "platform/core/PreferencesSuite.h"
#include "platform/core/TimerSource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ReleaseTrackingTest, OpeningStyleFollowsTheStoredRecords)
{
    // Stored versions are given relative to the running build, so the table holds whatever that
    // number is: build - 1 is an older release, build + 1 a downgrade.
    const qint64 build = QXAppReleaseTracking::bundleVersion();
    struct Case {
        const char* name;
        QVariant groupDate;
        QVariant groupVersion;
        QVariant standardDate;
        int expected;
    };
    const Case cases[] = {
        { "nothing stored", {}, {}, {}, QXAppReleaseTracking::FirstLaunch },
        { "only the previous major version's date", {}, {}, 1600000000.0,
            QXAppReleaseTracking::PreviousMajorVersion },
        { "a zero date counts as none", 0.0, build, {}, QXAppReleaseTracking::FirstLaunch },
        { "same build", 1700000000.0, build, {}, QXAppReleaseTracking::SameVersion },
        { "an older build before", 1700000000.0, build - 1, {}, QXAppReleaseTracking::NewerVersion },
        { "a later build before (downgrade)", 1700000000.0, build + 1, {},
            QXAppReleaseTracking::SameVersion },
        { "no version stored", 1700000000.0, {}, {}, QXAppReleaseTracking::NewerVersion },
    };
    auto group = platform::PreferencesSuite::groupSuite();
    auto standard = platform::PreferencesSuite::standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three records are rewritten for each case, with an empty QVariant for a missing one;
        // otherwise a value from the previous row would decide the result.
        group->setValue("lastLaunchDate", c.groupDate);
        group->setValue("currentReleaseVersion", c.groupVersion);
        standard->setValue("lastLaunchDate", c.standardDate);
        EXPECT_EQ(QXAppReleaseTracking::openingStyle(), c.expected);
    }

    // The records written at launch make the next launch a same-version one.
    platform::ScopedFakeTimers fake(platform::Date(1718000000));
    // With both dates cleared the state is that of a first launch, so the SameVersion result below
    // can come only from the two update calls.
    group->setValue("lastLaunchDate", QVariant());
    standard->setValue("lastLaunchDate", QVariant());
    QXAppReleaseTracking::updatePreferencesWithCurrentVersion();
    QXAppReleaseTracking::updatePreferencesWithCurrentLaunchDate();
    EXPECT_EQ(group->value("lastLaunchDate").toDouble(), 1718000000.0);
    EXPECT_EQ(QXAppReleaseTracking::openingStyle(), QXAppReleaseTracking::SameVersion);
    group->setValue("lastLaunchDate", QVariant());
    group->setValue("currentReleaseVersion", QVariant());
    group->synchronize();
}

} // namespace

namespace {

TEST(UpdateCheckTest, WithoutASecureFeedSendsNothingAndSaysWhy)
{
    const std::pair<QVariant, QString> cases[] = {
        { QVariant(), QStringLiteral("no update source") },
        { QVariant(QStringLiteral("http://insecure.example/feed")), QStringLiteral("insecure source") },
    };
    for (const auto& [feed, expected] : cases) {
        platform::PreferencesSuite::standard()->setValue(YQSUpdateCheck::feedURLKey, feed);
        YQSUpdateCheck check;
        QString outcome;
        QObject::connect(
            &check, &YQSUpdateCheck::checkFinished, [&](const QString& text) { outcome = text; });
        check.checkForUpdates();
        // An empty outcome means the signal has not arrived yet, so the wait works only while each
        // reported text is non-empty.
        ASSERT_TRUE(zvtest::waitUntil([&] { return !outcome.isEmpty(); }));
        EXPECT_EQ(outcome, expected) << feed.toString().toStdString();
    }
    platform::PreferencesSuite::standard()->setValue(YQSUpdateCheck::feedURLKey, QVariant());
}

} // namespace
