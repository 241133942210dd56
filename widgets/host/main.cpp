// zonavia-widgets: shows the desktop widgets (world clocks) as windows on the desktop.
//
//   zonavia-widgets            the stored widgets; the gallery when there are none
//   zonavia-widgets --gallery  the gallery as well

#include "widgets/host/WidgetHost.h"

#include "platform/core/Dispatch.h"
#include "platform/ipc/InstanceLock.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/ControlOutlineStyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv)
{
    // Without any display Qt would end with advice to reinstall; say what is missing instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "zonavia-widgets: no display to show the widgets on (DISPLAY is not set)\n");
        return 1;
    }
    // Widgets are X11 desktop windows; under Wayland ask for XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Two hosts would show every widget twice and overwrite each other's saves.
    platform::InstanceLock lock(QStringLiteral("com.korvane.zonavia.widgets"));
    if (!lock.tryLock() && platform::InstanceLock::isHeld(QStringLiteral("com.korvane.zonavia.widgets"))) {
        std::fprintf(stderr, "zonavia-widgets: the widgets are already shown by another zonavia-widgets\n");
        return 0;
    }
    QApplication app(argc, argv);
    platform::Dispatch::keepBackgroundThreads();
    platform::ControlOutlineStyle::install();
    QApplication::setApplicationName(QStringLiteral("zonavia-widgets"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The gallery and the edit dialog carry the program's icon in title bars and task switchers.
    platform::ApplicationIcon::install();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("gallery"), QStringLiteral("Show the widget gallery.") });
    parser.process(app);

    widgethost::WidgetHost host;
    if (host.start() == 0 || parser.isSet(QStringLiteral("gallery")))
        host.showGallery();
    return app.exec();
}
