#pragma once

#include "platform/ipc/ServiceClient.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// The program's side of the event service: one query per call, answered exactly once on the
// calling thread's event loop. Nothing (rather than an array) means the service could not
// answer (not started, gone, or too slow), so a fetch never stays in flight for ever.
class EventServiceClient : public QObject {
    Q_OBJECT

public:
    using Reply = std::function<void(const std::optional<QVariantList>& events)>;

    explicit EventServiceClient(QObject* parent = nullptr);

    void eventsFromDateToDateForCalendarsWithReply(
        double from, double to, const QStringList& calendars, Reply reply);
    // Drops the connection; the service ends by itself once nobody uses it.
    void endConnection() { m_client.close(); }
    platform::ServiceClient& transport() { return m_client; }

private:
    platform::ServiceClient m_client;
};
