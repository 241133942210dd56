#include "Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <cmath>

namespace platform {

void Dispatch::mainQueue(std::function<void()> task)
{
    QObject* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void Dispatch::mainQueue(QObject* context, std::function<void()> task)
{
    QPointer<QObject> guard(context);
    mainQueue([guard, task = std::move(task)] {
        if (guard)
            task();
    });
}

void Dispatch::background(std::function<void()> task)
{
    QThreadPool::globalInstance()->start(std::move(task));
}

void Dispatch::after(double seconds, QObject* context, std::function<void()> task)
{
    const int ms = static_cast<int>(std::max(0.0, std::round(seconds * 1000.0)));
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target)
        return;
    QTimer::singleShot(ms, target, std::move(task));
}

void Dispatch::waitForBackground() { QThreadPool::globalInstance()->waitForDone(); }

} // namespace platform
