/*
 * Builds the shortcut singletons, installs the hot-key registrar, then creates the bus object and
 * tries to claim its name, handing both results back. The toggle function serves the hot key and
 * the bus object alike, the open function only the bus object.
 */
#include "app/entrypoints/ZVEntryPoints.h"

#include "app/core/seams/ZVSeams.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"
#include "app/entrypoints/QXSiriShortCuts.h"
#include "app/entrypoints/ZVHotKeyRegistrarX11.h"
#include "app/entrypoints/ZVOutsideEntryPoint.h"
#include "app/entrypoints/ZVmacOSShortcutsEvents.h"

#include <QDBusConnection>

ZVEntryPoints::Installed ZVEntryPoints::install(
    std::function<void()> toggleWindow, std::function<void()> openWindow, QObject* parent)
{
    QXKeyboardShortCutSingleton::sharedInstance();
    QXSiriShortCuts::sharedInstance();
    ZVmacOSShortcutsEvents::sharedInstance();
    // The registrar takes a copy, since the next step moves the original away.
    ZVSeams::setHotKeyRegistrar(std::make_unique<ZVHotKeyRegistrarX11>(toggleWindow));
    Installed installed;
    installed.busObject = new ZVOutsideEntryPoint(std::move(toggleWindow), parent);
    installed.busObject->setOpenWindowHandler(std::move(openWindow));
    installed.busNameClaimed = installed.busObject->registerOn(QDBusConnection::sessionBus());
    return installed;
}
