/*
 * Follows the system's light or dark appearance, answers with the matching status label colour and
 * passes changes on as notices. Once observing has started, a theme change refreshes the stored
 * dark flag, then the window colour setting, then the menu bar items. A change of system colours
 * only posts a colour refresh.
 */
#include "app/interfacekit/shellservices/QXMenubarColors.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/support/ZVNotices.h"
#include "platform/core/AppearanceWatcher.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SystemAppearance.h"

#include <memory>

namespace {
// Returned by reference so that both accessors below work on the same owner, created on first use.
std::unique_ptr<QXMenubarColors>& installed()
{
    static std::unique_ptr<QXMenubarColors> colors;
    return colors;
}
} // namespace

QXMenubarColors& QXMenubarColors::sharedInstance()
{
    if (!installed())
        installed().reset(new QXMenubarColors);
    return *installed();
}

void QXMenubarColors::setSharedInstance(QXMenubarColors* colors)
{
    // Takes ownership and deletes the previous object, so references obtained earlier become
    // invalid. Passing null makes the next access build a fresh one.
    installed().reset(colors);
}

QColor QXMenubarColors::qxStatusLabelColor(bool) const
{
    return qxStatusLabelColor();
}

QColor QXMenubarColors::qxStatusLabelColor() const
{
    return platform::SystemAppearance::isDark() ? QColor(255, 255, 255) : QColor::fromRgbF(0, 0, 0, 0.85f);
}

void QXMenubarColors::systemColorsDidChanged()
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::needRefreshDueToColor));
}

void QXMenubarColors::startObserving()
{
    // Connecting twice would run each slot twice per signal, so repeated calls only redo the
    // refresh below.
    if (!m_observing) {
        auto& watcher = platform::AppearanceWatcher::sharedInstance();
        connect(&watcher, &platform::AppearanceWatcher::themeChanged, this, &QXMenubarColors::themeDidChange);
        connect(&watcher, &platform::AppearanceWatcher::colorsChanged, this,
            &QXMenubarColors::systemColorsDidChanged);
    }
    m_observing = true;
    darkModeChangedAfterDelay();
}

void QXMenubarColors::themeDidChange()
{
    if (m_observing)
        darkModeChangedAfterDelay();
}

void QXMenubarColors::darkModeChangedAfterDelay()
{
    m_isSystemDarkTheme = platform::SystemAppearance::isDark();
    // Comes before the notice so that listeners redraw with the new window colour.
    applyWindowColorAsMenubar();
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::forceUpdateMenubarItems));
}

void QXMenubarColors::applyWindowColorAsMenubar()
{
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    if (!appearance || !appearance->windowColorAsMenubar())
        return;
    const qint64 wanted = platform::SystemAppearance::isDark() ? 0 : 1;
    // Writes only on a difference: in dark mode a stored 1 becomes 0, while a stored 0 is left
    // alone.
    if (appearance->windowColor() != wanted)
        appearance->setWindowColor(wanted);
}
