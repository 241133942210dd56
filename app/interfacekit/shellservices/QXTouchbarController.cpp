/*
 * Owns one controller for the whole process: sharedInstance makes the plain form when none is
 * installed, and setSharedInstance deletes the former one, ending the life of references to it.
 */
#include "app/interfacekit/shellservices/QXTouchbarController.h"

#include <memory>

namespace {
std::unique_ptr<QXTouchbarController>& installedController()
{
    static std::unique_ptr<QXTouchbarController> controller;
    return controller;
}
} // namespace

QXTouchbarController& QXTouchbarController::sharedInstance()
{
    if (!installedController())
        installedController().reset(new QXTouchbarController);
    return *installedController();
}

void QXTouchbarController::setSharedInstance(QXTouchbarController* controller)
{
    installedController().reset(controller);
}
