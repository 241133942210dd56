#pragma once

#include <QCoreApplication>
#include <QThread>

// Models, views and settings live on the main thread; debug builds stop at the first call from
// any other thread, where the fault is, instead of at a corrupted value later.
#define ZV_ASSERT_MAIN_THREAD()                                                                              \
    Q_ASSERT_X(                                                                                              \
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(), \
        Q_FUNC_INFO, "called outside the main thread")
