/*
 * Opens a pop-up window from the constructor, which sizes it, hosts the content, places it, shows
 * it and only then starts listening. After that eventFilter reacts to the outside: a move or
 * resize of the calling window or a followed widget leads to a new placement, and key presses are
 * handed to the pop-up. Both close methods first stop listening and then clear m_panel, so a
 * second close, or the destructor after a fade, finds nothing left to do.
 */
#include "app/popups/QXFloatingPanelController.h"

#include "app/popups/KVFloatingPanelWindow.h"
#include "app/popups/QXFloatingPanelContentView.h"
#include "app/popups/QXPopUpPanel.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

// Measures y-up from the bottom of the primary screen, whichever screen the window is on. With a
// primary screen 1080 high at y 0, an available area at y 40 and 1000 high gets the y-up origin
// 1080 - 40 - 1000 = 40. Without a primary screen the visible frame stays empty.
QXFloatingPanelController::Screen desktopScreen(const QWidget* window)
{
    QXFloatingPanelController::Screen out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return out;
    QScreen* screen = window && window->screen() ? window->screen() : primary;
    const QRect primaryGeometry = primary->geometry();
    out.primaryBottom = primaryGeometry.y() + primaryGeometry.height();
    const QRect available = screen->availableGeometry();
    out.visible = QRectF(available.x(), out.primaryBottom - available.y() - available.height(),
        available.width(), available.height());
    return out;
}

QXFloatingPanelController::ScreenProvider& screenProvider()
{
    static QXFloatingPanelController::ScreenProvider provider = desktopScreen;
    return provider;
}

} // namespace

void QXFloatingPanelController::setScreenProvider(ScreenProvider provider)
{
    // An empty provider restores the desktop one. The setting is shared by all controllers and
    // read at each placement.
    screenProvider() = provider ? std::move(provider) : ScreenProvider(desktopScreen);
}

QXFloatingPanelController::QXFloatingPanelController(
    platform::View* content, QWidget* sender, int edge, QObject* parent)
    : QObject(parent)
    , m_hosted(content)
    , m_sender(sender)
    , m_callingWindow(sender ? sender->window() : nullptr)
    , m_edge(edge)
{
    m_panel = new KVFloatingPanelWindow(m_callingWindow);
    if (content)
        m_panel->setAccessibleName(content->accessibleName());
    m_hostedSize = content ? content->layoutGeometry().size() : QSizeF(200, 100);
    // The pointer's depth is added on its own axis only: a view 300 wide with the pointer on the
    // right gets a window 312 wide. Placement may flip the pointer to the opposite side but not to
    // the other axis, so this size stays right.
    QSizeF size = m_hostedSize;
    if (edge == qxfloatingpanel::Left || edge == qxfloatingpanel::Right)
        size.rwidth() += qxfloatingpanel::kPointerDepth;
    else if (edge == qxfloatingpanel::Bottom || edge == qxfloatingpanel::Top)
        size.rheight() += qxfloatingpanel::kPointerDepth;
    m_panel->resize(size.toSize());

    m_contentView = new QXFloatingPanelContentView(m_panel);
    m_contentView->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_contentView->setLayoutGeometry(QRectF(QPointF(0, 0), size));
    m_contentView->setPointerSide(edge);
    if (content) {
        m_contentView->addSubview(content);
        content->setTranslatesAutoresizingMaskIntoConstraints(true);
        content->show();
    }
    positionPanel();
    showPanel();
    registerNotification();
}

QXFloatingPanelController::~QXFloatingPanelController()
{
    removeNotification();
    // A controller dropped without a close takes its window with it.
    if (m_panel)
        closeFloatingPanelNoAnim();
}

