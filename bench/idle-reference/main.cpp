// The yardstick of bench/idle: the least a Qt program that wakes once a second can cost. A GUI
// application object (so it holds a display connection like Zonavia) and one repeating timer
// whose callback does nothing.
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(1000);
    return app.exec();
}
