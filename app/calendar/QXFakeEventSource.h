#pragma once

#include "app/calendar/QXEventSource.h"

#include <deque>

// An in-memory source for tests: a consent, a calendar list and events, answered on the next turn
// of the event loop (or held until released, to test a fetch in flight).
class QXFakeEventSource : public QXEventSource {
    Q_OBJECT

public:
    struct Query {
        double from = 0;
        double to = 0;
        QStringList calendars;
    };

    explicit QXFakeEventSource(QObject* parent = nullptr);

    int status = 1;
    bool grantOnRequest = true;
    QList<Calendar> calendarList;
    // The events every query answers with (filtered by calendar through "calendarIdentifier"
    // when a record carries one); nothing makes the query fail.
    std::optional<QVariantList> events = QVariantList();
    // When set, replies wait for releaseReplies().
    bool holdReplies = false;

    QList<Query> queries;

    int authorizationStatus() const override { return status; }
    void requestAccess(std::function<void(bool granted)> completion) override;
    void forgetAccessDecision() override { status = 0; }
    QList<Calendar> calendars() override { return calendarList; }
    void eventsFromDateToDateForCalendars(
        double from, double to, const QStringList& calendars, Reply reply) override;

    // Answers the held queries, oldest first.
    void releaseReplies();
    int heldReplies() const { return int(m_held.size()); }
    void announceStoreChange() { emit storeChanged(); }

private:
    QVariantList answerFor(const QStringList& calendars) const;
    std::deque<std::function<void()>> m_held;
};