void QXFloatingPanelController::positionPanel()
{
    if (!m_panel || !m_contentView)
        return;
    const QSizeF size = m_contentView->layoutGeometry().size();
    qxfloatingpanel::PositionInput in;
    in.panel = size;
    in.pointerSide = m_edge;
    const Screen screen = screenProvider()(m_callingWindow);
    in.visible = screen.visible;
    if (m_callingWindow) {
        const QRect window = m_callingWindow->geometry();
        in.window = QRectF(
            window.x(), screen.primaryBottom - window.y() - window.height(), window.width(), window.height());
        if (m_sender) {
            // mapTo counts down from the window's top, so a sender 20 high at y 100 in a window
            // 600 high gets the y-up origin 600 - 100 - 20 = 480.
            const QPoint topLeft = m_sender->mapTo(m_callingWindow, QPoint(0, 0));
            in.sender = QRectF(topLeft.x(), window.height() - topLeft.y() - m_sender->height(),
                m_sender->width(), m_sender->height());
        }
    }
    m_last = qxfloatingpanel::positionPanel(in);
    m_contentView->setPointerSide(m_last.pointerSide);
    m_contentView->setPointerPrecentage(m_last.fraction);
    // The hosted view sits in the body, off the pointer's depth (the insets are y-up constants:
    // positive from the left or top edges, negative from the right or bottom ones).
    if (m_hosted) {
        // The left and top insets are enough, as the hosted view keeps its own size: with the
        // pointer on the left it starts at x 12, with the pointer on the right at 0, leaving the
        // last 12 units free.
        m_hosted->setLayoutGeometry(
            QRectF(m_last.left, m_last.top, m_hostedSize.width(), m_hostedSize.height()));
    }
    // Back to y-down for Qt: with the primary bottom at 1080, an origin y of 795 and a height of
    // 200 put the window's top at 85.
    const QPoint topLeft(static_cast<int>(std::lround(m_last.origin.x())),
        static_cast<int>(std::lround(screen.primaryBottom - m_last.origin.y() - size.height())));
    m_panel->move(topLeft);
    m_contentView->setNeedsDisplay();
}

void QXFloatingPanelController::showPanel()
{
    if (!m_panel)
        return;
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void QXFloatingPanelController::registerNotification()
{
    if (m_registered)
        return;
    m_registered = true;
    if (m_callingWindow)
        m_callingWindow->installEventFilter(this);
    // The sender moves with any of its ancestors (a scrolled list moves its document view).
    for (QWidget* w = m_sender; w && w != m_callingWindow; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_followed.append(w);
    }
    if (qApp)
        qApp->installEventFilter(this);
}

void QXFloatingPanelController::removeNotification()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (m_callingWindow)
        m_callingWindow->removeEventFilter(this);
    // A followed widget can be destroyed while the pop-up is open, which leaves a null entry here.
    for (const QPointer<QWidget>& w : std::as_const(m_followed)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_followed.clear();
    if (qApp)
        qApp->removeEventFilter(this);
}

bool QXFloatingPanelController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        // While the pop-up is open, typing in the main window goes to the pop-up.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_panel && m_callingWindow && widget && widget->window() == m_callingWindow) {
            // Left unhandled, so that Qt can still match the main window's shortcuts before it
            // sends the key press.
            if (type == QEvent::ShortcutOverride)
                return false;
            QWidget* target = m_panel->focusWidget() ? m_panel->focusWidget() : m_panel.data();
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                static_cast<ushort>(key->count()));
            // The copy passes this filter again through the application, but its target's window
            // is the panel, so it is let through. Handling it may close the pop-up and destroy
            // this controller, so no member may be used afterwards.
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        return false;
    }
    if (watched == m_callingWindow) {
        if (type == QEvent::Move || type == QEvent::Resize) {
            // Without a sender there is nothing to point at, so the pop-up closes. That can
            // destroy this controller, so only the plain return may follow.
            if (!m_sender)
                QXPopUpPanel::sharedInstance().closePanelAnimated(true);
            else
                positionPanel();
        } else if (type == QEvent::Hide) {
            QXPopUpPanel::sharedInstance().closePanelAnimated(false);
        }
        return false;
    }
    if ((type == QEvent::Move || type == QEvent::Resize)
        && m_followed.contains(qobject_cast<QWidget*>(watched)))
        positionPanel();
    return false;
}

void QXFloatingPanelController::closeFloatingPanelAnimated(bool immediately)
{
    removeNotification();
    if (!m_panel)
        return;
    if (immediately) {
        closeFloatingPanelNoAnim();
        return;
    }
    // The fade belongs to the window, so it finishes even though this controller goes at once.
    KVFloatingPanelWindow* panel = m_panel;
    // Cleared so that the destructor leaves the fading window alone; the window now deletes itself
    // once the fade ends.
    m_panel = nullptr;
    auto* fade = new QPropertyAnimation(panel, "windowOpacity", panel);
    fade->setDuration(static_cast<int>(kFadeDuration * 1000));
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, panel, [panel] {
        panel->hide();
        panel->deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void QXFloatingPanelController::closeFloatingPanelNoAnim()
{
    removeNotification();
    if (!m_panel)
        return;
    KVFloatingPanelWindow* panel = m_panel;
    m_panel = nullptr;
    panel->hide();
    // Later, since the close may come from the panel's own key handling.
    panel->deleteLater();
}
