/*
 * Joins the consent, the calendar list and the hidden calendars into one list of calendars to
 * query, and keeps the events of a window around the centred day. Changes to the calendars or to
 * the hidden ones pass through updateSelectedCalendarForRequest(), which drops the covered date
 * and asks for a fetch. reloadEventsForCenteredDate() decides under m_fetchLock whether one is
 * due, calendarEventsFromDateToDate() asks the source, and fetchDidEnd() sorts the reply by day,
 * publishes it and repeats the fetch if a request came in between. A generation number tells
 * replies still wanted from those of a replaced source or withdrawn access.
 */
#include "app/calendar/QXEventKit.h"

#include "app/calendar/QXCalendarStoreSource.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "services/eventkit/qxeventkitxpc.h"
#include "services/opencalendar/OpenCalendarClient.h"

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

#include <QCollator>
#include <QSet>
#include <QThread>
#include <cmath>

namespace {

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

// An object's thread is the one it lives in, for the kit the main thread.
bool onMainThread(const QObject* object)
{
    return QThread::currentThread() == object->thread();
}

} // namespace

QXEventKit* QXEventKit::sharedInstance()
{
    // Kept until the process ends; created on the main thread at start-up.
    static QXEventKit* instance = [] {
        auto* kit = new QXEventKit(std::make_unique<QXCalendarStoreSource>());
        QXEventAccess::setSharedInstance(kit);
        return kit;
    }();
    return instance;
}

QXEventKit::QXEventKit(std::unique_ptr<QXEventSource> source, QObject* parent)
    : QXEventAccess(parent)
{
    platform::NotificationCenter::defaultCenter().addObserver(this, key(ZVNotices::formatterToUpdate),
        [this](const platform::Notification&) { forceCalendarEventsReload(); });
    // Loaded before the source is set, so that the first list of calendars to query already leaves
    // out the hidden ones.
    loadUnselectedItemsFromPreferences();
    setSource(std::move(source));
}

QXEventKit::~QXEventKit() = default;

void QXEventKit::setSource(std::unique_ptr<QXEventSource> source)
{
    if (m_source)
        disconnect(m_source.get(), nullptr, this, nullptr);
    m_source = std::move(source);
    // A reply asked of the old source carries the old number and is dropped when it arrives.
    ++m_sourceGeneration;
    {
        QMutexLocker lock(&m_fetchLock);
        // The dropped reply would never clear this flag, and while it is set each new request is
        // only put off. The last requested date stays, so the new source is asked for the same
        // window.
        m_reloadOnGoing = false;
        m_replayWhenDone = false;
        m_lastDateForEventsReload.reset();
    }
    if (m_source)
        connect(m_source.get(), &QXEventSource::storeChanged, this, &QXEventKit::storeChanged);
    // A new source is a new store: its calendars are read afresh whatever the state was.
    setIsAuthorizedCalendars(QXEventAccess::notDetermined);
    checkIfStoreAuthorized();
}

int QXEventKit::authorizationStatus() const
{
    const int status = m_source ? m_source->authorizationStatus() : notDetermined;
    // A number outside the four known states, such as 7, counts as not determined.
    return status >= notDetermined && status <= restricted ? status : notDetermined;
}

void QXEventKit::requestAccess(std::function<void(bool granted)> completion)
{
    // With no source the answer is no, given at once.
    if (!m_source) {
        if (completion)
            completion(false);
        return;
    }
    m_source->requestAccess(std::move(completion));
}

void QXEventKit::requestAccessToCalendar()
{
    QPointer<QXEventKit> self(this);
    requestAccess([self](bool granted) {
        if (!self)
            return;
        self->setIsAuthorizedCalendars(granted ? fullAccess : denied);
        self->setRequestAccessResult(granted ? 1 : 0);
    });
}

