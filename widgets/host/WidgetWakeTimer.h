#pragma once

#include "platform/core/Date.h"

#include <QHash>
#include <QObject>
#include <QTimer>

namespace widgethost {

class WidgetWindow;

// One timer for every widget window of the host: each window tells when it must wake next, and
// the windows whose moment has come are woken together, so widgets that change at the same minute
// cost one wake-up of the process, not one each. Main thread.
class WidgetWakeTimer final : public QObject {
    Q_OBJECT

public:
    static WidgetWakeTimer& shared();

    void wakeAt(WidgetWindow* window, platform::Date date);
    void cancel(WidgetWindow* window);
    // How many times the timer fired (benchmarks and tests).
    int wakeUps() const { return m_wakeUps; }

private:
    WidgetWakeTimer();
    void fire();
    void arm();

    QHash<WidgetWindow*, double> m_wakes; // seconds since 1970
    QTimer m_timer;
    bool m_firing = false;
    int m_wakeUps = 0;
};

} // namespace widgethost
