#pragma once

#include <QObject>

// The application's Touch Bar controller as the interface kit sees it. The shell installs its
// controller with setSharedInstance; until then (and on desktops without a Touch Bar strip) the
// least form answers that there is no Touch Bar.
// On Linux the "Touch Bar" is the touch strip, a small window of ours (platform/ui/touchstrip).
class QXTouchbarController : public QObject {
    Q_OBJECT
public:
    static QXTouchbarController& sharedInstance();
    // Takes the controller for the rest of the process; nullptr returns to the least form.
    static void setSharedInstance(QXTouchbarController* controller);

    // The application's main Touch Bar, or nullptr when there is none.
    virtual QObject* appTouchBar() const { return nullptr; }
};
