#include <QApplication>
#include <QTimer>

#include "platform/core/Log.h"
#include "platform/core/SystemEvents.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/timesource/QXTimer.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("korvane"));
    QApplication::setApplicationName(QStringLiteral("zonavia"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    // The core the rest of the program stands on: system events, the settings store (its first use
    // imports the defaults or the previous version's settings), the settings models and the tick.
    platform::SystemEvents::sharedInstance();
    QXPreferencesDB::sharedInstance();
    QXPreferencesModel::sharedInstance();
    QXTimer::sharedTimer();

    QTimer::singleShot(0, [] { platform::Log::info(QStringLiteral("Zonavia is running")); });
    return app.exec();
}
