/*
 * Answers consent questions from the stored authorization, lists calendars on a worker thread and
 * passes event fetches to a client made on demand. Granting access, a folder change seen by the
 * watcher and the first calendars() call each lead to scanCalendars(), whose result is announced
 * by storeChanged(). Scans never overlap: a request made during one only marks that another must
 * follow.
 */
#include "app/calendar/QXCalendarStoreSource.h"

#include "app/calendar/QXCalendarConsentDialog.h"
#include "services/eventkit/EventServiceClient.h"

#include "platform/events/CalendarStore.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/events/CalendarStoreWatcher.h"

#include <QThread>

QXCalendarStoreSource::QXCalendarStoreSource(QObject* parent)
    : QXEventSource(parent)
    , m_asker(&QXCalendarConsentDialog::ask)
{
    watchSources();
}

QXCalendarStoreSource::~QXCalendarStoreSource()
{
    // A scan still running ends on its own; its thread then deletes itself.
    if (m_scan) {
        // Disconnecting first keeps the finished handler, which uses m_scan and m_calendars, away
        // from an object being torn down.
        disconnect(m_scan, nullptr, this, nullptr);
        // As a child the thread would be deleted along with this object, and Qt aborts the program
        // when a running QThread is destroyed.
        m_scan->setParent(nullptr);
        connect(m_scan, &QThread::finished, m_scan, &QObject::deleteLater);
    }
}

int QXCalendarStoreSource::authorizationStatus() const
{
    // The number goes out unchanged, so the platform enum must keep the numbering that QXEventKit
    // checks for range.
    return int(platform::CalendarStoreSettings::authorization());
}

void QXCalendarStoreSource::requestAccess(std::function<void(bool granted)> completion)
{
    using platform::CalendarStoreSettings;
    // Asked once: a decision already taken is the answer.
    const auto stored = CalendarStoreSettings::authorization();
    // Without an asker an undecided state answers false, and nothing is stored.
    if (stored != CalendarStoreSettings::Authorization::NotDetermined || !m_asker) {
        if (completion)
            completion(stored == CalendarStoreSettings::Authorization::Authorized);
        return;
    }
    // The answer may come after this object is gone: it is still stored and reported, and only the
    // watcher and the scan are skipped.
    QPointer<QXCalendarStoreSource> self(this);
    m_asker([self, completion](bool granted, const QStringList& folders) {
        if (granted && !folders.isEmpty())
            CalendarStoreSettings::setSourcePaths(folders);
        CalendarStoreSettings::setAuthorization(granted ? CalendarStoreSettings::Authorization::Authorized
                                                        : CalendarStoreSettings::Authorization::Denied);
        if (self) {
            self->watchSources();
            // Must follow the storing above, since the scan reads the stored decision. After a
            // refusal it just empties the list.
            self->scanCalendars();
        }
        if (completion)
            completion(granted);
    });
}

void QXCalendarStoreSource::forgetAccessDecision()
{
    platform::CalendarStoreSettings::setAuthorization(platform::CalendarStoreSettings::Authorization::NotDetermined);
}

QList<QXEventSource::Calendar> QXCalendarStoreSource::calendars()
{
    if (platform::CalendarStoreSettings::authorization()
        != platform::CalendarStoreSettings::Authorization::Authorized)
        return {};
    // An empty result counts as scanned too, so a store without calendars is not read again at
    // each call.
    if (!m_calendarsScanned && !m_scan)
        scanCalendars();
    return m_calendars;
}

void QXCalendarStoreSource::scanCalendars()
{
    if (m_scan) {
        m_scanAgain = true;
        return;
    }
    // Without consent no folder is read.
    if (platform::CalendarStoreSettings::authorization()
        != platform::CalendarStoreSettings::Authorization::Authorized) {
        // Marked unscanned, so that calendars() starts a new scan once consent is back.
        m_calendars.clear();
        m_calendarsScanned = false;
        emit storeChanged();
        return;
    }
    // The worker writes only to this shared list, never to the object, so no lock is needed and
    // the list outlives either side.
    auto found = std::make_shared<QList<Calendar>>();
    m_scan = QThread::create([found] {
        const platform::CalendarStore store;
        for (const platform::CalendarInfo& info : store.calendars()) {
            Calendar calendar;
            calendar.identifier = info.identifier;
            calendar.title = info.title;
            calendar.color = info.color;
            calendar.isModifiable = false; // read in place, never written
            calendar.sourceIdentifier = info.sourceDescription; // holds the source's own path
            calendar.sourceTitle = info.sourceTitle;
            found->append(calendar);
        }
    });
    m_scan->setParent(this);
    connect(m_scan, &QThread::finished, this, [this, found] {
        m_scan->deleteLater();
        // Cleared before the rescan below, which would otherwise take this finished scan for a
        // running one and return.
        m_scan = nullptr;
        m_calendars = *found;
        m_calendarsScanned = true;
        // The sources changed meanwhile, so the announcement is left to the next scan.
        if (m_scanAgain) {
            m_scanAgain = false;
            scanCalendars();
            return;
        }
        emit storeChanged();
    });
    m_scan->start();
}

void QXCalendarStoreSource::eventsFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars, Reply reply)
{
    if (!m_client)
        m_client = std::make_unique<EventServiceClient>();
    m_client->eventsFromDateToDateForCalendarsWithReply(from, to, calendars, std::move(reply));
}

void QXCalendarStoreSource::watchSources()
{
    m_watcher
        = std::make_unique<platform::CalendarStoreWatcher>(platform::CalendarStore::defaultSourcePaths());
    // The connection goes away with the old watcher, so each new one is connected again.
    connect(m_watcher.get(), &platform::CalendarStoreWatcher::changed, this, &QXCalendarStoreSource::scanCalendars);
}
