#include "app/core/shell/QXWindowMenuBarController.h"

#include <utility>

QXWindowMenuBarController& QXWindowMenuBarController::sharedInstance()
{
    static QXWindowMenuBarController* instance
        = new QXWindowMenuBarController(); // lives until the process ends
    return *instance;
}

void QXWindowMenuBarController::openWindow()
{
    emit windowOpenRequested();
    if (m_openWindowHandler)
        m_openWindowHandler();
}

void QXWindowMenuBarController::setOpenWindowHandler(std::function<void()> handler)
{
    m_openWindowHandler = std::move(handler);
}
