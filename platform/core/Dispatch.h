#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Work handed to the main thread, to background threads, or run later. Tasks with a context
// object are dropped when the context is destroyed before they run.
class Dispatch {
public:
    // Runs the task on the main thread's event loop, after the current event (never inline).
    static void mainQueue(std::function<void()> task);
    static void mainQueue(QObject* context, std::function<void()> task);
    // Runs the task on the shared thread pool.
    static void background(std::function<void()> task);
    // Runs the task on the main thread after the delay (in seconds).
    static void after(double seconds, QObject* context, std::function<void()> task);
    // Waits until every background task started so far has finished (for tests and shutdown).
    static void waitForBackground();
    // Keeps the shared pool's threads once they are started, idle or not. Qt's painting and image
    // conversion hand large fills to that pool too (a first paint's shadows, the window icon), and
    // a thread that ends after half a minute idle wakes the program for it: a resident program
    // that otherwise sleeps between minutes calls this as it starts.
    static void keepBackgroundThreads();
};

} // namespace platform