void QXEventKit::requestAccessToCalendarAgain()
{
    if (!m_source)
        return;
    // Must come before the new request: a source that still holds a decision answers with it and
    // asks nobody.
    m_source->forgetAccessDecision();
    setIsAuthorizedCalendars(notDetermined);
    // 2 is also the starting value, no answer yet. Without this step a second refusal would go
    // from 0 to 0 and emit no change.
    setRequestAccessResult(2);
    requestAccessToCalendar();
}

void QXEventKit::setRequestAccessResult(int value)
{
    if (m_requestAccessResult == value)
        return;
    m_requestAccessResult = value;
    emit requestAccessResultChanged();
}

void QXEventKit::authorizationDidChange(int)
{
    // Any state but full access empties the calendar list, and with it the list of calendars to
    // query.
    if (isAuthorizedCalendars() == fullAccess)
        updateAvailableCalendarsDico();
    else
        setAvailableCalendarsDictionary({});
}

// Calendars.

void QXEventKit::loadUnselectedItemsFromPreferences()
{
    // While set, setUnselectedItems() neither writes the list just read back to the preferences
    // nor rebuilds the query.
    m_isLoadingPreferences = true;
    QStringList items;
    // Entries that are not strings are skipped.
    for (const QVariant& item : QXPreferencesDB::sharedInstance().arrayForKey(key(unselectedCalendarsKey)))
        if (item.typeId() == QMetaType::QString)
            items.append(item.toString());
    setUnselectedItems(items);
    m_isLoadingPreferences = false;
}

void QXEventKit::setUnselectedItems(const QStringList& items)
{
    // Only the signal depends on a change; saving and fetching again happen for an equal list too.
    const bool changed = m_unselectedItems != items;
    m_unselectedItems = items;
    if (changed)
        emit unselectedItemsChanged();
    if (m_isLoadingPreferences)
        return;
    QXPreferencesDB::sharedInstance().updateArrayForkey(
        QVariantList(items.begin(), items.end()), key(unselectedCalendarsKey));
    updateSelectedCalendarForRequest();
}

void QXEventKit::updateUnSelectedItemsWithNewSelection(const QVariantMap& change)
{
    const QString actionType = change.value(QStringLiteral("actionType")).toString();
    const QString itemName = change.value(QStringLiteral("itemName")).toString();
    const bool shown = change.value(QStringLiteral("state")).toBool();
    QStringList items = m_unselectedItems;
    // Ticking twice does no harm: hiding adds an identifier once, showing removes every copy of
    // it.
    const auto apply = [&](const QString& identifier) {
        if (shown)
            items.removeAll(identifier);
        else if (!items.contains(identifier))
            items.append(identifier);
    };
    if (actionType == QLatin1String("Item")) {
        apply(itemName);
    } else if (actionType == QLatin1String("Group")) {
        if (change.value(QStringLiteral("groupType")).toString() == QLatin1String("includedCalendars")) {
            const auto group = m_availableCalendars.constFind(itemName);
            // An unknown group hides or shows nothing, but the unchanged list still goes through
            // setUnselectedItems() and so asks for a fetch.
            if (group != m_availableCalendars.constEnd())
                for (const CalendarItemRecord& record : group->calendars) {
                    const QString identifier = record.value(QStringLiteral("identifier")).toString();
                    if (!identifier.isEmpty())
                        apply(identifier);
                }
        }
    } else {
        // An unknown kind of action saves nothing and fetches nothing.
        return;
    }
    setUnselectedItems(items);
}

void QXEventKit::setAvailableCalendarsDictionary(const CalendarGroups& groups)
{
    const bool changed = m_availableCalendars != groups;
    m_availableCalendars = groups;
    if (changed)
        emit availableCalendarsDictionaryChanged();
    // Runs for an equal list too: when the store changes, its events may differ although its
    // calendars do not.
    updateSelectedCalendarForRequest();
}

