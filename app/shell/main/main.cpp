#include <QApplication>
#include <QTimer>

#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/miniicons/ZVComplicationMiniIcons.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/ZVSettingsTroubleNotices.h"
#include "app/core/shell/JTWShortcutsRecorder.h"
#include "app/core/shell/QXWindowMenuBarController.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/entrypoints/QXAboutView.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"
#include "app/entrypoints/QXWhatNewControl.h"
#include "app/entrypoints/ZVEntryPoints.h"
#include "app/entrypoints/pellumTracker.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/images/QXImage.h"
#include "app/planner/ZVTakeABreak.h"
#include "app/planner/ZVTakeABreakShieldController.h"
#include "app/popups/QXPopUpPanel.h"
#include "app/preferences/clock/QXWClocksPreferencesViewController.h"
#include "app/preferences/window/QXMainPreferencesController.h"
#include "app/shell/seams/ZVShellSeams.h"
#include "app/shell/window/ZVAddCityPanel.h"
#include "app/shell/window/ZVApplicationMenu.h"
#include "app/shell/window/ZVCalendarEvents.h"
#include "app/shell/window/ZVCalendarPanel.h"
#include "app/shell/window/ZVEventPanel.h"
#include "app/shell/window/ZVEventServices.h"
#include "app/shell/window/ZVEventsPopUp.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVGoToDatePanel.h"
#include "app/shell/window/ZVInstanceHandOver.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVMainWindowController.h"
#include "app/shell/window/ZVMapPanel.h"
#include "app/shell/window/ZVMeetingPlannerPanel.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "app/shell/window/ZVStartupController.h"
#include "app/shell/window/ZVTemporaryMessage.h"
#include "app/shell/window/ZVWorldClocksPanel.h"
#include "app/statusitem/ZVSIDigitalClock.h"
#include "app/statusitem/ZVStatusItemController.h"
#include "app/touchbar/QXAppTouchbarController.h"
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"
#include "app/touchbar/QXTouchbarImages.h"

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SystemEvents.h"
#include "platform/ipc/InstanceLock.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/notifications/UserNotificationCenter.h"

#include <QLayout>
#include <QMenuBar>
#include <cstdio>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Whether the platform Qt is about to load has a display to show on; when it has none, says so.
// Only X11 is checked beforehand (Qt's own end there is an abort with advice to reinstall); the
// other platforms report for themselves.
bool hasDisplayFor(const QByteArray& platform)
{
    const QByteArray display = qgetenv("DISPLAY");
    const bool x11 = platform.startsWith("xcb")
        || (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    if (!x11)
        return true;
    if (display.isEmpty()) {
        std::fprintf(stderr, "zonavia: a display is needed to show the program, and DISPLAY is not set\n");
        return false;
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reached)
        std::fprintf(stderr,
            "zonavia: a display is needed to show the program, and the display \"%s\" cannot be reached\n",
            display.constData());
    return reached;
}

} // namespace

