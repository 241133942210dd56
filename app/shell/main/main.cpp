#include <QApplication>
#include <QTimer>

#include "Log.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("korvane"));
    QApplication::setApplicationName(QStringLiteral("zonavia"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    QTimer::singleShot(0, [] { platform::Log::info(QStringLiteral("Zonavia is running")); });
    return app.exec();
}
