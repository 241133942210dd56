#pragma once

#include "app/core/seams/ZVSeams.h"

#include <QtGlobal>

// Which kind of launch this is, and the records that tell the next launch. The calls go to the
// installed release tracker; its least form is StoredRecords, the records in the group suite.
class QXAppReleaseTracking {
public:
    class StoredRecords final : public ZVReleaseTracker {
    public:
        int openingStyle() override;
        void updatePreferencesWithCurrentVersion() override;
        void updatePreferencesWithCurrentLaunchDate() override;
    };

    enum OpeningStyle { FirstLaunch = 0, PreviousMajorVersion = 1, SameVersion = 2, NewerVersion = 4 };

    // 0 first launch, 1 settings of the previous major version present, 2 same version as last
    // time, 4 a newer version than last time. Reads only.
    static int openingStyle();
    // Stores the build number under "currentReleaseVersion" in the group suite.
    static void updatePreferencesWithCurrentVersion();
    // Stores the current time (seconds since 1970) under "lastLaunchDate" in the group suite.
    static void updatePreferencesWithCurrentLaunchDate();
    // The integer value of the bundle's "CFBundleVersion".
    static qint64 bundleVersion();
};
