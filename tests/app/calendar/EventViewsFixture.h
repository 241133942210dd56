/*
 * Gives the event view tests a closed world: their own events, calendar access, a fake clock, and
 * recorders for links, calendar openings and messages. SetUp() installs these as process-wide
 * hooks and TearDown() takes them out again; a test fills m_events, drives a view and reads the
 * recorders. The hooks read the fixture's members when called, so changes made in mid-test take
 * effect.
 */
#pragma once

#include "app/calendar/ZVEventActions.h"
#include "app/core/calendaraccess/QXEventAccessStandIn.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <optional>

// The event views over a day's events of the test's own, full calendar access and a fake clock;
// links and calendar openings are recorded instead of reaching the desktop.
class EventViewsFixture : public ::testing::Test {
public:
    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return static_cast<double>(
            QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc())
                .toSecsSinceEpoch());
    }
    // Rounds to the start of the day in the reference zone, the form in which the events hook
    // compares days.
    static platform::Date dayOf(double instant)
    {
        return *QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(instant));
    }
    // The text "(null)" marks a field without a value, so by default an event has no link, place
    // or notes.
    static QVariantMap event(const char* title, double start, double end, bool allDay = false,
        const char* url = "(null)", const char* location = "(null)", const char* notes = "(null)")
    {
        return { { "title", title }, { "startDate", start }, { "endDate", end }, { "allDay", allDay },
            { "url", url }, { "location", location }, { "notes", notes }, { "sourceDescription", "(null)" },
            { "color", QVariantList { 0.6, 0.8, 0.9, 1.0 } } };
    }

    void SetUp() override
    {
        // Events switched on, or the calendar settings turn the access off.
        if (RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel())
            calendar->setShowCalendarEvents(1);
        QXEventAccess::setSharedInstance(&m_access);
        m_access.checkIfStoreAuthorized();
        platform::Clock::setCurrent(&m_clock);
        ZVEventActions::setEventsForDay([this](platform::Date day) {
            QVariantList list;
            for (const QVariantMap& e : std::as_const(m_events)) {
                const double start = e.value("startDate").toDouble();
                const double end = e.value("endDate").toDouble();
                // The second added and the one taken off make the end exclusive: 22:00 to midnight
                // ends at 23:59:59 here and stays on its first day.
                if (dayOf(start + 1) <= day && day <= dayOf(end - 1))
                    list.append(e);
            }
            return list;
        });
        ZVEventActions::setLinkOpener([this](const QString& link) {
            opened.append(link);
            return true;
        });
        ZVEventActions::setCalendarOpener([this](platform::Date day, auto reply) {
            calendarDays.append(day);
            // Replies before returning; nullopt reports success and a text reports failure.
            reply(calendarError);
        });
        ZVEventActions::setMessagePresenter([this](const QString& text) { messages.append(text); });
    }

    void TearDown() override
    {
        // The hooks capture this fixture, so they must be gone before it is destroyed.
        ZVEventActions::setEventsForDay({});
        ZVEventActions::setLinkOpener({});
        ZVEventActions::setCalendarOpener({});
        ZVEventActions::setMessagePresenter({});
        platform::Clock::setCurrent(nullptr);
        QXEventAccess::setSharedInstance(nullptr);
    }

    static void settle()
    {
        // Handling one event can post another, which a single pass may leave in the queue.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QList<QVariantMap> m_events;
    platform::FakeClock m_clock;
    QXEventAccessStandIn m_access;
    QStringList opened;
    QList<platform::Date> calendarDays;
    std::optional<QString> calendarError;
    QStringList messages;
};
