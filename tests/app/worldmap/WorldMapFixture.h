#pragma once

#include "app/core/timesource/QXTimer.h"
#include "app/worldmap/QXMapClockSource.h"
#include "platform/core/TimerSource.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace zvtest {

inline platform::Date utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return platform::Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

inline QVariantMap cityRecord(const QString& city, double lat, double lon, const QString& zone = "UTC")
{
    return { { "City", city }, { "lat", lat }, { "long", lon }, { "TimeZone", zone } };
}

// A fixed clock, a private planner timer and a list of clocks the map reads instead of the
// application's settings.
struct WorldMapFixture : ::testing::Test {
    platform::ScopedFakeTimers fakeTimers { utc(2026, 3, 20, 12, 0) };
    std::unique_ptr<QXTimer> timer = std::make_unique<QXTimer>();
    QStringList order;
    QMap<QString, QVariantMap> records;
    int popUpStatus = 0;
    int popUpsClosed = 0;

    void SetUp() override
    {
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
    void TearDown() override { QXMapClockSource::setCurrent(QXMapClockSource::applicationSource()); }

    void addClock(const QString& id, const QVariantMap& record)
    {
        order.append(id);
        records.insert(id, record);
    }
};

} // namespace zvtest
