#include "app/interfacekit/shellservices/QXTouchbarController.h"

#include <memory>

namespace {
std::unique_ptr<QXTouchbarController>& installed()
{
    static std::unique_ptr<QXTouchbarController> controller;
    return controller;
}
} // namespace

QXTouchbarController& QXTouchbarController::sharedInstance()
{
    if (!installed())
        installed().reset(new QXTouchbarController);
    return *installed();
}

void QXTouchbarController::setSharedInstance(QXTouchbarController* controller)
{
    installed().reset(controller);
}
