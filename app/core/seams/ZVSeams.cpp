/*
 * Holds the one current implementation of each service the core asks for, with a fallback that
 * needs no desktop. Each getter and setter pair shares a slot through a small accessor function. A
 * getter builds the fallback on first use if nothing is installed, so callers get a valid
 * reference at any time. A setter destroys the former object, so a reference from a getter must
 * not be kept across it. There is no locking.
 */
#include "app/core/seams/ZVSeams.h"

#include "app/core/seams/QXAppReleaseTracking.h"

#include "platform/core/Log.h"
#include "platform/core/LoginItem.h"

namespace {

// The least forms: what the core does on its own, without a desktop around it.

class NoHotKeyRegistrar final : public ZVHotKeyRegistrar {
public:
    void registerHotKey(const QString&, const QVariantMap&) override { }
};

class AutostartLoginItem final : public ZVLoginItemRegistrar {
public:
    bool isEnabled(const QString& identifier) override { return platform::LoginItem::isEnabled(identifier); }
    bool setEnabled(
        const QString& identifier, bool enabled, const QString& executablePath, const QString& name) override
    {
        return platform::LoginItem::setEnabled(identifier, enabled, executablePath, name);
    }
};

class LoggedAlert final : public ZVAlertPresenter {
public:
    void presentAlert(const QString& message, const QString& informativeText) override
    {
        // Both texts go on one line, such as "An error occurred: Couldn't add ...".
        platform::Log::warning(message + QStringLiteral(": ") + informativeText);
    }
};

class NoWindowOpener final : public ZVWindowOpener {
public:
    void openMainWindow() override { }
};

class NoUserNotifier final : public ZVUserNotifier {
public:
    void deliver(const QString&, const QString&, const QString&) override { }
};

// One slot per seam: the installed form, else the least one.
template <class Seam, class Least> struct Slot {
    // Null until the first get or install, and again after null is installed.
    std::unique_ptr<Seam> installed;
    Seam& get()
    {
        // The fallback is built here and not in the setter, so installing null costs nothing until
        // the next use. Least must derive from Seam and have a default constructor.
        if (!installed)
            installed = std::make_unique<Least>();
        return *installed;
    }
};

template <class Seam, class Least> Slot<Seam, Least>& slot()
{
    // Being local to the function, the slot is built at the first call and does not depend on the
    // order in which files initialise their globals. A different Seam and Least pair would get a
    // separate slot, so getter and setter must use the same accessor below.
    static Slot<Seam, Least> s; // one per seam, lives until the process ends
    return s;
}

auto& hotKeys()
{
    return slot<ZVHotKeyRegistrar, NoHotKeyRegistrar>();
}
auto& releases()
{
    // StoredRecords has to work on the suites itself: the static openingStyle and update functions
    // of QXAppReleaseTracking would lead straight back here without end.
    return slot<ZVReleaseTracker, QXAppReleaseTracking::StoredRecords>();
}
auto& loginItems()
{
    return slot<ZVLoginItemRegistrar, AutostartLoginItem>();
}
auto& alerts()
{
    return slot<ZVAlertPresenter, LoggedAlert>();
}
auto& windows()
{
    return slot<ZVWindowOpener, NoWindowOpener>();
}
auto& notifiers()
{
    return slot<ZVUserNotifier, NoUserNotifier>();
}

} // namespace

ZVHotKeyRegistrar& ZVSeams::hotKeyRegistrar()
{
    return hotKeys().get();
}
void ZVSeams::setHotKeyRegistrar(std::unique_ptr<ZVHotKeyRegistrar> registrar)
{
    hotKeys().installed = std::move(registrar);
}
ZVReleaseTracker& ZVSeams::releaseTracker()
{
    return releases().get();
}
void ZVSeams::setReleaseTracker(std::unique_ptr<ZVReleaseTracker> tracker)
{
    releases().installed = std::move(tracker);
}
ZVLoginItemRegistrar& ZVSeams::loginItemRegistrar()
{
    return loginItems().get();
}
void ZVSeams::setLoginItemRegistrar(std::unique_ptr<ZVLoginItemRegistrar> registrar)
{
    loginItems().installed = std::move(registrar);
}
ZVAlertPresenter& ZVSeams::alertPresenter()
{
    return alerts().get();
}
void ZVSeams::setAlertPresenter(std::unique_ptr<ZVAlertPresenter> presenter)
{
    alerts().installed = std::move(presenter);
}
ZVWindowOpener& ZVSeams::windowOpener()
{
    return windows().get();
}
void ZVSeams::setWindowOpener(std::unique_ptr<ZVWindowOpener> opener)
{
    windows().installed = std::move(opener);
}
ZVUserNotifier& ZVSeams::userNotifier()
{
    return notifiers().get();
}
void ZVSeams::setUserNotifier(std::unique_ptr<ZVUserNotifier> notifier)
{
    notifiers().installed = std::move(notifier);
}