void QXEventKit::updateAvailableCalendarsDico()
{
    if (!m_source || isAuthorizedCalendars() != fullAccess) {
        setAvailableCalendarsDictionary({});
        return;
    }
    CalendarGroups groups;
    for (const QXEventSource::Calendar& calendar : m_source->calendars()) {
        // The group is made before the title is looked at, so a source with only untitled
        // calendars still appears, with an empty list.
        CalendarGroup& group = groups[calendar.sourceIdentifier];
        group.identifier = calendar.sourceIdentifier;
        // "(null)" is the service's word for an absent value; an untitled source shows its identifier.
        group.title = calendar.sourceTitle.isEmpty() ? calendar.sourceIdentifier : calendar.sourceTitle;
        if (calendar.title.isEmpty())
            continue;
        group.calendars.append(CalendarItemRecord {
            { QStringLiteral("title"), calendar.title },
            { QStringLiteral("color"), qxeventkitxpc::qxArrayColorFromColor(calendar.color) },
            { QStringLiteral("isModifiable"), calendar.isModifiable },
            { QStringLiteral("identifier"), calendar.identifier },
            { QStringLiteral("type"), calendar.type },
        });
    }
    for (CalendarGroup& group : groups)
        std::stable_sort(group.calendars.begin(), group.calendars.end(),
            [](const CalendarItemRecord& a, const CalendarItemRecord& b) {
                return titleLessThan(
                    a.value(QStringLiteral("title")).toString(), b.value(QStringLiteral("title")).toString());
            });
    setAvailableCalendarsDictionary(groups);
}

