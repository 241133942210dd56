/*
 * Runs the given steps in list order, then calls the window hooks that the launch kind and
 * settings select; an unset step or hook is skipped.
 */
#include "app/shell/window/ZVStartupController.h"

#include <QTimer>

ZVStartupController::ZVStartupController(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

void ZVStartupController::initCustomControl()
{
    if (m_isInitComplete)
        return;
    for (const Step& step : m_hooks.steps)
        if (step.run)
            step.run();
    // Set after the last step, so a reopen request made while a step runs is ignored.
    m_isInitComplete = true;
    if (m_hooks.isVisibleAtLaunch && m_hooks.isVisibleAtLaunch() && m_hooks.openWindow)
        QTimer::singleShot(0, this, [this] { m_hooks.openWindow(); });
    checkFirstAppUse();
}

void ZVStartupController::checkFirstAppUse()
{
    // With no launchKind hook the launch counts as SameBuild, which opens nothing here, as does
    // NewerBuild.
    const int kind = m_hooks.launchKind ? m_hooks.launchKind() : SameBuild;
    if (kind == FirstLaunch && m_hooks.openWindow)
        m_hooks.openWindow();
    else if (kind == FirstAfterPreviousVersion && m_hooks.openWhatsNew)
        m_hooks.openWhatsNew();
}

void ZVStartupController::applicationShouldHandleReopen()
{
    if (m_isInitComplete && m_hooks.openWindow)
        m_hooks.openWindow();
}
