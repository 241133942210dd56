/*
 * Gives the date tests a controlled world: a fake clock, a chosen locale and system zone, and
 * short ways to reach the shared engine, formatter and settings. Those shared objects outlive a
 * test, so what a test changes in them has to be undone in TearDown. A test that depends on
 * language or zone calls useLocale first and sets a reference zone or a format afterwards.
 */
#pragma once

#include "platform/time/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>

namespace zvtest {

// Fixing the spec to UTC keeps the instant the same whatever system zone useLocale has set.
inline platform::Date utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return platform::Date::fromQDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC));
}

// Runs each test in a chosen locale and system zone with a fixed "now", and puts the calendar
// and clock settings back to their defaults afterwards.
class TimeEngineTest : public ::testing::Test {
protected:
    TimeEngineTest()
        : m_clock(utcDate(2025, 3, 3, 9, 0))
    {
    }

    // A setting that a new test changes must be added here, or its value leaks into the tests that
    // run later in the same process.
    void TearDown() override
    {
        RBPrefCalendarModel* calendar = calendarSettings();
        calendar->setCalendarStartWeekOn(0);
        calendar->setCalendarYearlyQuarterStart(0);
        calendar->setCalendarWeekStyleStandard(1);
        calendar->setCalendarWeekMinimumDays(4);
        RBPrefTimeFormatModel* clock = clockSettings();
        clock->setShowDate(0);
        clock->setShowDayOfTheWeek(0);
        clock->setShowWeek(0);
        clock->setShowCityName(0);
        clock->setShowAMPM(0);
        clock->setUse24h(0);
        clock->setDisplayTimeWithSeconds(0);
        clock->setCustomFormatDate(0);
        clock->setCustomFormatDateString(QString());
        QXDateTimeFormatter::sharedInstance().setCurrentReferenceTimeZoneCity(QString());
        // The real locale and zone have to be back before the engine is told to rebuild, otherwise
        // it would rebuild from those of the test.
        m_scope.reset();
        engine().setCurrentReferenceTimeZone(std::nullopt);
    }

    // Sets the locale and system zone and lets the engine and formatter rebuild, as after a
    // change of the user's settings.
    void useLocale(const QString& locale, const QString& zone = QStringLiteral("UTC"))
    {
        // The old scope ends before the new one starts, so two scopes never overlap.
        m_scope.reset();
        m_scope.emplace(locale, zone);
        // This also clears a reference zone set earlier in the test, so set one only after calling
        // useLocale.
        engine().setCurrentReferenceTimeZone(std::nullopt);
    }

    void setNow(platform::Date date) { m_clock.clock.set(date); }

    static QXDateCalendarTimeZone& engine() { return QXDateCalendarTimeZone::sharedInstance(); }
    static QXDateTimeFormatter& formatter() { return QXDateTimeFormatter::sharedInstance(); }
    static RBPrefCalendarModel* calendarSettings()
    {
        return QXPreferencesModel::sharedInstance().calendarModel();
    }
    static RBPrefTimeFormatModel* clockSettings()
    {
        return QXPreferencesModel::sharedInstance().clockModel();
    }

    // The name must be one the platform knows, because the optional result is dereferenced without
    // a test.
    static platform::Calendar calendarIn(const QString& zone)
    {
        platform::Calendar calendar = platform::Calendar::gregorian();
        calendar.setTimeZone(*platform::TimeZone::named(zone));
        return calendar;
    }

private:
    platform::ScopedFakeClock m_clock;
    // Stays empty until useLocale is called, so a test that skips that call runs in the locale and
    // zone of the machine.
    std::optional<platform::ScopedLocaleAndTimeZone> m_scope;
};

} // namespace zvtest