int main(int argc, char** argv)
{
    // The attached window is placed at exact screen coordinates, which Wayland does not allow a
    // client to do: run through XWayland when it is there.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Without a display Qt would abort with advice to reinstall; say what is missing instead.
    if (!hasDisplayFor(qgetenv("QT_QPA_PLATFORM")))
        return 1;

    // Qt's X11 backing store, when it shares its image with the X server, waits for the server (a
    // round trip through its event reader) before painting into a region it has just shown. The
    // clock hands repaint the same small strips every second, and sent through the connection
    // they cost less than that wait. Programs started from here get the default back.
    const bool ownsNoSharedMemory = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (ownsNoSharedMemory)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (ownsNoSharedMemory)
        qunsetenv("QT_XCB_NO_MITSHM");
    QApplication::setOrganizationName(QStringLiteral("korvane"));
    QApplication::setApplicationName(QStringLiteral("zonavia"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::ApplicationIcon::install();

    // One program per user: the login helper looks for this lock to know whether to start us. A
    // second start hands over to the running program, which opens its window, and ends.
    // A runtime folder we cannot use is no reason to refuse to run.
    platform::InstanceLock instanceLock(QString::fromLatin1(platform::InstanceLock::kMainProgram));
    if (!instanceLock.tryLock()
        && platform::InstanceLock::isHeld(QString::fromLatin1(platform::InstanceLock::kMainProgram))) {
        if (ZVInstanceHandOver::askRunningInstanceToReopen())
            platform::Log::info(QStringLiteral("Zonavia is already running: its window was opened"));
        else
            platform::Log::info(QStringLiteral("Zonavia is already running"));
        return 0;
    }

    // What the core asks of the desktop (alerts, user notifications) goes through the seams it
    // declares; the program's own forms are installed before anything can ask.
    ZVShellSeams::install();
    ZVSettingsTroubleNotices::install();
    platform::SystemEvents::sharedInstance();
    ZVCityName::installAsCityNameRule();
    // The features that fill the window's panels register them before the window is built.
    ZVWorldClocksPanel::registerAsWorldClocksContainer();
    ZVMapPanel::registerAsMapContainer();
    ZVAddCityPanel::registerAsAddCityContainer();
    ZVCalendarPanel::registerAsCalendarContainer();
    ZVGoToDatePanel::registerAsGoToDateContainer();
    ZVMeetingPlannerPanel::registerAsMeetingPlannerContainer();
    ZVEventPanel::registerAsEventContainers();
    ZVEventsPopUp::registerAsEventsPopUp();
    QXWClocksPreferencesViewController::registerAsWorldClockPopUp();

    std::unique_ptr<ZVStatusItemController> statusItem;
    std::unique_ptr<ZVMainWindowController> windowController;
    std::unique_ptr<ZVStartupController> startup;
    std::unique_ptr<ZVApplicationMenu> trayMenu;
    std::unique_ptr<QXMainPreferencesController> preferencesController;
    auto showPreferences = [&preferencesController] {
        if (preferencesController)
            preferencesController->showPreferences();
    };
    auto openWindow = [&windowController] {
        if (windowController)
            windowController->openWindow();
    };

    ZVStartupController::Hooks hooks;
    hooks.steps = {
        // The tick; the first use of the settings store imports the defaults or the previous
        // version's settings before any settings model loads.
        { "timer", [] { QXTimer::sharedTimer(); } },
        { "fonts", [] { QXFontManager::sharedInstance(); } },
        // The ways in from outside the window: the global hot key (registered from the stored
        // combination when start-up completes), the session-bus object and the shortcuts.
        { "keyboardShortcuts",
            [&] {
                ZVEntryPoints::install(
                    [&windowController] {
                        if (windowController)
                            windowController->toggleWindow();
                    },
                    openWindow, &app);
            } },
        // The settings window's owner; the models load here.
        { "preferences",
            [&preferencesController] {
                QXPreferencesDB::sharedInstance();
                // The user's calendars, before the calendar settings that switch their use on or off.
                ZVCalendarEvents::install();
                QXPreferencesModel::sharedInstance();
                // The clocks load once the settings have; every list follows the model's notices.
                ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
                preferencesController = std::make_unique<QXMainPreferencesController>();
            } },
        { "windowController",
            [&] {
                windowController = std::make_unique<ZVMainWindowController>();
                statusItem = std::make_unique<ZVStatusItemController>();
                statusItem->setWindowModeProvider([&windowController] {
                    return windowController ? windowController->detachWindowMode() : 2;
                });
                windowController->setItemFrameProvider([&statusItem]() -> std::optional<QRect> {
                    const QRect frame = statusItem ? statusItem->statusItemFrame() : QRect();
                    return frame.isValid() ? std::optional<QRect>(frame) : std::nullopt;
                });
                windowController->setStatusItemHiddenHandler(
                    [&statusItem](bool hidden) { statusItem->setIsStatusItemHidden(hidden); });
                windowController->setHighlightHandler(
                    [&statusItem](bool on) { statusItem->setIsStatusItemHighlighted(on); });
                QObject::connect(statusItem.get(), &ZVStatusItemController::toggleWindowRequested,
                    windowController.get(), [&windowController] { windowController->toggleWindow(); });
                QXWindowMenuBarController::sharedInstance().setOpenWindowHandler(
                    [&windowController] { windowController->openWindow(); });
                // Builds the touch strip's bars when the platform option for the strip is on.
                QXAppTouchbarController::install().setEventsAtDayProvider(&ZVCalendarEvents::hasEventsAtDay);
                // A swipe on the strip's planner slider closes an open clock pop-up first.
                QXMeetingPlannerSliderTouchBarContainer::setWorldClockPopUpCloser(
                    [] { QXPopUpPanel::sharedInstance().closePanelQuick(); });
            } },
        { "completeInit",
            [&] {
                windowController->completeInit();
                if (statusItem->isStatusItemHidden() && windowController->detachWindowMode() != 3)
                    statusItem->setIsStatusItemHidden(false);
                JTWShortcutsRecorder::registerActionKeyFromInit();
            } },
        // The application menu: the window's menu bar in the decorated modes, and the status
        // item's menu in the panel. Commands whose feature is not built yet stay disabled.
        { "menus",
            [&] {
                ZVMainMenuModel* menusModel = QXPreferencesModel::sharedInstance().menusModel();
                auto wire = [&openWindow, &showPreferences](ZVApplicationMenu* menu) {
                    menu->setCommandHandler(ZVApplicationMenu::OpenWindow, openWindow);
                    menu->setCommandHandler(ZVApplicationMenu::Preferences, showPreferences);
                    menu->setCommandHandler(ZVApplicationMenu::ResetMeetingPlanner,
                        [] { QXKeyboardShortCutSingleton::sharedInstance().actionResetMeetingPlanner(); });
                    menu->setCommandHandler(ZVApplicationMenu::ResetTakeABreak,
                        [] { ZVTakeABreak::sharedInstance().resetTakeABreak(); });
                    menu->setCommandHandler(ZVApplicationMenu::GoToToday,
                        [] { QXKeyboardShortCutSingleton::sharedInstance().actionGoToToday(); });
                    menu->setCommandHandler(ZVApplicationMenu::GoToDate,
                        [] { QXKeyboardShortCutSingleton::sharedInstance().actionGoToDate(); });
                    menu->setCommandHandler(ZVApplicationMenu::ToggleCalendar,
                        [] { QXKeyboardShortCutSingleton::sharedInstance().actionToggleCalendar(); });
                    menu->setCommandHandler(ZVApplicationMenu::Quit, [] { QApplication::quit(); });
                    menu->setCommandHandler(ZVApplicationMenu::About, [] { QXAboutView::showAbout(); });
                    // The information pages, by the tags of their windows.
                    menu->setCommandHandler(ZVApplicationMenu::Credits,
                        [] { QXWhatNewControl::sharedInstance().openPanelForTag(300); });
                    menu->setCommandHandler(ZVApplicationMenu::WhatsNew,
                        [] { QXWhatNewControl::sharedInstance().openPanelForTag(301); });
                    menu->setCommandHandler(ZVApplicationMenu::KeyboardShortcuts,
                        [] { QXWhatNewControl::sharedInstance().openPanelForTag(302); });
                    // Copy is there once the meeting planner says what to copy.
                    if (QXKeyboardShortCutSingleton::sharedInstance().canCopyFormat())
                        menu->setCommandHandler(ZVApplicationMenu::CopyFormat,
                            [] { QXKeyboardShortCutSingleton::sharedInstance().actionCopyFormat(); });
                };
                trayMenu
                    = std::make_unique<ZVApplicationMenu>(menusModel, ZVApplicationMenu::Form::StatusItem);
                wire(trayMenu.get());
                // What a panel command shows is in the window, so it opens the window too.
                QObject::connect(trayMenu.get(), &QMenu::triggered, [&openWindow](QAction* action) {
                    switch (action->data().toInt()) {
                    case ZVApplicationMenu::AddCity:
                    case ZVApplicationMenu::DeleteCity:
                    case ZVApplicationMenu::Calendar:
                    case ZVApplicationMenu::MeetingPlanner:
                    case ZVApplicationMenu::ToggleCalendar:
                    case ZVApplicationMenu::GoToToday:
                    case ZVApplicationMenu::GoToDate:
                        openWindow();
                        break;
                    default:
                        break;
                    }
                });
                statusItem->setMenu(trayMenu.get());
                auto* bar = new QMenuBar(windowController->window());
                auto* barMenu = new ZVApplicationMenu(menusModel, ZVApplicationMenu::Form::MenuBar, bar);
                wire(barMenu);
                bar->addMenu(barMenu);
                windowController->window()->layout()->setMenuBar(bar);
                bar->setVisible(windowController->detachWindowMode() != 0);
                windowController->window()->setDetachWindowMode(windowController->detachWindowMode());
                // The gear menu, and the desktop's Settings action through the session bus.
                QObject::connect(windowController->window()->gearMenu(), &ZVGearMenu::preferencesRequested,
                    windowController.get(), showPreferences);
                platform::NotificationCenter::defaultCenter().addObserver(windowController.get(),
                    QString::fromLatin1(ZVNotices::showPreferences),
                    [showPreferences](const platform::Notification&) { showPreferences(); });
                ZVEventServices::install(windowController.get(), [&windowController](const QString& text) {
                    if (windowController && windowController->window())
                        windowController->temporaryMessage()->showMessage(
                            text, QImage(), ZVTemporaryMessage::kDefaultSeconds, windowController->window());
                });
                ZVComplicationMiniCommon::setMessagePresenter(
                    [&windowController](const QString& text, const QImage& picture, float seconds) {
                        if (windowController && windowController->window())
                            windowController->temporaryMessage()->showMessage(
                                text, picture, seconds, windowController->window());
                    });
            } },
        // The desktop's video-call shortcuts fill this.
        { "shortcutEvents", [] {} },
        // The break cycle runs from here on; its shields show the menu-bar clock in a corner.
        { "takeABreak",
            [&windowController] {
                ZVTakeABreakShieldController::setClockFactory(
                    [](QWidget* parent, bool isForcedDark) -> QWidget* {
                        auto* clock = new ZVSIDigitalClock(parent);
                        clock->setIsForScreenSaver(true);
                        clock->setIsForcedDark(isForcedDark);
                        return clock;
                    });
                ZVTakeABreak::setMessagePresenter(
                    [&windowController](const QString& text, const QString& icon) {
                        if (!windowController || !windowController->window())
                            return;
                        // The break pictograms are drawn, as on the touch strip, where the bundle
                        // has no picture of that name.
                        QImage picture = QXImage::imageNamed(icon);
                        if (picture.isNull())
                            picture = QXTouchbarImages::imageNamed(icon);
                        windowController->temporaryMessage()->showMessage(
                            text, picture, ZVTemporaryMessage::kDefaultSeconds, windowController->window());
                    });
                ZVTakeABreak::sharedInstance();
            } },
        { "containers", [&] { windowController->window()->responsiveView()->initCustomControl(); } },
    };
    hooks.launchKind = [] { return QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(); };
    hooks.isVisibleAtLaunch = [] {
        RBPrefGeneralModel* general = QXPreferencesModel::sharedInstance().generalModel();
        return general && general->isVisibleAtLaunch();
    };
    hooks.openWindow = openWindow;
    hooks.openWhatsNew = [] { QXWhatNewControl::sharedInstance().openPanelForTag(301); };
    startup = std::make_unique<ZVStartupController>(std::move(hooks));

    ZVInstanceHandOver handOver;
    handOver.listen([&startup] { startup->applicationShouldHandleReopen(); });

    startup->initCustomControl();
    // The daily usage report; it sends nothing unless the build names an endpoint and the user
    // turned it on.
    pellumTracker usageReport;
    // What the program told the user goes with it.
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, [] { platform::UserNotificationCenter::shared().removeAll(); });

    QTimer::singleShot(0, [] { platform::Log::info(QStringLiteral("Zonavia is running")); });
    const int result = app.exec();
    ZVComplicationMiniCommon::setMessagePresenter(nullptr);
    ZVTakeABreak::setMessagePresenter(nullptr);
    ZVEventServices::uninstall();
    preferencesController.reset();
    windowController.reset();
    statusItem.reset();
    trayMenu.reset();
    return result;
}
