#pragma once

#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "platform/core/TimerSource.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include <optional>

// A fresh settings store in English on UTC, weeks starting on Monday, the live time at
// 2026-12-14 15:30 UTC (a Monday) on fake timers. The first weekday is put back afterwards.
class CalendarFixture : public WorldClocksFixture {
public:
    static platform::Date now() { return zvtest::utc(2026, 12, 14, 15, 30); }

    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        m_fake.emplace(now());
        // Through the settings, which push the first weekday into the calendars whenever they load.
        QXPreferencesModel::sharedInstance().calendarModel()->setCalendarStartWeekOn(2);
        ASSERT_EQ(QXDateCalendarTimeZone::sharedInstance().calendarStartingDay(), 2);
    }

    void TearDown() override
    {
        QXDateCalendarTimeZone::sharedInstance().setCalendarStartWeekOn(0);
        m_fake.reset();
        WorldClocksFixture::TearDown();
    }

    static void useReferenceZone(const char* zone)
    {
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(
            QXDateCalendarTimeZone::timezoneWithName(QString::fromLatin1(zone)));
    }

    // The start of a calendar day in the reference zone.
    static platform::Date day(int year, int month, int dayOfMonth)
    {
        platform::DateComponents c;
        c.year = year;
        c.month = month;
        c.day = dayOfMonth;
        return *QXDateCalendarTimeZone::sharedInstance().calendar().dateFromComponents(c);
    }

    platform::FakeClock& clock() { return m_fake->clock; }
    platform::FakeTimerSource& timers() { return m_fake->timers; }

private:
    std::optional<platform::ScopedFakeTimers> m_fake;
};
