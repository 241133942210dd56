#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

// The services the core asks of the program around it. The core owns these interfaces and holds
// a least form of each, enough for tests and for a program without a desktop; the application
// shell installs the real ones at start-up. Main thread only.

// Registers the global hot key that opens and closes the main window.
class ZVHotKeyRegistrar {
public:
    virtual ~ZVHotKeyRegistrar() = default;
    // Unregisters the key held under `identifier`, then registers `combination` under it; an
    // empty combination only unregisters.
    virtual void registerHotKey(const QString& identifier, const QVariantMap& combination) = 0;
};

// Tells which kind of launch this is and keeps the records that tell the next launch.
class ZVReleaseTracker {
public:
    virtual ~ZVReleaseTracker() = default;
    // One of QXAppReleaseTracking::OpeningStyle.
    virtual int openingStyle() = 0;
    virtual void updatePreferencesWithCurrentVersion() = 0;
    virtual void updatePreferencesWithCurrentLaunchDate() = 0;
};

// The login item that starts the program when the user logs in.
class ZVLoginItemRegistrar {
public:
    virtual ~ZVLoginItemRegistrar() = default;
    virtual bool isEnabled(const QString& identifier) = 0;
    // Answers whether the item is now in the requested state.
    virtual bool setEnabled(
        const QString& identifier, bool enabled, const QString& executablePath, const QString& name)
        = 0;
};

// Shows the user a failure, once, in an alert.
class ZVAlertPresenter {
public:
    virtual ~ZVAlertPresenter() = default;
    virtual void presentAlert(const QString& message, const QString& informativeText) = 0;
};

// Brings the main window to the front; nothing when the program has no window yet.
class ZVWindowOpener {
public:
    virtual ~ZVWindowOpener() = default;
    virtual void openMainWindow() = 0;
};

// Delivers a user notification; one delivered under the identifier of one still shown replaces it.
class ZVUserNotifier {
public:
    virtual ~ZVUserNotifier() = default;
    virtual void deliver(const QString& identifier, const QString& title, const QString& subtitle) = 0;
};

// Where the installed seams are kept. Installing null puts the least form back.
class ZVSeams {
public:
    static ZVHotKeyRegistrar& hotKeyRegistrar();
    static void setHotKeyRegistrar(std::unique_ptr<ZVHotKeyRegistrar> registrar);
    static ZVReleaseTracker& releaseTracker();
    static void setReleaseTracker(std::unique_ptr<ZVReleaseTracker> tracker);
    static ZVLoginItemRegistrar& loginItemRegistrar();
    static void setLoginItemRegistrar(std::unique_ptr<ZVLoginItemRegistrar> registrar);
    static ZVAlertPresenter& alertPresenter();
    static void setAlertPresenter(std::unique_ptr<ZVAlertPresenter> presenter);
    static ZVWindowOpener& windowOpener();
    static void setWindowOpener(std::unique_ptr<ZVWindowOpener> opener);
    static ZVUserNotifier& userNotifier();
    static void setUserNotifier(std::unique_ptr<ZVUserNotifier> notifier);
};
