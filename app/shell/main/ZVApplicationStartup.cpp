#include "app/shell/main/ZVApplicationStartup.h"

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
#include "app/entrypoints/YQSUpdateCheck.h"
#include "app/entrypoints/ZVEntryPoints.h"
#include "app/entrypoints/pellumTracker.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/images/QXImage.h"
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
#include "app/takeabreak/ZVTakeABreak.h"
#include "app/takeabreak/ZVTakeABreakShieldController.h"
#include "app/touchbar/QXAppTouchbarController.h"
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"
#include "app/touchbar/QXTouchbarImages.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SystemEvents.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/ControlOutlineStyle.h"
#include "platform/ui/ModalActivation.h"
#include "platform/ui/UserScreen.h"
#include "platform/ui/WindowHints.h"
#include "platform/ui/notifications/UserNotificationCenter.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <malloc.h>
#include <xcb/xcb.h>

namespace {

bool hasX11Display();

// Whether a platform plug-in answering to `name` is installed where Qt looks for one. Read from
// the plug-ins' own descriptions, without loading them.
bool isPlatformInstalled(const QString& name)
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder;
    for (const QString& folder : QCoreApplication::libraryPaths())
        folders << folder + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({ QStringLiteral("*.so") }, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData().value(QLatin1String("MetaData")).toObject();
            for (const QJsonValue key : meta.value(QLatin1String("Keys")).toArray())
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// The platform Qt is about to load: the first of the asked ones (QT_QPA_PLATFORM, a list with
// ";"), or Wayland where only a Wayland display is there, or X11.
QStringList platformsAskedFor(const QByteArray& platform)
{
    QStringList names;
    for (const QString& entry : QString::fromLocal8Bit(platform).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0);
    if (names.isEmpty())
        names << (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                ? QStringLiteral("wayland")
                : QStringLiteral("xcb"));
    return names;
}

// Whether the platform Qt is about to load is installed and has a display to show on; when not,
// says what is missing (Qt's own end there is an abort with advice to reinstall).
bool hasDisplayFor(const QByteArray& platform)
{
    const QStringList names = platformsAskedFor(platform);
    QString missing;
    for (const QString& name : names) {
        if (isPlatformInstalled(name))
            return name != QLatin1String("xcb") || hasX11Display();
        missing = name;
    }
    if (missing == QLatin1String("wayland") && qEnvironmentVariableIsEmpty("DISPLAY"))
        std::fprintf(stderr,
            "zonavia: a display is needed to show the program: it shows through X11 (XWayland), and "
            "DISPLAY is not set\n");
    else
        std::fprintf(stderr, "zonavia: the display system \"%s\" asked for in QT_QPA_PLATFORM is not installed\n",
            qPrintable(missing));
    return false;
}

// The size from which a block of memory is mapped from the system of its own, once the start
// has settled.
constexpr int kLargeBlockBytes = 128 * 1024;
constexpr int kSettledAfterMs = 5000;

bool hasX11Display()
{
    const QByteArray display = qgetenv("DISPLAY");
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

std::unique_ptr<QApplication> ZVApplicationStartup::createApplication(int& argc, char** argv)
{
    // The attached window is placed at exact screen coordinates, which Wayland does not allow a
    // client to do: run through XWayland when it is there.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Without a display Qt would abort with advice to reinstall; say what is missing instead.
    if (!hasDisplayFor(qgetenv("QT_QPA_PLATFORM")))
        return nullptr;

    // Qt's X11 backing store, when it shares its image with the X server, waits for the server (a
    // round trip through its event reader) before painting into a region it has just shown. The
    // clock hands repaint the same small strips every second, and sent through the connection
    // they cost less than that wait. Programs started from here get the default back.
    const bool ownsNoSharedMemory = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (ownsNoSharedMemory)
        qputenv("QT_XCB_NO_MITSHM", "1");
    auto app = std::make_unique<QApplication>(argc, argv);
    platform::Dispatch::keepBackgroundThreads();
    if (ownsNoSharedMemory)
        qunsetenv("QT_XCB_NO_MITSHM");
    QApplication::setOrganizationName(QStringLiteral("korvane"));
    QApplication::setApplicationName(QStringLiteral("zonavia"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::ApplicationIcon::install();
    platform::ControlOutlineStyle::install();
    platform::keepActivationInModalWindows();
    return app;
}

ZVApplicationStartup::ZVApplicationStartup()
    : m_instanceLock(QString::fromLatin1(platform::InstanceLock::kMainProgram))
{
}

ZVApplicationStartup::~ZVApplicationStartup()
{
    // The shared engines outlive this object: they must not call back into it.
    ZVComplicationMiniCommon::setMessagePresenter(nullptr);
    ZVTakeABreak::setMessagePresenter(nullptr);
    ZVEventServices::uninstall();
    // The members follow, in the order their declaration explains.
}

bool ZVApplicationStartup::claimInstance()
{
    // The login helper looks for this lock to know whether to start us. A second start hands over
    // to the running program, which opens its window, and ends. A runtime folder we cannot use is
    // no reason to refuse to run.
    if (m_instanceLock.tryLock()
        || !platform::InstanceLock::isHeld(QString::fromLatin1(platform::InstanceLock::kMainProgram)))
        return true;
    if (ZVInstanceHandOver::askRunningInstanceToReopen())
        platform::Log::info(QStringLiteral("Zonavia is already running: its window was opened"));
    else
        platform::Log::info(QStringLiteral("Zonavia is already running"));
    return false;
}

void ZVApplicationStartup::start()
{
    installSeams();
    registerPanels();

    ZVStartupController::Hooks hooks;
    hooks.steps = {
        { "timer", [this] { startTimer(); } },
        { "fonts", [this] { loadFonts(); } },
        { "keyboardShortcuts", [this] { installEntryPoints(); } },
        { "preferences", [this] { loadSettings(); } },
        { "windowController", [this] { createWindowController(); } },
        { "completeInit", [this] { completeInit(); } },
        { "menus", [this] { buildMenus(); } },
        { "messages", [this] { installMessagePresenters(); } },
        { "takeABreak", [this] { startTakeABreak(); } },
        { "containers", [this] { attachContainers(); } },
    };
    hooks.launchKind = [] { return QXPreferencesDB::sharedInstance().verstionStyleAtLaunch(); };
    hooks.isVisibleAtLaunch = [] {
        RBPrefGeneralModel* general = QXPreferencesModel::sharedInstance().generalModel();
        return general && general->isVisibleAtLaunch();
    };
    hooks.openWindow = [this] { openWindow(); };
    hooks.openWhatsNew = [] { QXWhatNewControl::sharedInstance().openPanelForTag(301); };
    m_startup = std::make_unique<ZVStartupController>(std::move(hooks));

    m_handOver = std::make_unique<ZVInstanceHandOver>();
    // Whether it still listens is looked at on the clock's tick, at least once a minute: a timer
    // of its own would wake the program between its minutes.
    m_handOver->setRelistenInterval(0);
    m_handOver->listen([this] { m_startup->applicationShouldHandleReopen(); });
    QObject::connect(&QXTimer::sharedTimer(), &QXTimer::dateChanged, m_handOver.get(),
        &ZVInstanceHandOver::listenAgainIfClosed);

    m_startup->initCustomControl();
    // The daily usage report; it sends nothing unless the build names an endpoint and the user
    // turned it on.
    m_usageReport = std::make_unique<pellumTracker>();
    // While the user lets it, the update check runs by itself; an update it finds is told in the
    // About window.
    m_updateCheck = std::make_unique<YQSUpdateCheck>();
    QObject::connect(m_updateCheck.get(), &YQSUpdateCheck::checkFinished, [](const QString& outcome) {
        if (outcome == QLatin1String("update available"))
            QXAboutView::showAbout()->showCheckOutcome(outcome);
    });
    m_updateCheck->scheduleAutomaticChecks();
}

int ZVApplicationStartup::exec()
{
    // What the program told the user goes with it.
    QObject::connect(
        qApp, &QCoreApplication::aboutToQuit, [] { platform::UserNotificationCenter::shared().removeAll(); });
    QTimer::singleShot(0, [] { platform::Log::info(QStringLiteral("Zonavia is running")); });
    // Once the start has settled, large blocks (the pictures layers keep) come from the system
    // and go back to it when freed. Left to itself, the allocator raises this bound to the size
    // of the first such block freed, and later pictures then stay in the heap after they are
    // freed: a window's first layout, drawn once at a passing size, would keep its pictures'
    // memory for as long as it runs. What the start left behind goes back at the same time. (Set
    // from the beginning, the bound would make the start itself slower.)
    QTimer::singleShot(kSettledAfterMs, [] {
        ::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
        ::malloc_trim(0);
    });
    return QApplication::exec();
}

void ZVApplicationStartup::installSeams()
{
    // What the core asks of the desktop (alerts, user notifications) goes through the seams it
    // declares; the program's own forms are installed before anything can ask.
    ZVShellSeams::install();
    ZVSettingsTroubleNotices::install();
    platform::SystemEvents::sharedInstance();
    ZVCityName::installAsCityNameRule();
}

void ZVApplicationStartup::registerPanels()
{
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
}

void ZVApplicationStartup::startTimer()
{
    // The tick; the first use of the settings store imports the defaults or the previous
    // version's settings before any settings model loads.
    QXTimer::sharedTimer();
}

void ZVApplicationStartup::loadFonts()
{
    QXFontManager::sharedInstance();
}

void ZVApplicationStartup::installEntryPoints()
{
    // The ways in from outside the window: the global hot key (registered from the stored
    // combination when start-up completes), the session-bus object and the shortcuts.
    ZVEntryPoints::install(
        [this] {
            if (m_windowController)
                m_windowController->toggleWindow();
        },
        [this] { openWindow(); }, qApp);
}

void ZVApplicationStartup::loadSettings()
{
    // The settings window's owner; the models load here.
    QXPreferencesDB::sharedInstance();
    // The user's calendars, before the calendar settings that switch their use on or off.
    ZVCalendarEvents::install();
    QXPreferencesModel::sharedInstance();
    // The clocks load once the settings have; every list follows the model's notices.
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    m_preferencesController = std::make_unique<QXMainPreferencesController>();
}

void ZVApplicationStartup::createWindowController()
{
    m_windowController = std::make_unique<ZVMainWindowController>();
    m_statusItem = std::make_unique<ZVStatusItemController>();
    m_statusItem->setWindowModeProvider(
        [this] { return m_windowController ? m_windowController->detachWindowMode() : 2; });
    m_windowController->setItemFrameProvider([this]() -> std::optional<QRect> {
        const QRect frame = m_statusItem ? m_statusItem->statusItemFrame() : QRect();
        return frame.isValid() ? std::optional<QRect>(frame) : std::nullopt;
    });
    // Windows that open by themselves (Settings, About, What's New) open where the user works: on
    // the screen of the program's window, or of its item while the window is closed.
    platform::UserScreen::setProvider([this]() -> QScreen* {
        QWidget* window = m_windowController ? m_windowController->window() : nullptr;
        if (window && window->isVisible())
            return QGuiApplication::screenAt(platform::WindowHints::placeOnScreen(window)
                                                 .value_or(window->frameGeometry())
                                                 .center());
        const QRect item = m_statusItem ? m_statusItem->statusItemFrame() : QRect();
        return item.isValid() ? QGuiApplication::screenAt(item.center()) : nullptr;
    });
    m_windowController->setStatusItemHiddenHandler(
        [this](bool hidden) { m_statusItem->setIsStatusItemHidden(hidden); });
    m_windowController->setHighlightHandler(
        [this](bool on) { m_statusItem->setIsStatusItemHighlighted(on); });
    QObject::connect(m_statusItem.get(), &ZVStatusItemController::toggleWindowRequested,
        m_windowController.get(), [this] { m_windowController->toggleWindow(); });
    QXWindowMenuBarController::sharedInstance().setOpenWindowHandler(
        [this] { m_windowController->openWindow(); });
    // Builds the touch strip's bars when the platform option for the strip is on.
    QXAppTouchbarController::install().setEventsAtDayProvider(&ZVCalendarEvents::hasEventsAtDay);
    // A swipe on the strip's planner slider closes an open clock pop-up first.
    QXMeetingPlannerSliderTouchBarContainer::setWorldClockPopUpCloser(
        [] { QXPopUpPanel::sharedInstance().closePanelQuick(); });
}

void ZVApplicationStartup::completeInit()
{
    m_windowController->completeInit();
    if (m_statusItem->isStatusItemHidden() && m_windowController->detachWindowMode() != 3)
        m_statusItem->setIsStatusItemHidden(false);
    JTWShortcutsRecorder::registerActionKeyFromInit();
}

void ZVApplicationStartup::buildMenus()
{
    // The application menu: the window's menu bar in the decorated modes, and the status item's
    // menu in the panel. Commands whose feature is not built yet stay disabled.
    ZVMainMenuModel* menusModel = QXPreferencesModel::sharedInstance().menusModel();
    m_trayMenu = std::make_unique<ZVApplicationMenu>(menusModel, ZVApplicationMenu::Form::StatusItem);
    wireCommands(m_trayMenu.get());
    // What a panel command shows is in the window, so it opens the window too.
    QObject::connect(m_trayMenu.get(), &QMenu::triggered, [this](QAction* action) {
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
    m_statusItem->setMenu(m_trayMenu.get());

    ZVMainWindow* window = m_windowController->window();
    auto* bar = new QMenuBar(window);
    auto* barMenu = new ZVApplicationMenu(menusModel, ZVApplicationMenu::Form::MenuBar, bar);
    wireCommands(barMenu);
    bar->addMenu(barMenu);
    window->layout()->setMenuBar(bar);
    bar->setVisible(m_windowController->detachWindowMode() != 0);
    window->setDetachWindowMode(m_windowController->detachWindowMode());

    // The gear menu, and the desktop's Settings action through the session bus.
    QObject::connect(window->gearMenu(), &ZVGearMenu::preferencesRequested, m_windowController.get(),
        [this] { showPreferences(); });
    platform::NotificationCenter::defaultCenter().addObserver(m_windowController.get(),
        QString::fromLatin1(ZVNotices::showPreferences),
        [this](const platform::Notification&) { showPreferences(); });
}

void ZVApplicationStartup::wireCommands(ZVApplicationMenu* menu)
{
    menu->setCommandHandler(ZVApplicationMenu::OpenWindow, [this] { openWindow(); });
    menu->setCommandHandler(ZVApplicationMenu::Preferences, [this] { showPreferences(); });
    menu->setCommandHandler(ZVApplicationMenu::ResetMeetingPlanner,
        [] { QXKeyboardShortCutSingleton::sharedInstance().actionResetMeetingPlanner(); });
    menu->setCommandHandler(
        ZVApplicationMenu::ResetTakeABreak, [] { ZVTakeABreak::sharedInstance().resetTakeABreak(); });
    menu->setCommandHandler(ZVApplicationMenu::GoToToday,
        [] { QXKeyboardShortCutSingleton::sharedInstance().actionGoToToday(); });
    menu->setCommandHandler(
        ZVApplicationMenu::GoToDate, [] { QXKeyboardShortCutSingleton::sharedInstance().actionGoToDate(); });
    menu->setCommandHandler(ZVApplicationMenu::ToggleCalendar,
        [] { QXKeyboardShortCutSingleton::sharedInstance().actionToggleCalendar(); });
    menu->setCommandHandler(ZVApplicationMenu::Quit, [] { QApplication::quit(); });
    menu->setCommandHandler(ZVApplicationMenu::About, [] { QXAboutView::showAbout(); });
    // The information pages, by the tags of their windows.
    menu->setCommandHandler(
        ZVApplicationMenu::Credits, [] { QXWhatNewControl::sharedInstance().openPanelForTag(300); });
    menu->setCommandHandler(
        ZVApplicationMenu::WhatsNew, [] { QXWhatNewControl::sharedInstance().openPanelForTag(301); });
    menu->setCommandHandler(ZVApplicationMenu::KeyboardShortcuts,
        [] { QXWhatNewControl::sharedInstance().openPanelForTag(302); });
    // Copy is there once the meeting planner says what to copy.
    if (QXKeyboardShortCutSingleton::sharedInstance().canCopyFormat())
        menu->setCommandHandler(ZVApplicationMenu::CopyFormat,
            [] { QXKeyboardShortCutSingleton::sharedInstance().actionCopyFormat(); });
}

void ZVApplicationStartup::installMessagePresenters()
{
    // The event views' failures and the complications' messages show in the window.
    ZVEventServices::install(m_windowController.get(), [this](const QString& text) {
        showTemporaryMessage(text, QImage(), ZVTemporaryMessage::kDefaultSeconds);
    });
    ZVComplicationMiniCommon::setMessagePresenter(
        [this](const QString& text, const QImage& picture, float seconds) {
            showTemporaryMessage(text, picture, seconds);
        });
}

void ZVApplicationStartup::startTakeABreak()
{
    // The break cycle runs from here on; its shields show the menu-bar clock in a corner.
    ZVTakeABreakShieldController::setClockFactory([](QWidget* parent, bool isForcedDark) -> QWidget* {
        auto* clock = new ZVSIDigitalClock(parent);
        clock->setIsForScreenSaver(true);
        clock->setIsForcedDark(isForcedDark);
        return clock;
    });
    ZVTakeABreak::setMessagePresenter([this](const QString& text, const QString& icon) {
        // The break pictograms are drawn, as on the touch strip, where the bundle has no picture
        // of that name.
        QImage picture = QXImage::imageNamed(icon);
        if (picture.isNull())
            picture = QXTouchbarImages::imageNamed(icon);
        showTemporaryMessage(text, picture, ZVTemporaryMessage::kDefaultSeconds);
    });
    // The shields follow the engine's breaks and go with it.
    ZVTakeABreak& engine = ZVTakeABreak::sharedInstance();
    new ZVTakeABreakShieldController(&engine, QXPreferencesModel::sharedInstance().takeABreakModel(), &engine);
}

void ZVApplicationStartup::attachContainers()
{
    m_windowController->window()->responsiveView()->initCustomControl();
}

void ZVApplicationStartup::openWindow()
{
    if (m_windowController)
        m_windowController->openWindow();
}

void ZVApplicationStartup::showPreferences()
{
    if (m_preferencesController)
        m_preferencesController->showPreferences();
}

void ZVApplicationStartup::showTemporaryMessage(const QString& text, const QImage& picture, float seconds)
{
    if (m_windowController && m_windowController->window())
        m_windowController->temporaryMessage()->showMessage(
            text, picture, seconds, m_windowController->window());
}
