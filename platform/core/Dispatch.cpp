/*
 * Hands tasks to Qt's event loop, timers or global thread pool. A context is held in a QPointer or
 * given to the timer as its receiver, so its destruction cancels the task.
 */
#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <cmath>
#include <limits>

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
    // Looked at when the task's turn comes, not now: the context may be destroyed while the event
    // waits in the queue.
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
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target)
        return;
    // A timer holds at most about 24 days in milliseconds; a longer wait goes in steps rather
    // than overflowing into a refused (never run) timer.
    constexpr double maxStep = std::numeric_limits<int>::max() / 1000.0;
    if (seconds > maxStep) {
        QPointer<QObject> guard(context);
        // A null guard alone could mean a destroyed context or that none was given; the flag tells
        // them apart. For 30 days (2592000 s) the first step takes 2147483.647 s and the next call
        // gets the remaining 444516.353 s.
        const bool guarded = context != nullptr;
        QTimer::singleShot(std::numeric_limits<int>::max(), target,
            [seconds, maxStep, guard, guarded, task = std::move(task)]() mutable {
                if (!guarded || guard)
                    after(seconds - maxStep, guard, std::move(task));
            });
        return;
    }
    // A negative delay becomes 0, which still waits for the event loop.
    const int ms = static_cast<int>(std::max(0.0, std::round(seconds * 1000.0)));
    QTimer::singleShot(ms, target, std::move(task));
}

void Dispatch::waitForBackground()
{
    QThreadPool::globalInstance()->waitForDone();
}

void Dispatch::keepBackgroundThreads()
{
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

} // namespace platform
