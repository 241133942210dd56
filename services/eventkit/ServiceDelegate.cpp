#include "services/eventkit/ServiceDelegate.h"

#include "services/eventkit/qxeventkitxpc.h"

using platform::ServiceListener;
using platform::FrameArgs::number;
using platform::FrameArgs::stringList;

std::optional<QVariantMap> ServiceDelegate::handle(const QString& op, const QVariantList& args)
{
    qxeventkitxpc exported;
    if (op == QLatin1String(qxeventkitxpc::kEventsOperation)) {
        const std::optional<double> from = args.size() == 3 ? number(args.at(0)) : std::nullopt;
        const std::optional<double> to = args.size() == 3 ? number(args.at(1)) : std::nullopt;
        const std::optional<QStringList> calendars = args.size() == 3 ? stringList(args.at(2)) : std::nullopt;
        if (!from || !to || !calendars)
            return ServiceListener::error(QStringLiteral("bad arguments"));
        QVariantMap answer;
        exported.eventsFromDateToDateForCalendarsWithReply(*from, *to, *calendars,
            [&answer](const QVariantList& events) { answer = ServiceListener::reply(events); });
        return answer;
    }
    if (op == QLatin1String(qxeventkitxpc::kCloseOperation)) {
        exported.closexpc();
        return std::nullopt;
    }
    return ServiceListener::error(QStringLiteral("unknown operation"));
}

bool ServiceDelegate::listenerShouldAcceptNewConnection(ServiceListener& listener)
{
    listener.setHandler([this](const QString& op, const QVariantList& args) { return handle(op, args); });
    return true;
}
