/*
 * Notes each query, fixes its answer at once from the events set at that moment, and delivers it
 * through the event loop or from a queue emptied on request.
 */
#include "app/calendar/QXFakeEventSource.h"

#include <QPointer>

QXFakeEventSource::QXFakeEventSource(QObject* parent)
    : QXEventSource(parent)
{
}

void QXFakeEventSource::requestAccess(std::function<void(bool granted)> completion)
{
    // Set before the completion, which runs inside this call and may read the status.
    status = grantOnRequest ? 1 : 2;
    if (completion)
        completion(grantOnRequest);
}

void QXFakeEventSource::eventsFromDateToDateForCalendars(
    double from, double to, const QStringList& calendars, Reply reply)
{
    // The time span is only recorded; it doesn't filter the answer.
    queries.append(Query { from, to, calendars });
    const std::optional<QVariantList> answer = events ? std::optional(answerFor(calendars)) : std::nullopt;
    auto deliver = [reply = std::move(reply), answer] { reply(answer); };
    if (holdReplies) {
        m_held.push_back(std::move(deliver));
        return;
    }
    QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
}

void QXFakeEventSource::releaseReplies()
{
    while (!m_held.empty()) {
        // Taken off the queue before it runs, so a reply may issue a new query; if that is held
        // too, this same loop answers it.
        auto deliver = std::move(m_held.front());
        m_held.pop_front();
        deliver();
    }
}

QVariantList QXFakeEventSource::answerFor(const QStringList& calendars) const
{
    QVariantList answer;
    for (const QVariant& item : *events) {
        const QString calendar = item.toMap().value(QStringLiteral("calendarIdentifier")).toString();
        if (calendar.isEmpty() || calendars.contains(calendar))
            answer.append(item);
    }
    return answer;
}
