#include "platform/ipc/ServiceListener.h"
#include "services/eventkit/ServiceDelegate.h"
#include "services/eventkit/qxeventkitxpc.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ServiceDelegate delegate;
    platform::ServiceListener listener(QString::fromLatin1(qxeventkitxpc::kServiceName));
    delegate.listenerShouldAcceptNewConnection(listener);
    // Started on demand, the service goes away again when the program has not asked for a while.
    listener.setIdleTimeout(60000);
    QObject::connect(&listener, &platform::ServiceListener::idle, &app, &QCoreApplication::quit);
    if (!listener.listen())
        return 0; // another instance serves already (or the socket cannot be made: the client reports it)
    return app.exec();
}
