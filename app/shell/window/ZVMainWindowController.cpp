#include "app/shell/window/ZVMainWindowController.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/popups/QXPopUpPanel.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "app/shell/window/ZVTemporaryMessage.h"
#include "app/shell/window/ZVWindowPlacement.h"
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/WindowHints.h"
#include "platform/ui/touchstrip/TouchStripWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

namespace {

ZVMainWindowController::ScreenInfo screensOfDesktop(const std::optional<QRect>& item)
{
    ZVMainWindowController::ScreenInfo info;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return info;
    QScreen* screen = item ? QGuiApplication::screenAt(item->center()) : nullptr;
    if (!screen)
        screen = primary;
    const QRect primaryGeometry = primary->geometry();
    info.primaryBottom = primaryGeometry.y() + primaryGeometry.height();
    info.screenCount = int(QGuiApplication::screens().size());
    info.screen = ZVWindowPlacement::toYUp(screen->geometry(), info.primaryBottom);
    // The touch strip at the bottom of the screen is as much the desktop's as a panel.
    info.available = ZVWindowPlacement::toYUp(
        platform::TouchStripWindow::availableGeometryAboveStrip(screen), info.primaryBottom);
    return info;
}

// Whether a connected screen shows any of the frame (y-down, global).
bool isOnAConnectedScreen(const QRect& frame)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
        [&frame](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

// A transparent window is drawn at this opacity where a compositor can show it.
constexpr double kTransparentOpacity = 0.92;

void postNotice(const char* name)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

// The release of a click on the status item arrives after the program lost activation to the
// panel; a toggle this soon after such a close must not open the window again.
constexpr qint64 kToggleAfterDeactivationMs = 300;

} // namespace

ZVMainWindowController::ZVMainWindowController(QObject* parent)
    : QObject(parent)
    , m_screens(screensOfDesktop)
{
    m_message = new ZVTemporaryMessage(this);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                applicationDidResignActive();
        });
    }
}

ZVMainWindowController::~ZVMainWindowController()
{
    delete m_window;
}

void ZVMainWindowController::completeInit()
{
    if (m_isCompleteInit)
        return;
    m_window = new ZVMainWindow();
    m_window->installEventFilter(this);
    m_window->setCloseHandler([this] { closeWindowAnimated(); });
    connect(m_window, &ZVMainWindow::moved, this, &ZVMainWindowController::saveWindowPosition);
    connect(m_window, &ZVMainWindow::resized, this, &ZVMainWindowController::windowDidResize);

    QXPreferencesModel& models = QXPreferencesModel::sharedInstance();
    if (ZVMainMenuModel* menus = models.menusModel()) {
        m_isFloatingOnTop = menus->isFloatingOnTop();
        connect(menus, &ZVMainMenuModel::isFloatingOnTopChanged, this,
            [this, menus] { setIsFloatingOnTop(menus->isFloatingOnTop()); });
        // The clocks show the live time while their delete buttons are out, and swipes cannot
        // move it.
        connect(menus, &ZVMainMenuModel::isDeleteCityModeVisibleChanged, this,
            [menus] { QXTimer::sharedTimer().setIsDeleteCityModeVisible(menus->isDeleteCityModeVisible()); });
    }
    int mode = 0;
    if (RBPrefGeneralModel* general = models.generalModel()) {
        mode = static_cast<int>(general->detachWindowMode());
        m_isVisibleInAllSpace = general->isVisibleInAllSpace();
        connect(general, &RBPrefGeneralModel::detachWindowModeChanged, this,
            [this, general] { setDetachWindowMode(static_cast<int>(general->detachWindowMode())); });
        connect(general, &RBPrefGeneralModel::isVisibleInAllSpaceChanged, this,
            [this, general] { setIsVisibleInAllSpace(general->isVisibleInAllSpace()); });
    }
    if (RBPrefAppearanceModel* appearance = models.worldClockModel()) {
        m_windowTransparency = appearance->windowTransparency();
        connect(appearance, &RBPrefAppearanceModel::windowTransparencyChanged, this,
            [this, appearance] { setWindowTransparency(appearance->windowTransparency()); });
    }
    setDetachWindowMode(mode);
    restoreWindowPosition();
    m_isCompleteInit = true;
}

void ZVMainWindowController::setDetachWindowMode(int mode)
{
    if (!m_window || mode == m_mode)
        return;
    m_mode = mode;
    // A new mode rebuilds the native window: it stays shown if it was, and a planned time stays.
    updateWindowUIForMode(m_window->isVisible());
    if (m_setItemHidden && mode >= 0 && mode <= 3)
        m_setItemHidden(mode == 3);
}

void ZVMainWindowController::setIsFloatingOnTop(bool floating)
{
    if (floating == m_isFloatingOnTop)
        return;
    m_isFloatingOnTop = floating;
    if (m_window)
        updateWindowUIForMode(m_window->isVisible());
}

