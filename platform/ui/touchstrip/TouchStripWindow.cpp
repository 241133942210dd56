/*
 * Creates the strip's window, passes bars on to its TouchStripView and keeps the window in place.
 * A bar comes from the caller or from the provider, and m_bar is a QPointer, so a bar destroyed
 * elsewhere reads as null and the next touchBar call asks the provider again. Once placeAtBottom
 * has found a screen, a change of the primary screen or of its free area repeats the placement.
 */
#include "platform/ui/touchstrip/TouchStripWindow.h"

#include "platform/ui/touchstrip/TouchBar.h"
#include "platform/ui/touchstrip/TouchBarButton.h"
#include "platform/ui/touchstrip/TouchBarItem.h"
#include "platform/ui/touchstrip/TouchStripView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace platform {

namespace {
// The constructor overwrites this pointer, and it turns null by itself when the strip it names is
// destroyed.
QPointer<TouchStripWindow>& currentStrip()
{
    static QPointer<TouchStripWindow> strip;
    return strip;
}
} // namespace

TouchStripWindow::TouchStripWindow(QWidget* parent)
    : Window(
        parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_view(new TouchStripView)
{
    setContentView(m_view);
    setObjectName(QStringLiteral("zonaviaTouchStrip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(int(stripWidth), int(TouchStripView::stripHeight + 2 * TouchStripView::margin));
    // A hidden window hears of its size only when shown; the strip lays out before that.
    m_view->setLayoutGeometry(QRectF(QPointF(), QSizeF(size())));
    currentStrip() = this;
    followPrimaryScreen();
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] {
        followPrimaryScreen();
        placeAgain();
    });
}

void TouchStripWindow::followPrimaryScreen()
{
    // Lets go of the former primary screen, whose changes must no longer move the strip. On the
    // first call there is no connection yet and this does nothing.
    disconnect(m_screenArea);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_screenArea = connect(screen, &QScreen::availableGeometryChanged, this, &TouchStripWindow::placeAgain);
}

void TouchStripWindow::placeAgain()
{
    if (m_placedAtBottom)
        placeAtBottom();
}

TouchStripWindow::~TouchStripWindow()
{
    // The item views go back to their items before the strip's children are destroyed.
    m_view->setTouchBar(nullptr);
}

TouchStripWindow* TouchStripWindow::current()
{
    return currentStrip().data();
}

void TouchStripWindow::setTouchBarProvider(std::function<TouchBar*()> provider)
{
    m_provider = std::move(provider);
}

TouchBar* TouchStripWindow::touchBar()
{
    // Null makes setTouchBar ask the provider, so the bar found also reaches the view. If the
    // provider has none, the next call asks again.
    if (!m_bar && m_provider)
        setTouchBar(nullptr);
    return m_bar;
}

void TouchStripWindow::setTouchBar(TouchBar* bar)
{
    if (!bar && m_provider)
        bar = m_provider();
    m_bar = bar;
    m_view->setTouchBar(bar);
}

void TouchStripWindow::placeAtBottom()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    m_placedAtBottom = true;
    const QRect area = screen->availableGeometry();
    const int w = std::min(area.width(), int(stripWidth));
    resize(w, height());
    m_view->setLayoutGeometry(QRectF(QPointF(), QSizeF(size())));
    // QRect::bottom() is the last row inside the area, hence the + 1. An area of 1920 by 1080 at
    // the origin puts a strip of 1085 by 40 at left 417 and top 1080 - 40 = 1040.
    move(area.left() + (area.width() - w) / 2, area.bottom() + 1 - height());
}

QRect TouchStripWindow::availableGeometryAboveStrip(const QScreen* screen)
{
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    const TouchStripWindow* strip = current();
    if (!strip || !strip->isVisible())
        return area;
    // With an area of rows 0 to 1079 and a strip whose top is 1040, the bottom becomes 1039.
    const QRect box = strip->frameGeometry();
    // Only a strip across the lower part of the area takes room from it.
    if (box.intersects(area) && box.center().y() > area.center().y())
        area.setBottom(std::min(area.bottom(), box.top() - 1));
    return area;
}

void TouchStripWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_bar) {
        if (TouchBarItem* item = m_bar->itemForIdentifier(m_bar->escapeKeyReplacementItemIdentifier())) {
            // Any other kind of view leaves the key to the base class. A disabled button runs
            // nothing, yet the key still counts as handled.
            if (auto* button = qobject_cast<TouchBarButton*>(item->view())) {
                button->performClick();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform
