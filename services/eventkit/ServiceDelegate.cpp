/*
 * Maps the operation names of incoming requests to the event query or to the shutdown of the
 * service, and installs that mapping on a listener.
 */
#include "services/eventkit/ServiceDelegate.h"

#include "services/eventkit/qxeventkitxpc.h"

using platform::ServiceListener;
using platform::FrameArgs::number;
using platform::FrameArgs::stringList;

std::optional<ServiceListener::Answer> ServiceDelegate::handle(const QString& op, const QVariantList& args)
{
    qxeventkitxpc exported;
    if (op == QLatin1String(qxeventkitxpc::kEventsOperation)) {
        // The count is tested before each at(), which must not be called out of range. With two
        // arguments, all three values stay empty and the request ends as "bad arguments".
        const std::optional<double> from = args.size() == 3 ? number(args.at(0)) : std::nullopt;
        const std::optional<double> to = args.size() == 3 ? number(args.at(1)) : std::nullopt;
        const std::optional<QStringList> calendars = args.size() == 3 ? stringList(args.at(2)) : std::nullopt;
        if (!from || !to || !calendars)
            return ServiceListener::error(QStringLiteral("bad arguments"));
        // A year of a busy calendar is tens of thousands of records: written straight into the
        // reply's bytes rather than built as dictionaries first.
        return ServiceListener::Answer::encoded(
            qxeventkitxpc::replyFromDateToDateForCalendars(*from, *to, *calendars));
    }
    if (op == QLatin1String(qxeventkitxpc::kCloseOperation)) {
        // With an application running this only asks the event loop to end and returns, so the
        // empty answer below is still reached.
        exported.closexpc();
        return std::nullopt;
    }
    return ServiceListener::error(QStringLiteral("unknown operation"));
}

bool ServiceDelegate::listenerShouldAcceptNewConnection(ServiceListener& listener)
{
    // The handler captures this, so the delegate has to outlive the listener's use of it; main()
    // declares the delegate first for that order of destruction.
    listener.setHandler([this](const QString& op, const QVariantList& args) { return handle(op, args); });
    return true;
}
