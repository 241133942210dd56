/*
 * Sends one open-calendar request to the service process and turns its result into an optional
 * error text. Each call makes its own ServiceClient under the caller's context and disposes of it
 * once the result has arrived.
 */
#include "services/opencalendar/OpenCalendarClient.h"

#include "platform/ipc/ServiceClient.h"
#include "services/opencalendar/zonaviaOpenCalendarDate.h"

#include <QPointer>

void OpenCalendarClient::openCalendarAtDateWithReply(
    std::optional<platform::Date> date, QObject* context, Reply reply)
{
    auto* client = new platform::ServiceClient(QString::fromLatin1(zonaviaOpenCalendarDate::kServiceName),
        QString::fromLatin1(zonaviaOpenCalendarDate::kExecutableName), context);
    QVariantList args;
    // Without a date the argument list stays empty, which the service takes as today.
    if (date)
        args.append(date->secondsSince1970);
    QPointer<platform::ServiceClient> guard(client);
    client->call(QString::fromLatin1(zonaviaOpenCalendarDate::kOpenOperation), args,
        [guard, reply = std::move(reply)](const platform::ServiceClient::Result& result) {
            // The guard is null if the client was destroyed first. deleteLater lets this callback
            // finish before the client goes.
            if (guard)
                guard->deleteLater();
            if (!reply)
                return;
            if (!result.ok())
                reply(QStringLiteral("The calendar service could not be reached."));
            else if (result.value.toMap().contains(QStringLiteral("error")))
                reply(result.value.toMap().value(QStringLiteral("error")).toString());
            else
                reply(std::nullopt);
        });
}
