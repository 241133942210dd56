#include "app/takeabreak/ZVTakeBreakShieldWindowPanel.h"

#include <QGuiApplication>
#include <QScreen>

ZVTakeBreakShieldWindowPanel::ZVTakeBreakShieldWindowPanel(const QRect& screenFrame, const QColor& background)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zonavia Break"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette palette = this->palette();
    QColor opaque = background;
    opaque.setAlphaF(1);
    palette.setColor(QPalette::Window, opaque);
    setPalette(palette);
    setAutoFillBackground(true);
    QScreen* covered = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(screenFrame)) {
            covered = screen;
            setScreen(screen);
            break;
        }
    setGeometry(screenFrame);
    // A window manager keeps ordinary windows out of its panels' room; a full-screen window covers
    // the whole screen, panels included.
    if (covered && covered->geometry() == screenFrame)
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void ZVTakeBreakShieldWindowPanel::setContentView(QWidget* view)
{
    m_content = view;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void ZVTakeBreakShieldWindowPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}
