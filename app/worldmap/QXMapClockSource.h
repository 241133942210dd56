#pragma once

#include <QStringList>
#include <QVariantMap>
#include <functional>

class QXTimer;

// Where the map reads its clocks, planned time and pop-up state. The default reads the
// application's shared models; tests and snapshots give their own.
struct QXMapClockSource {
    std::function<QStringList()> order; // clock ids in display order
    std::function<QVariantMap(const QString&)> record; // a clock's record (empty when unknown)
    std::function<QXTimer*()> timer; // the planned-time clock
    std::function<int()> popUpStatus; // 2 while a world-clock pop-up shows
    std::function<void()> closePopUp; // closes it, animated

    static QXMapClockSource& current();
    static void setCurrent(const QXMapClockSource& source);
    static QXMapClockSource applicationSource();
};
