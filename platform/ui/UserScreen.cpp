/*
 * Picks a screen through one process-wide callback, checked against the connected screens, and
 * centres hidden windows on it.
 */
#include "platform/ui/UserScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

std::function<QScreen*()>& provider()
{
    static std::function<QScreen*()> installed;
    return installed;
}

} // namespace

QScreen* UserScreen::current()
{
    QScreen* told = provider() ? provider()() : nullptr;
    // A screen that was disconnected since is not the user's.
    return told && QGuiApplication::screens().contains(told) ? told : QGuiApplication::primaryScreen();
}

void UserScreen::setProvider(std::function<QScreen*()> provider)
{
    // Qualified because the parameter hides the function of the same name.
    platform::provider() = std::move(provider);
}

void UserScreen::centre(QWidget* window)
{
    if (!window || window->isVisible())
        return;
    QScreen* screen = current();
    if (!screen)
        return;
    // The frame includes the window's decorations, and move() places a top-level window by that
    // same outer corner.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace platform