void ZVMainWindowController::setIsVisibleInAllSpace(bool visible)
{
    m_isVisibleInAllSpace = visible;
    applyWorkspaceHint();
}

void ZVMainWindowController::applyWorkspaceHint()
{
    // The attached window follows the user to every workspace, like the item it hangs from.
    if (m_window)
        platform::WindowHints::setVisibleOnAllWorkspaces(m_window, m_mode == 0 || m_isVisibleInAllSpace);
}

void ZVMainWindowController::setWindowTransparency(qint64 transparency)
{
    m_windowTransparency = transparency;
    if (m_window)
        m_window->setWindowOpacity(windowOpacity());
}

double ZVMainWindowController::windowOpacity() const
{
    // Without a compositor a translucent window would only be drawn wrongly: it stays opaque.
    return m_windowTransparency != 0 && platform::WindowHints::isCompositorRunning() ? kTransparentOpacity
                                                                                     : 1.0;
}

void ZVMainWindowController::windowDidResize()
{
    saveWindowPosition();
    // The attached window keeps hanging from its item whatever height its content gives it.
    if (m_mode == 0 && m_window && m_window->isVisible() && !m_isApplyingMode) {
        const QRect attached = attachedGeometry();
        if (attached.isValid() && m_window->geometry() != attached)
            m_window->setGeometry(attached);
    }
}

