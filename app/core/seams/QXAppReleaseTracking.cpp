/*
 * Tells a first launch, a move from the previous major version, an update and a plain relaunch
 * apart by the date and build number the last launch stored. The static calls go to the tracker
 * that ZVSeams holds, and StoredRecords does the work on the group suite. openingStyle has to run
 * before the two update calls, since they overwrite the records it compares with.
 */
#include "app/core/seams/QXAppReleaseTracking.h"

#include "app/core/seams/ZVBuildNumber.h"
#include "app/core/support/ZVSettingsKeys.h"

#include "platform/core/Clock.h"
#include "platform/core/PreferencesSuite.h"

namespace {
const QString lastLaunchDateKey = QString::fromLatin1(ZVSettingsKeys::lastLaunchDate);
const QString currentReleaseVersionKey = QString::fromLatin1(ZVSettingsKeys::currentReleaseVersion);

bool holdsNonZero(platform::PreferencesSuite& suite, const QString& key)
{
    const QVariant value = suite.value(key);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && ok && number != 0.0;
}
} // namespace

int QXAppReleaseTracking::StoredRecords::openingStyle()
{
    auto group = platform::PreferencesSuite::groupSuite();
    // A date that is missing, zero or not a number counts as no earlier launch. The standard suite
    // is looked at just in that case.
    if (!holdsNonZero(*group, lastLaunchDateKey))
        return holdsNonZero(*platform::PreferencesSuite::standard(), lastLaunchDateKey) ? PreviousMajorVersion
                                                                                        : FirstLaunch;
    // A missing version reads as 0, so build 100 gives NewerVersion. A stored 100 gives
    // SameVersion, and so does a stored 200 after a downgrade.
    const qint64 lastVersion = group->value(currentReleaseVersionKey).toLongLong();
    return bundleVersion() > lastVersion ? NewerVersion : SameVersion;
}

void QXAppReleaseTracking::StoredRecords::updatePreferencesWithCurrentVersion()
{
    auto group = platform::PreferencesSuite::groupSuite();
    group->setValue(currentReleaseVersionKey, QVariant::fromValue<qlonglong>(bundleVersion()));
    group->synchronize();
}

void QXAppReleaseTracking::StoredRecords::updatePreferencesWithCurrentLaunchDate()
{
    auto group = platform::PreferencesSuite::groupSuite();
    group->setValue(lastLaunchDateKey, platform::Clock::current().now().timeIntervalSince1970());
    group->synchronize();
}

qint64 QXAppReleaseTracking::bundleVersion()
{
    return ZVBuildNumber;
}

int QXAppReleaseTracking::openingStyle()
{
    return ZVSeams::releaseTracker().openingStyle();
}

void QXAppReleaseTracking::updatePreferencesWithCurrentVersion()
{
    ZVSeams::releaseTracker().updatePreferencesWithCurrentVersion();
}

void QXAppReleaseTracking::updatePreferencesWithCurrentLaunchDate()
{
    ZVSeams::releaseTracker().updatePreferencesWithCurrentLaunchDate();
}
