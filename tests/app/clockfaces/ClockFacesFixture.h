#pragma once

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>

// World clocks in Paris, New York, Los Angeles, at 0° 0° on UTC and on Mars, in English on UTC,
// with a known global time format (12-hour, no seconds) unless a case sets another.
class ClockFacesFixture : public WorldClocksFixture {
public:
    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        ZVClockFaceOptions::setGlobalClockOptionOverride(0x2);
        const QVariantMap clocks {
            { "paris", zvtest::cityEntry("Paris", "Europe/Paris", { { "CountryCode", "FR" } }) },
            { "ny", zvtest::cityEntry("New York", "America/New_York", { { "CountryCode", "US" } }) },
            { "la", zvtest::cityEntry("Los Angeles", "America/Los_Angeles") },
            { "zero", zvtest::cityEntry("Null Island", "UTC") },
            { "mars", zvtest::cityEntry("Jezero", "MTC+5", { { "isOnMars", 1 }, { "long", "77.45" } }) },
        };
        modelWith(clocks);
    }
    void TearDown() override
    {
        ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
        settle();
        WorldClocksFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Replaces one record and reloads the model, as an edit in the settings does.
    static void setRecord(const QString& id, const QVariantMap& record)
    {
        auto& model = ZVWorldClocksModel::sharedInstance();
        QVariantMap clocks;
        for (auto it = model.worldClocks().cbegin(); it != model.worldClocks().cend(); ++it)
            clocks.insert(it.key(), it.value());
        clocks.insert(id, record);
        resetModels();
        modelWith(clocks);
    }
    static double at(int year, int month, int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch();
    }
    static RBPrefAppearanceModel* appearance()
    {
        return QXPreferencesModel::sharedInstance().worldClockModel();
    }
};
