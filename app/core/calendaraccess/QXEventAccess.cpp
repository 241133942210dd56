#include "app/core/calendaraccess/QXEventAccess.h"

#include "app/core/calendaraccess/QXEventAccessStandIn.h"

#include <QPointer>

namespace {

QPointer<QXEventAccess>& installedAccess()
{
    static QPointer<QXEventAccess> instance;
    return instance;
}

} // namespace

QXEventAccess::QXEventAccess(QObject* parent)
    : QObject(parent)
{
}

QXEventAccess::~QXEventAccess() = default;

QXEventAccess* QXEventAccess::sharedInstance()
{
    if (QXEventAccess* access = installedAccess())
        return access;
    // Kept until the process ends, as the real access will be.
    static QXEventAccessStandIn* standIn = new QXEventAccessStandIn();
    return standIn;
}

void QXEventAccess::setSharedInstance(QXEventAccess* access)
{
    if (installedAccess() == access)
        return;
    // Without this, the later end of a replaced access would announce a change that did not
    // happen.
    if (QXEventAccess* previous = installedAccess())
        disconnect(previous, &QObject::destroyed, &sharedInstanceNotifier(), nullptr);
    installedAccess() = access;
    // An installed access that goes away leaves the stand-in in use; tell its followers.
    if (access)
        connect(access, &QObject::destroyed, &sharedInstanceNotifier(),
            [] { emit sharedInstanceNotifier().sharedInstanceChanged(); });
    emit sharedInstanceNotifier().sharedInstanceChanged();
}

QXEventAccessNotifier& QXEventAccess::sharedInstanceNotifier()
{
    static QXEventAccessNotifier* notifier = new QXEventAccessNotifier(); // lives until the process ends
    return *notifier;
}

void QXEventAccess::checkIfStoreAuthorized()
{
    m_isAccessTurnedOff = false;
    setIsAuthorizedCalendars(authorizationStatus());
}

void QXEventAccess::setIsAuthorizedCalendars(int value)
{
    const int previous = m_isAuthorizedCalendars;
    // Stored before the hook runs, so the subclass reads the new value there.
    m_isAuthorizedCalendars = value;
    if (previous != value)
        authorizationDidChange(previous);
    emit isAuthorizedCalendarsChanged();
}

void QXEventAccess::turnOffAccess()
{
    m_isAccessTurnedOff = true;
    m_isAuthorizedCalendars = notDetermined;
    forgetFetchedEvents();
}
