/*
 * Gives the world-clock tests a known starting state and the helpers to build and read records. A
 * test writes its settings to the store, starts the shared model on them, acts through the model
 * or the preferences, and then reads the stored records back. The models and the reference zone
 * are process-wide, so they are reset both before and after each case.
 */
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "tests/app/core/settings/SettingsFixture.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/core/worldclocksettings/QXWorldClockPreferencesModel.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

namespace zvtest {

// Builds the moment from UTC fields, so the result does not depend on the time zone in force.
inline platform::Date utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return platform::Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

inline QVariantMap cityEntry(const QString& city, const QString& zone, const QVariantMap& extra = {})
{
    QVariantMap entry { { "City", city }, { "CountryCode", "XX" }, { "TimeZone", zone }, { "lat", "0.0" },
        { "long", "0.0" }, { "Weekly_Days_Off", "7,1" } };
    // The extra fields go in last, so one with the same key replaces the default: passing
    // "Weekly_Days_Off" as "6" overrides "7,1".
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        entry.insert(it.key(), it.value());
    return entry;
}

// Counts the notices of one name while it lives.
class NoticeCounter {
public:
    explicit NoticeCounter(const char* name)
    {
        // The callback holds this object's address. The QObject member makes the class impossible
        // to copy, so that address stays right while the counter lives.
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_receiver, QString::fromLatin1(name), [this](const platform::Notification&) { ++count; });
    }
    int count = 0;

private:
    QObject m_receiver;
};

} // namespace zvtest

// A fresh store, world-clock model and per-clock settings for each case, in English on UTC, and the
// reference zone of the shared calendars put back to the system zone afterwards.
class WorldClocksFixture : public SettingsFixture {
public:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        resetModels();
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
    }

    void TearDown() override
    {
        resetModels();
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        // The city name is held apart from the zone and has to be cleared as well, or the next
        // case would start with this one's city.
        QXDateTimeFormatter::sharedInstance().setCurrentReferenceTimeZoneCity(QString());
        SettingsFixture::TearDown();
    }

    static void resetModels()
    {
        QXWorldClockPreferencesModel::resetSharedInstanceForTesting();
        ZVWorldClocksModel::resetSharedInstanceForTesting();
    }

    // Stores the clocks (and order) as an ordinary launch finds them, then starts the model.
    static ZVWorldClocksModel& modelWith(const QVariantMap& clocks, const QStringList& order = {})
    {
        QVariantMap settings { { "worldClocks", clocks } };
        // An empty order is left out of the settings, not stored as an empty list.
        if (!order.isEmpty())
            settings.insert(
                "com.korvane.combinedwindow.worldclocksordering", QVariantList(order.cbegin(), order.cend()));
        storeWith(settings);
        ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
        // Starting comes after storing, because the model takes its clocks from the store at this
        // point.
        model.initController();
        return model;
    }

    static QVariantMap storedClocks() { return ZVUCPreferences::getDicoOfClocksUnit(); }
    static QVariantMap storedRecord(const QString& id) { return storedClocks().value(id).toMap(); }

    // As a member it is set before SetUp runs and released after TearDown, so both work in the
    // same locale and zone as the test body.
    platform::ScopedLocaleAndTimeZone m_locale { QStringLiteral("en_US"), QStringLiteral("UTC") };
};
