#pragma once

#include "app/calendar/QXEventSource.h"

#include <QPointer>
#include <functional>
#include <memory>

class EventServiceClient;
class QThread;
namespace platform {
class CalendarStoreWatcher;
}

// The program's source of events: the consent and source folders the platform layer stores, the
// calendar list of the calendar store, and the events from the event service, which is started
// on first use. A missing or dead service only makes a fetch come back empty-handed. The calendar
// list is read off the main thread: until the first reading is in, it is empty.
class QXCalendarStoreSource : public QXEventSource {
    Q_OBJECT

public:
    // Asks the user for consent: answers whether it was given and the extra folders chosen.
    using ConsentAsker = std::function<void(std::function<void(bool granted, const QStringList& folders)>)>;

    explicit QXCalendarStoreSource(QObject* parent = nullptr);
    ~QXCalendarStoreSource() override;

    // Tests answer the consent without a dialog.
    void setConsentAsker(ConsentAsker asker) { m_asker = std::move(asker); }

    int authorizationStatus() const override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    void forgetAccessDecision() override;
    QList<Calendar> calendars() override;
    void eventsFromDateToDateForCalendars(
        double from, double to, const QStringList& calendars, Reply reply) override;

private:
    void watchSources();
    // Lists the calendars again on a worker thread (the store reads every source folder and the
    // calendar files that name themselves); storeChanged() tells when the new list is in.
    void scanCalendars();

    ConsentAsker m_asker;
    QList<Calendar> m_calendars; // as the last scan found them
    bool m_calendarsScanned = false;
    QThread* m_scan = nullptr;
    bool m_scanAgain = false; // the sources changed while a scan was running
    std::unique_ptr<EventServiceClient> m_client;
    std::unique_ptr<platform::CalendarStoreWatcher> m_watcher;
};
