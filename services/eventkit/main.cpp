#include "platform/ipc/ServiceListener.h"
#include "services/eventkit/ServiceDelegate.h"
#include "services/eventkit/qxeventkitxpc.h"

#include <QCoreApplication>
#include <malloc.h>

int main(int argc, char** argv)
{
    // Every answer builds and drops some megabytes of records; keeping freed memory in the heap
    // for the next answer instead of handing it back to the system at once halves a query's time.
    ::mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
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
