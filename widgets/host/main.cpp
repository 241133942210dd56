// zonavia-widgets: shows the desktop widgets (world clocks) as windows on the desktop.
//
//   zonavia-widgets            the stored widgets; the gallery when there are none
//   zonavia-widgets --gallery  the gallery as well

#include "WidgetHost.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    // Widgets are X11 desktop windows; under Wayland ask for XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zonavia-widgets"));
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("gallery"), QStringLiteral("Show the widget gallery.") });
    parser.process(app);

    widgethost::WidgetHost host;
    if (host.start() == 0 || parser.isSet(QStringLiteral("gallery")))
        host.showGallery();
    return app.exec();
}
