#pragma once

#include <QObject>
#include <functional>

// Owns the main window of the application. The core model only asks it to open that window; the
// installed window opener (ZVSeams) does it. Until the shell installs one, opening does nothing,
// as when there is no window yet. Main thread only.
class QXWindowMenuBarController : public QObject {
    Q_OBJECT
public:
    static QXWindowMenuBarController& sharedInstance();

    // Brings the main window to the front and makes it key; nothing when no window exists.
    void openWindow();

    // Installs a window opener made of a function; an empty function restores "no window".
    void setOpenWindowHandler(std::function<void()> handler);

signals:
    void windowOpenRequested();

private:
    QXWindowMenuBarController() = default;
};
