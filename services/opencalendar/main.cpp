/*
 * Runs the open-calendar service process: requests go from the listener to the one shared object,
 * and the process quits once the listener reports idle. If listening fails, it ends with status 0.
 */
#include "platform/ipc/ServiceListener.h"
#include "services/opencalendar/zonaviaOpenCalendarDate.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zonaviaOpenCalendarDate& shared = zonaviaOpenCalendarDate::sharedObject();
    platform::ServiceListener listener(QString::fromLatin1(zonaviaOpenCalendarDate::kServiceName));
    listener.setHandler(
        [&shared](const QString& op, const QVariantList& args) { return shared.handle(op, args); });
    listener.setIdleTimeout(30000);
    QObject::connect(&listener, &platform::ServiceListener::idle, &app, &QCoreApplication::quit);
    if (!listener.listen())
        return 0;
    return app.exec();
}
