/*
 * Covers one screen rectangle with an opaque, frameless window and stretches a single content view
 * over it. A one-second timer runs from show to hide and raises the window when a managed window
 * is found above it; a mouse press raises it at once. Resizes are passed on to the content view.
 */
#include "app/takeabreak/ZVTakeBreakShieldWindowPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/ui/WindowHints.h"

ZVTakeBreakShieldWindowPanel::ZVTakeBreakShieldWindowPanel(const QRect& screenFrame, const QColor& background)
    : QWidget(nullptr,
          Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    , m_onTop(new QTimer(this))
{
    m_onTop->setInterval(1000);
    connect(m_onTop, &QTimer::timeout, this, &ZVTakeBreakShieldWindowPanel::keepOnTop);
    setWindowTitle(QStringLiteral("Zonavia Break"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette palette = this->palette();
    // Full opacity is forced here, so a translucent background colour cannot let the desktop show
    // through.
    QColor opaque = background;
    opaque.setAlphaF(1);
    palette.setColor(QPalette::Window, opaque);
    setPalette(palette);
    setAutoFillBackground(true);
    QScreen* covered = nullptr;
    // The first screen overlapping the frame is taken, so a frame touching two screens goes to the
    // one listed first.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(screenFrame)) {
            covered = screen;
            setScreen(screen);
            break;
        }
    setGeometry(screenFrame);
    // Where no window manager is bypassed (not X11), a full-screen window covers the whole screen,
    // panels included.
    if (covered && covered->geometry() == screenFrame && QGuiApplication::platformName() != QLatin1String("xcb"))
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void ZVTakeBreakShieldWindowPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_onTop->start();
}

void ZVTakeBreakShieldWindowPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_onTop->stop();
}

void ZVTakeBreakShieldWindowPanel::mousePressEvent(QMouseEvent* event)
{
    raise();
    QWidget::mousePressEvent(event);
}

void ZVTakeBreakShieldWindowPanel::keepOnTop()
{
    if (platform::WindowHints::isBelowAManagedWindow(this))
        raise();
}

void ZVTakeBreakShieldWindowPanel::setContentView(QWidget* view)
{
    m_content = view;
    view->setParent(this);
    view->setGeometry(rect());
    // Qt hides a widget when its parent changes, so the view must be shown again after
    // setParent().
    view->show();
}

void ZVTakeBreakShieldWindowPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}