bool QXEventKit::titleLessThan(const QString& a, const QString& b)
{
    // The C locale's collation has no numeric mode; English stands in for it there.
    thread_local QCollator collator = [] {
        QCollator made(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b) < 0;
}

QStringList QXEventKit::calendarsToQuery() const
{
    // The list is copied under the lock because requests from other threads read it as well.
    QMutexLocker lock(&m_fetchLock);
    return m_calendarsToQuery;
}

void QXEventKit::updateSelectedCalendarForRequest()
{
    // Only hidden identifiers are stored, so a calendar that turns up later is shown until the
    // user hides it.
    const QSet<QString> hidden(m_unselectedItems.begin(), m_unselectedItems.end());
    QStringList query;
    for (const CalendarGroup& group : std::as_const(m_availableCalendars))
        for (const CalendarItemRecord& record : group.calendars) {
            const QString identifier = record.value(QStringLiteral("identifier")).toString();
            if (!hidden.contains(identifier))
                query.append(identifier);
        }
    std::optional<platform::Date> centre;
    {
        QMutexLocker lock(&m_fetchLock);
        m_calendarsToQuery = query;
        // With no covered date the 90-day test cannot hold the new fetch back.
        m_lastDateForEventsReload.reset();
        // The fetch in flight asked for the old calendars: fetch again once it ends.
        if (m_reloadOnGoing)
            m_replayWhenDone = true;
        centre = m_lastRequestedDate;
    }
    // Called after the lock is released: it takes the same mutex, which is not recursive, and
    // would deadlock inside the block.
    reloadEventsForCenteredDate(centre);
}

// Fetches.

void QXEventKit::reloadEventsForCenteredDate(std::optional<platform::Date> date)
{
    // No day has been asked for yet, so there is no window to fetch.
    if (!date)
        return;
    double from = 0;
    double to = 0;
    QStringList calendars;
    {
        QMutexLocker lock(&m_fetchLock);
        // Recorded before the early returns below, so that a repeated fetch uses the newest day
        // asked for.
        m_lastRequestedDate = date;
        // 270 / 3 = 90 days, or 7,776,000 seconds. A day 89 days from the last centre is still
        // covered and returns here; one 90 days away is fetched.
        const float window = numberOfDaysForEventsBeforeReload * 86400.0f;
        if (m_lastDateForEventsReload
            && std::fabs(m_lastDateForEventsReload->timeIntervalSinceDate(*date)) < double(window))
            return;
        if (m_reloadOnGoing) {
            m_replayWhenDone = true;
            return;
        }
        // Set under the same lock as the tests above, so two threads cannot both start a fetch.
        m_reloadOnGoing = true;
        m_lastDateForEventsReload = date;
        // Half the window is 135 days, so a move just short of 90 days still leaves about 45
        // fetched days ahead.
        const double half = double(numberOfDaysForEventsReload) * 86400.0 * 0.5;
        from = date->timeIntervalSince1970() - half;
        to = date->timeIntervalSince1970() + half;
        calendars = m_calendarsToQuery;
    }
    // The source is used only on the kit's own thread. Another thread queues the call with copies
    // of the window and calendars taken under the lock.
    if (onMainThread(this))
        calendarEventsFromDateToDate(from, to, calendars);
    else
        QMetaObject::invokeMethod(
            this, [this, from, to, calendars] { calendarEventsFromDateToDate(from, to, calendars); },
            Qt::QueuedConnection);
}

void QXEventKit::calendarEventsFromDateToDate(double from, double to, const QStringList& calendars)
{
    // Access or source may be gone by the time a queued call runs. The flags are cleared because
    // no reply will come to do it, and later requests would wait for ever.
    if (!m_source || isAuthorizedCalendars() != fullAccess) {
        QMutexLocker lock(&m_fetchLock);
        m_reloadOnGoing = false;
        m_replayWhenDone = false;
        return;
    }
    QPointer<QXEventKit> self(this);
    // The number is kept with the request, so the reply can be checked against the source and
    // access in force when it arrives. The guarded pointer covers a kit deleted meanwhile.
    const quint64 generation = m_sourceGeneration;
    m_source->eventsFromDateToDateForCalendars(
        from, to, calendars, [self, generation](const std::optional<QVariantList>& events) {
            if (self && self->m_sourceGeneration == generation)
                self->fetchDidEnd(events);
        });
}

void QXEventKit::fetchDidEnd(const std::optional<QVariantList>& events)
{
    // Only an absent value is a failure; an empty list is a proper answer and replaces the old
    // events.
    if (events)
        setRequestedCalendarAndReminderEvents(dictionaryForEventsArray(*events));
    else
        platform::Log::warning(
            QStringLiteral("The event service did not answer; the calendar keeps the events it last read."));
    bool replay = false;
    std::optional<platform::Date> centre;
    {
        QMutexLocker lock(&m_fetchLock);
        m_reloadOnGoing = false;
        // However many requests came in during the fetch, one more follows. With day 0 in flight
        // and days 100 and 200 asked for, the next fetch is centred on day 200.
        replay = m_replayWhenDone;
        m_replayWhenDone = false;
        centre = m_lastRequestedDate;
        // A failed fetch leaves nothing covered, so the next request tries again.
        if (!events || replay)
            m_lastDateForEventsReload.reset();
    }
    // Outside the lock, as the call takes it again. The covered date was reset above, so the
    // 90-day test lets the fetch through.
    if (replay)
        reloadEventsForCenteredDate(centre);
}

bool QXEventKit::isFetchInFlight() const
{
    QMutexLocker lock(&m_fetchLock);
    return m_reloadOnGoing;
}

void QXEventKit::storeChanged()
{
    // The new list goes on to setAvailableCalendarsDictionary(), which asks for the fetch.
    if (isAuthorizedCalendars() == fullAccess)
        updateAvailableCalendarsDico();
}

void QXEventKit::forceCalendarEventsReload()
{
    // Goes by way of the query list because that step drops the covered date; a plain reload for
    // the same day would return early.
    if (isAuthorizedCalendars() == fullAccess)
        updateSelectedCalendarForRequest();
}

void QXEventKit::forgetFetchedEvents()
{
    {
        QMutexLocker lock(&m_fetchLock);
        // The last requested date is not cleared, so access given back later can fetch the same
        // window without a new request.
        m_calendarsToQuery.clear();
        m_lastDateForEventsReload.reset();
        m_replayWhenDone = false;
    }
    // A reply still on its way belongs to the access that was turned off.
    ++m_sourceGeneration;
    {
        QMutexLocker lock(&m_fetchLock);
        // The ignored reply will not clear this flag, so it is done here to let later fetches
        // start.
        m_reloadOnGoing = false;
    }
    // No value means nothing was fetched, unlike an empty map, which means a fetch found no
    // events.
    setRequestedCalendarAndReminderEvents(std::nullopt);
}

void QXEventKit::setRequestedCalendarAndReminderEvents(std::optional<EventsByDay> events)
{
    // Published on the next turn, so that observers never run inside a fetch's bookkeeping.
    QPointer<QXEventKit> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, events = std::move(events)] {
            if (!self)
                return;
            // Stored before the notification, so observers that read at once get the new events.
            // Queued calls run in order, so a clearing asked for after a reply also takes effect
            // after it.
            self->m_events = events;
            platform::NotificationCenter::defaultCenter().post(key(ZVNotices::needRefreshCalendarEvents));
        },
        Qt::QueuedConnection);
}

