#include "loginhelper/AppDelegate.h"

#include <QCoreApplication>

// Runs once at login: start the main program if needed, then quit. It shows no window.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    return 0;
}
