/*
 * Reduces two triggers, the portal's signal and the application's palette event, to a comparison
 * with the last known dark or light state. Both lead to check, which signals only a real switch.
 * The constructor takes a first reading before listening, so the starting state is not announced.
 */
#include "platform/core/AppearanceWatcher.h"

#include "platform/core/PortalColorScheme.h"
#include "platform/core/SystemAppearance.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

AppearanceWatcher& AppearanceWatcher::sharedInstance()
{
    static AppearanceWatcher* instance = new AppearanceWatcher; // lives until the process ends
    return *instance;
}

AppearanceWatcher::AppearanceWatcher()
{
    m_wasDark = SystemAppearance::isDark();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    connect(&PortalColorScheme::sharedInstance(), &PortalColorScheme::colorSchemeChanged, this,
        &AppearanceWatcher::check);
}

bool AppearanceWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        const std::optional<bool> before = m_wasDark;
        check();
        // Unchanged means check stayed silent, so the palette change is announced here instead.
        if (before == m_wasDark)
            emit colorsChanged();
    }
    return QObject::eventFilter(watched, event);
}

void AppearanceWatcher::check()
{
    const bool dark = SystemAppearance::isDark();
    if (m_wasDark == dark)
        return;
    // Stored before the signal, so a slot calling check again does not repeat the announcement.
    m_wasDark = dark;
    emit themeChanged();
}

} // namespace platform
