#pragma once

#include "app/core/seams/ZVBuildNumber.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/shell/JTWShortcutsRecorder.h"

#include "platform/core/Bundle.h"
#include "platform/core/PreferencesSuite.h"
#include "platform/core/StandardPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Every case starts with no settings files, a fresh store and hub, an empty application bundle
// and no hot-key registrar.
class SettingsFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        resetEverything();
        m_bundle = std::make_unique<QTemporaryDir>();
        QDir(m_bundle->path()).mkpath(QStringLiteral("share/zonavia"));
        platform::Bundle::setRootForTesting(m_bundle->path());
    }

    void TearDown() override
    {
        resetEverything();
        platform::Bundle::setRootForTesting({});
        JTWShortcutsRecorder::setRegistrar({});
    }

    static void resetEverything()
    {
        QXPreferencesModel::resetSharedInstanceForTesting();
        QXPreferencesDB::resetSharedInstanceForTesting();
        QDir config(platform::StandardPaths::configFolder());
        for (const QString& name : config.entryList(QDir::Files | QDir::Hidden))
            config.remove(name);
        platform::PreferencesSuite::resetCache();
    }

    static std::shared_ptr<platform::PreferencesSuite> group()
    {
        return platform::PreferencesSuite::groupSuite();
    }

    // Makes the next store creation an ordinary launch of the same version, which imports nothing.
    static void recordSameVersionLaunch()
    {
        auto suite = group();
        suite->setValue(QStringLiteral("lastLaunchDate"), 1000.0);
        suite->setValue(
            QStringLiteral("currentReleaseVersion"), QVariant::fromValue<qlonglong>(ZVBuildNumber));
        suite->synchronize();
    }

    // The store of an ordinary launch, with the given settings already in the suite.
    static QXPreferencesDB& storeWith(const QVariantMap& settings = {})
    {
        recordSameVersionLaunch();
        auto suite = group();
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            suite->setValue(it.key(), it.value());
        suite->synchronize();
        return QXPreferencesDB::sharedInstance();
    }

    // The suite's contents without the launch records.
    static QVariantMap settingsOnly()
    {
        QVariantMap all = group()->dictionaryRepresentation();
        all.remove(QStringLiteral("lastLaunchDate"));
        all.remove(QStringLiteral("currentReleaseVersion"));
        return all;
    }

    QString bundleResourcePath(const QString& fileName) const
    {
        return m_bundle->path() + QStringLiteral("/share/zonavia/") + fileName;
    }

    std::unique_ptr<QTemporaryDir> m_bundle;
};

inline QVariant integer(qint64 value)
{
    return QVariant::fromValue<qlonglong>(value);
}