void ZVMainWindowController::updateWindowUIForMode(bool keepShown)
{
    if (!m_window)
        return;
    // The compact strip and list follow the menu-bar look of the attached window.
    postNotice(m_mode == 0 ? ZVNotices::windowWillGoMenuBarMode : ZVNotices::windowWillExitMenuBarMode);
    Qt::WindowFlags flags;
    switch (m_mode) {
    case 0:
        flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
        break;
    case 1:
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
        break;
    case 2:
    case 3:
        flags = Qt::Window;
        break;
    default:
        flags = m_window->windowFlags() & ~Qt::WindowStaysOnTopHint;
        break;
    }
    if (m_isFloatingOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // The application menu is the window's menu bar in the decorated modes only.
    if (QWidget* bar = m_window->layout() ? m_window->layout()->menuBar() : nullptr)
        bar->setVisible(m_mode != 0);
    m_window->setMaximumWidth(
        m_mode == 0 ? static_cast<int>(ZVWindowPlacement::kMaxAttachedWidth) : QWIDGETSIZE_MAX);
    if (m_window->windowFlags() != flags) {
        m_isApplyingMode = true;
        const QRect geometry = m_window->geometry();
        const bool wasFrameless = m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
        m_window->setWindowFlags(flags); // hides the window: the native one is made anew
        if (m_mode != 0) {
            m_window->setGeometry(geometry);
            // Leaving the attached place for the first time, the window's frame takes the place
            // its content had, so that its title bar shows under the strip or panel rather than
            // behind it.
            if (wasFrameless && !savedFrame())
                m_window->move(geometry.topLeft());
        }
        m_isApplyingMode = false;
    }
    // The menu bar came or went: the window takes the height its panels want in the new mode.
    m_window->setHeightLimit(heightLimit());
    m_window->setDetachWindowMode(m_mode);
    if (keepShown) {
        if (m_mode == 0)
            m_window->setGeometry(attachedGeometry());
        m_window->show();
        m_window->raise();
    }
    applyWorkspaceHint();
}

std::pair<ZVMainWindowController::ScreenInfo, std::optional<QRectF>> ZVMainWindowController::itemPlace() const
{
    const std::optional<QRect> item = m_itemFrame ? m_itemFrame() : std::nullopt;
    const ScreenInfo info = m_screens(item);
    std::optional<QRectF> itemUp;
    if (item && item->isValid())
        itemUp = ZVWindowPlacement::toYUp(QRectF(*item), info.primaryBottom);
    return { info, itemUp };
}

int ZVMainWindowController::attachedRoom() const
{
    const auto [info, itemUp] = itemPlace();
    return int(std::floor(ZVWindowPlacement::attachedRoom(itemUp, info.screen, info.available)));
}

std::optional<int> ZVMainWindowController::heightLimit() const
{
    // Hanging under its item (or standing on it) the window has the room from there to the far
    // edge of the free area, not the whole screen's height.
    return m_mode == 0 ? std::optional<int>(attachedRoom()) : std::nullopt;
}

QRect ZVMainWindowController::attachedGeometry() const
{
    const auto [info, itemUp] = itemPlace();
    const QSize size = m_window ? m_window->size() : QSize(320, 420);
    const QRectF up = ZVWindowPlacement::attachedFrame(
        QRectF(0, 0, size.width(), size.height()), itemUp, info.screen, info.available);
    return ZVWindowPlacement::toYDown(up, info.primaryBottom).toRect();
}

void ZVMainWindowController::openWindow()
{
    if (!m_window || !m_isCompleteInit)
        return;
    QXTimer::sharedTimer().setIsWindowDateActive(true);
    m_window->prepareToShow();
    m_window->setHeightLimit(heightLimit());
    m_window->fitContent();
    if (m_mode == 0)
        m_window->setGeometry(attachedGeometry());
    m_window->setWindowOpacity(windowOpacity());
    // A minimized window is brought back: showing and raising alone leave it minimized.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    applyWorkspaceHint();
    if (m_setHighlighted)
        m_setHighlighted(true);
    if (m_mode == 0 || m_mode == 1)
        postNotice(QXWorldClocksCompactContainerView::windowDidMenuBarOpenNotice);
}

void ZVMainWindowController::closeWindow()
{
    if (!m_window)
        return;
    m_closedByDeactivation.invalidate();
    m_window->hide();
    m_window->setWindowOpacity(windowOpacity());
    endPlannedTime();
}

void ZVMainWindowController::endPlannedTime()
{
    // Closing the window ends a planned time: the clocks return to the live time.
    QXTimer& timer = QXTimer::sharedTimer();
    if (timer.doubleTimeValue() != 0 || timer.doubleDateValue() != 0
        || timer.doubleRealTimeScrubRightValue() != 0)
        timer.resetDoubleTimeValue();
}

void ZVMainWindowController::windowWillClose()
{
    // The window's clocks keep the time they showed; what floats beside the window goes with it.
    QXTimer::sharedTimer().setIsWindowDateActive(false);
    QXPopUpPanel& popUps = QXPopUpPanel::sharedInstance();
    if (popUps.panelControllerStatusType() != QXPopUpPanel::None)
        popUps.closePanelAnimated(false);
    if (m_setHighlighted)
        m_setHighlighted(false);
}

void ZVMainWindowController::closeWindowAnimated()
{
    // Current desktops animate a closing window themselves: close at once.
    closeWindow();
}

void ZVMainWindowController::toggleWindow()
{
    if (!m_window || !m_isCompleteInit)
        return;
    if (m_closedByDeactivation.isValid() && m_closedByDeactivation.elapsed() < kToggleAfterDeactivationMs) {
        m_closedByDeactivation.invalidate();
        return;
    }
    if (m_window->isVisible() && !m_window->isMinimized() && (m_mode == 0 || m_mode == 1))
        closeWindowAnimated();
    else
        openWindow();
}

void ZVMainWindowController::applicationDidResignActive()
{
    if (!m_window || !m_window->isVisible() || m_isFloatingOnTop || m_isApplyingMode)
        return;
    if (m_mode != 0 && m_mode != 1)
        return;
    if (m_window->isMinimized())
        return;
    closeWindowAnimated();
    m_closedByDeactivation.start();
}

bool ZVMainWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && !m_isApplyingMode) {
        // The desktop's own close button ends a planned time like every other way of closing.
        if (event->type() == QEvent::Close)
            endPlannedTime();
        else if (event->type() == QEvent::Hide)
            windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

void ZVMainWindowController::saveWindowPosition()
{
    if (!m_isCompleteInit || m_isApplyingMode || m_mode == 0 || !m_window || !m_window->isVisible())
        return;
    const ScreenInfo info = m_screens(std::nullopt);
    // With one screen connected, a frame kept for a screen not connected now stays as it is: the
    // window goes back there when that screen is connected again.
    if (info.screenCount < 2) {
        const auto saved = savedFrame();
        if (saved && !isOnAConnectedScreen(ZVWindowPlacement::toYDown(*saved, info.primaryBottom).toRect()))
            return;
    }
    const QRectF up = ZVWindowPlacement::toYUp(QRectF(m_window->geometry()), info.primaryBottom);
    QXPreferencesDB::sharedInstance().updateStringForkey(
        ZVWindowPlacement::frameString(up), zv::key(frameKey));
}

std::optional<QRectF> ZVMainWindowController::savedFrame()
{
    return ZVWindowPlacement::parseFrameString(QXPreferencesDB::sharedInstance().stringForKey(zv::key(frameKey)));
}

void ZVMainWindowController::restoreWindowPosition()
{
    if (m_mode == 0 || !m_window)
        return;
    const auto saved = savedFrame();
    if (!saved)
        return;
    const ScreenInfo info = m_screens(std::nullopt);
    const QRect frame = ZVWindowPlacement::toYDown(*saved, info.primaryBottom).toRect();
    // A frame no connected screen shows any more leaves the window where the desktop puts it.
    if (!isOnAConnectedScreen(frame))
        return;
    m_window->setGeometry(frame);
    // The saved width may call for the large layout only once the window is laid out, while the
    // compact one still fixes the height: the large one takes the saved height then.
    m_window->setRestoredHeight(frame.height());
}
