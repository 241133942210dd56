/*
 * Covers a given screen rectangle with a frameless, opaque window that stays on top, and keeps its
 * single content view as large as the window itself.
 */
#include "app/planner/ZVTakeBreakShieldWindowPanel.h"

#include <QGuiApplication>
#include <QScreen>

ZVTakeBreakShieldWindowPanel::ZVTakeBreakShieldWindowPanel(const QRect& screenFrame, const QColor& background)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zonavia Break"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette palette = this->palette();
    QColor opaque = background;
    // Alpha is forced to 1, so a translucent background colour still hides what lies behind the
    // window.
    opaque.setAlphaF(1);
    palette.setColor(QPalette::Window, opaque);
    setPalette(palette);
    setAutoFillBackground(true);
    // The first screen that overlaps the frame wins; when none does, the window keeps the screen
    // Qt gave it.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(screenFrame)) {
            setScreen(screen);
            break;
        }
    setGeometry(screenFrame);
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