std::optional<EventsByDay> QXEventKit::requestedCalendarAndReminderEvents() const
{
    return m_events;
}

QList<EventRecord> QXEventKit::eventsForDay(platform::Date dayStart) const
{
    // The key must be the exact start of a day as the engine gives it; any other time of that day
    // finds nothing.
    return m_events ? m_events->value(dayStart) : QList<EventRecord>();
}

EventsByDay QXEventKit::dictionaryForEventsArray(const QVariantList& events)
{
    const QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
    EventsByDay byDay;
    for (const QVariant& item : events) {
        EventRecord record = item.toMap();
        const auto start = record.value(QStringLiteral("startDate"));
        const auto end = record.value(QStringLiteral("endDate"));
        // A record lacking either date cannot be placed on a day and is left out.
        if (!start.canConvert<double>() || !end.canConvert<double>())
            continue;
        platform::Date from(start.toDouble());
        platform::Date to(end.toDouble());
        // An all-day event lies on its dates in every zone: it is given the bounds of those days in
        // the menu-bar clock's zone, so that the day cells, the day's list and now and up next see
        // it there, not at the system zone's midnights.
        if (record.value(QStringLiteral("allDay")).toBool()) {
            // When the engine gives no bounds the times stay as sent. New bounds are written into
            // the record before it is copied to its days, so every copy carries them.
            if (const auto bounds = engine.allDayEventBounds(from, to)) {
                std::tie(from, to) = *bounds;
                record.insert(QStringLiteral("startDate"), from.timeIntervalSince1970());
                record.insert(QStringLiteral("endDate"), to.timeIntervalSince1970());
            }
        }
        // The engine takes the days from start + 1 s to end - 1 s: an event ending at midnight
        // stays off the next day.
        const auto days = engine.daysFromDateToDate(from, to);
        // An event whose days cannot be worked out is left out.
        if (!days)
            continue;
        // Each day gets its own copy: an event from 22:00 on Monday to 02:00 on Tuesday is listed
        // under both, one ending at 00:00 on Tuesday under Monday only.
        for (const platform::Date& day : *days)
            byDay[day].append(record);
    }
    return byDay;
}

platform::Date QXEventKit::dayForCalendarApplication(platform::Date dayStart)
{
    const QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
    // With the clock on Tokyo and the system on New York, midnight in Tokyo is still the morning
    // of the day before in New York. The result is New York's midnight of the Tokyo date; if none
    // can be found, the given moment is used.
    return QXDateCalendarTimeZone::startOfSameDay(dayStart, engine.calendar(), engine.systemCalendar())
        .value_or(dayStart);
}

void QXEventKit::openOSCalendarAtDate(platform::Date date)
{
    // Each request has its own connection, owned by the kit so that it ends with the process.
    OpenCalendarClient::openCalendarAtDateWithReply(
        dayForCalendarApplication(date), sharedInstance(), [](const std::optional<QString>& error) {
            // The caller hears nothing of a failure; it is only logged.
            if (error)
                platform::Log::info(QStringLiteral("No calendar application showed the day: %1").arg(*error));
        });
}
