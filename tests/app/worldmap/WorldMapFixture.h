#pragma once

#include "app/core/timesource/QXTimer.h"
#include "app/worldmap/QXMapClockSource.h"
#include "platform/core/TimerSource.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace zvtest {

inline QVariantMap cityRecord(const QString& city, double lat, double lon, const QString& zone = "UTC")
{
    return { { "City", city }, { "lat", lat }, { "long", lon }, { "TimeZone", zone } };
}

// A fixed clock, a private planner timer and a list of clocks the map reads instead of the
// application's settings. The clocks are stored in a private settings store as well, where the
// pins' complications read them.
struct WorldMapFixture : WorldClocksFixture {
    platform::ScopedFakeTimers fakeTimers { utc(2026, 3, 20, 12, 0) };
    std::unique_ptr<QXTimer> timer = std::make_unique<QXTimer>();
    QStringList order;
    QMap<QString, QVariantMap> records;
    int popUpStatus = 0;
    int popUpsClosed = 0;

    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        modelWith(QVariantMap());
        QXMapClockSource source;
        source.order = [this] { return order; };
        source.record = [this](const QString& id) { return records.value(id); };
        source.timer = [this] { return timer.get(); };
        source.popUpStatus = [this] { return popUpStatus; };
        source.closePopUp = [this] {
            ++popUpsClosed;
            popUpStatus = 0;
        };
        QXMapClockSource::setCurrent(source);
    }
    void TearDown() override
    {
        QXMapClockSource::setCurrent(QXMapClockSource::applicationSource());
        WorldClocksFixture::TearDown();
    }

    void addClock(const QString& id, const QVariantMap& record)
    {
        order.append(id);
        records.insert(id, record);
        storeRecords();
    }
    // Hands the current records to the world-clock model.
    void storeRecords()
    {
        QVariantMap clocks;
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            clocks.insert(it.key(), it.value());
        ZVUCPreferences::saveDicoOfClocksUnit(clocks);
        ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    }
};

} // namespace zvtest
