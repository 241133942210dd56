/*
 * Shifts the strip by changing the constant of the layout constraint it was given, and zooms or
 * minimises its window on a double click. Four notices, observed from awakeFromNib on, each reach
 * moveTop through a handler of their own: the full-screen pair jumps and also hides or shows the
 * view, the menu-bar pair animates and leaves the visibility alone. A double click is noted in one
 * mouse event and acted on in the release.
 */
#include "app/worldclocks/QXViewCompactContainerTop.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animator.h"

#include <QMouseEvent>

QXViewCompactContainerTop::QXViewCompactContainerTop(QWidget* parent)
    : QXViewLight(parent)
{
}

QXViewCompactContainerTop::~QXViewCompactContainerTop()
{
    // The observers' closures hold a plain pointer to this strip, so they must not outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXViewCompactContainerTop::awakeFromNib()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(windowWillEnterFullScreenNotice),
        [this](const platform::Notification&) { notificationGoFullScreen(); });
    center.addObserver(this, QString::fromLatin1(windowWillExitFullScreenNotice),
        [this](const platform::Notification&) { notificationExitFullScreen(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::windowWillGoMenuBarMode),
        [this](const platform::Notification&) { notificationGoMenuBarMode(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::windowWillExitMenuBarMode),
        [this](const platform::Notification&) { notificationExitMenuBarMode(); });
}

QString QXViewCompactContainerTop::actionOnDoubleClick()
{
    const QString action
        = QXPreferencesDB::sharedInstance().stringForKey(QString::fromLatin1(actionOnDoubleClickKey));
    return action.isNull() ? QStringLiteral("Maximize") : action;
}

void QXViewCompactContainerTop::moveTop(double constant, bool animated)
{
    // The pointer is a QPointer and turns null when the constraint is deleted; the strip then
    // stays where it is.
    if (!m_topConstraint)
        return;
    if (animated)
        QXAnimator::animateWithDurationAnimation(
            menuBarAnimationDuration, [&] { platform::Animator(m_topConstraint).setConstant(constant); });
    else
        m_topConstraint->setConstant(constant);
}

void QXViewCompactContainerTop::notificationGoFullScreen()
{
    moveTop(hiddenOffset, false);
    setHidden(true);
}

void QXViewCompactContainerTop::notificationExitFullScreen()
{
    moveTop(0, false);
    setHidden(false);
}

void QXViewCompactContainerTop::notificationGoMenuBarMode()
{
    moveTop(hiddenOffset, true);
}

void QXViewCompactContainerTop::notificationExitMenuBarMode()
{
    // Both pairs of notices write the same constant, so the last one decides: this sets 0 even if
    // full screen had set -16 before.
    moveTop(0, true);
}

void QXViewCompactContainerTop::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that follows is the one with a click count of two.
    m_isDoubleClick = true;
    QXViewLight::mouseDoubleClickEvent(event);
}

void QXViewCompactContainerTop::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is read and cleared at once, so it serves a single release and the next plain click
    // does not zoom the window.
    const bool doubleClick = m_isDoubleClick;
    m_isDoubleClick = false;
    if (doubleClick) {
        QWidget* top = window();
        const QString action = actionOnDoubleClick();
        // window() returns the widget itself when it has no parent window; a strip standing alone
        // is therefore left as it is.
        if (top && top != this && action == QLatin1String("Maximize"))
            top->isMaximized() ? top->showNormal() : top->showMaximized();
        else if (top && top != this && action == QLatin1String("Minimize"))
            top->showMinimized();
    }
    QXViewLight::mouseReleaseEvent(event);
}
