#include <QApplication>
#include <QTimer>

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/shell/JTWShortcutsRecorder.h"
#include "app/core/shell/QXWindowMenuBarController.h"
#include "app/core/timesource/QXTimer.h"
#include "app/shell/seams/ZVShellSeams.h"
#include "app/statusitem/ZVStatusItemController.h"

#include "platform/core/Log.h"
#include "platform/core/SystemEvents.h"
#include "platform/ipc/InstanceLock.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("korvane"));
    QApplication::setApplicationName(QStringLiteral("zonavia"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    // One program per user: the login helper looks for this lock to know whether to start us.
    // A runtime folder we cannot use is no reason to refuse to run.
    platform::InstanceLock instanceLock(QString::fromLatin1(platform::InstanceLock::kMainProgram));
    if (!instanceLock.tryLock()
        && platform::InstanceLock::isHeld(QString::fromLatin1(platform::InstanceLock::kMainProgram))) {
        platform::Log::info(QStringLiteral("Zonavia is already running"));
        return 0;
    }

    // What the core asks of the desktop (alerts, user notifications) goes through the seams it
    // declares; the program's own forms are installed before anything can ask.
    ZVShellSeams::install();

    // The core the rest of the program stands on: system events, the settings store (its first use
    // imports the defaults or the previous version's settings), the settings models, the stored
    // hot key and the tick.
    platform::SystemEvents::sharedInstance();
    QXPreferencesDB::sharedInstance();
    QXPreferencesModel::sharedInstance();
    JTWShortcutsRecorder::registerActionKeyFromInit();
    QXTimer::sharedTimer();

    // The status item: in the desktop's panel when one hosts items, else in a strip window at the
    // top of the screen. A click asks for the main window (nothing yet while there is none).
    ZVStatusItemController statusItem;
    QObject::connect(&statusItem, &ZVStatusItemController::toggleWindowRequested,
        [] { QXWindowMenuBarController::sharedInstance().openWindow(); });
    statusItem.setIsStatusItemHidden(false);

    QTimer::singleShot(0, [] { platform::Log::info(QStringLiteral("Zonavia is running")); });
    return app.exec();
}
