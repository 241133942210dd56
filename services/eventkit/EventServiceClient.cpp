/*
 * Sends an event query to the service process and turns the transport's result into a list or
 * nothing for the caller.
 */
#include "services/eventkit/EventServiceClient.h"

#include "platform/core/Log.h"
#include "services/eventkit/qxeventkitxpc.h"

EventServiceClient::EventServiceClient(QObject* parent)
    : QObject(parent)
    , m_client(QString::fromLatin1(qxeventkitxpc::kServiceName),
          QString::fromLatin1(qxeventkitxpc::kExecutableName))
{
    // A window of a year of events takes well under a second; far longer means the service hangs.
    m_client.setTimeout(15000);
}

void EventServiceClient::eventsFromDateToDateForCalendarsWithReply(
    double from, double to, const QStringList& calendars, Reply reply)
{
    // The three arguments and their order have to match what ServiceDelegate::handle() unpacks:
    // two numbers, then a list of strings.
    m_client.call(QString::fromLatin1(qxeventkitxpc::kEventsOperation),
        { from, to, QVariant(calendars).toList() },
        [reply = std::move(reply)](const platform::ServiceClient::Result& result) {
            if (!reply)
                return;
            // A successful call with a value of another type counts as a failure too. An empty
            // list passes, so no events and no answer stay distinct.
            if (!result.ok() || result.value.typeId() != QMetaType::QVariantList) {
                platform::Log::warning(
                    QStringLiteral("The event service gave no events (%1)").arg(int(result.status)));
                reply(std::nullopt);
                return;
            }
            reply(result.value.toList());
        });
}
