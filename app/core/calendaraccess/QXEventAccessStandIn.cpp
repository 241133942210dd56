/*
 * Reports full access from construction on and grants each request before the call returns.
 */
#include "app/core/calendaraccess/QXEventAccessStandIn.h"

QXEventAccessStandIn::QXEventAccessStandIn(QObject* parent)
    : QXEventAccess(parent)
{
    checkIfStoreAuthorized();
}

void QXEventAccessStandIn::requestAccess(std::function<void(bool granted)> completion)
{
    if (completion)
        completion(true);
}
