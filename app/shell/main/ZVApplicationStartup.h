#pragma once

#include "platform/ipc/InstanceLock.h"

#include <QImage>
#include <QString>
#include <memory>

class QApplication;
class QXMainPreferencesController;
class YQSUpdateCheck;
class ZVApplicationMenu;
class ZVInstanceHandOver;
class ZVMainWindowController;
class ZVStartupController;
class ZVStatusItemController;
class pellumTracker;

// Brings the program up and owns what start-up builds for as long as the program runs: the
// status item, the main-window controller, the tray menu and the settings window's owner. One
// method per start-up step; the steps run in the order of the step list in start(). Everything
// else start-up creates is a shared instance that lives until the process ends.
class ZVApplicationStartup {
public:
    // The application object, set up for this program; nothing when there is no display to show
    // on (the reason is printed).
    static std::unique_ptr<QApplication> createApplication(int& argc, char** argv);

    ZVApplicationStartup();
    ~ZVApplicationStartup();
    ZVApplicationStartup(const ZVApplicationStartup&) = delete;
    ZVApplicationStartup& operator=(const ZVApplicationStartup&) = delete;

    // One program per user: false when another one runs (it was asked to open its window).
    bool claimInstance();
    // Runs every start-up step once, then listens for later starts of the program.
    void start();
    // The event loop; its result is the program's exit status.
    int exec();

private:
    // Before the steps: what the core asks of the desktop, and the panels the window is built of.
    void installSeams();
    void registerPanels();
    // The steps.
    void startTimer();
    void loadFonts();
    void installEntryPoints();
    void loadSettings();
    void createWindowController();
    void completeInit();
    void buildMenus();
    void installMessagePresenters();
    void startTakeABreak();
    void attachContainers();

    void wireCommands(ZVApplicationMenu* menu);
    void openWindow();
    void showPreferences();
    // The window's short message, in the window; nothing while there is no window.
    void showTemporaryMessage(const QString& text, const QImage& picture, float seconds);

    // The members go in the reverse of this order, after the destructor has taken the message
    // presenters back from the shared engines: the settings window first, as nothing else here
    // holds it; the window controller while the status item its handlers call is still there; the
    // status item while the tray menu its panel entry exports is still there; the usage report;
    // the hand-over listener before the start-up controller it passes reopen requests to; and the
    // instance lock last, so that a new start finds the program gone only once it is.
    platform::InstanceLock m_instanceLock;
    std::unique_ptr<ZVStartupController> m_startup;
    std::unique_ptr<ZVInstanceHandOver> m_handOver;
    std::unique_ptr<pellumTracker> m_usageReport;
    std::unique_ptr<YQSUpdateCheck> m_updateCheck; // the one that runs by itself
    std::unique_ptr<ZVApplicationMenu> m_trayMenu;
    std::unique_ptr<ZVStatusItemController> m_statusItem;
    std::unique_ptr<ZVMainWindowController> m_windowController;
    std::unique_ptr<QXMainPreferencesController> m_preferencesController;
};
