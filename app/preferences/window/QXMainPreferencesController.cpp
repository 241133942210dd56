/*
 * Creates the settings window's controller when it is first needed and discards it once the window
 * closes. The window's windowWillClose signal leads to windowDidClose, which empties the pointer,
 * so the next showPreferences builds everything anew.
 */
#include "app/preferences/window/QXMainPreferencesController.h"

#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/preferences/window/QXPrefWindowBS.h"
#include "app/preferences/window/QXPreferencesWindowController.h"
#include "platform/ui/UserScreen.h"

#include <QApplication>
#include <QTimer>

QXMainPreferencesController::QXMainPreferencesController(QObject* parent)
    : QObject(parent)
{
    ZVWorldClocksModel::sharedInstance();
}

QXMainPreferencesController::~QXMainPreferencesController() = default;

void QXMainPreferencesController::showPreferences()
{
    if (!m_windowController) {
        m_windowController = std::make_unique<QXPreferencesWindowController>();
        connect(m_windowController->window(), &QXPrefWindowBS::windowWillClose, this,
            &QXMainPreferencesController::windowDidClose);
    }
    QXPrefWindowBS* window = m_windowController->window();
    // The size is settled before centring, which depends on it.
    window->adjustSize();
    platform::UserScreen::centre(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void QXMainPreferencesController::windowDidClose()
{
    if (!m_windowController)
        return;
    // Released after the close has finished: the window is still inside its close event here.
    QXPreferencesWindowController* closing = m_windowController.release();
    // The pointer is already empty, so a showPreferences call before the timer fires builds a new
    // controller. The panes are unbound now and not left to the delayed delete.
    closing->removeCustomControl();
    closing->window()->hide();
    QTimer::singleShot(0, [closing] { delete closing; });
}
