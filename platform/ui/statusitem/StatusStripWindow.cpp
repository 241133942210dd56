#include "platform/ui/statusitem/StatusStripWindow.h"

#include "platform/ui/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace platform {

StatusStripWindow::StatusStripWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("zonaviaStatusStrip"));
    // It stands in for a panel: its modules' tool tips show whichever program is in front.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void StatusStripWindow::showEvent(QShowEvent* event)
{
    // Shown where a panel would be: on every workspace, and not minimized with the main window.
    // The native window exists by now and is mapped after this event.
    WindowHints::setDock(this);
    QWidget::showEvent(event);
}

void StatusStripWindow::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = content;
    if (content) {
        // The content sizes itself (the row follows its modules); the window follows the content.
        content->setParent(this);
        content->move(0, 0);
        content->installEventFilter(this);
        content->show();
        resize(content->size());
    }
    place();
}

void StatusStripWindow::setRememberedPosition(const std::optional<QPoint>& position)
{
    m_remembered = position;
    place();
}

void StatusStripWindow::place()
{
    if (m_remembered) {
        // A position on a screen that is gone (or a damaged setting) falls back to the top right.
        // The whole strip stays on the screen of its position: grown past the screen's edge it
        // moves in, and goes back to the position when it shrinks again.
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect area = screen->geometry();
            if (area.contains(*m_remembered)) {
                const int lastX = std::max(area.left(), area.right() + 1 - width());
                const int lastY = std::max(area.top(), area.bottom() + 1 - height());
                move(std::clamp(m_remembered->x(), area.left(), lastX),
                    std::clamp(m_remembered->y(), area.top(), lastY));
                return;
            }
        }
    }
    placeAtTopRight();
}

void StatusStripWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_grabOffset = event->globalPosition().toPoint() - pos();
    event->accept();
}

void StatusStripWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grabOffset) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - *m_grabOffset);
    event->accept();
}

void StatusStripWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_grabOffset || event->button() != Qt::MiddleButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_grabOffset.reset();
    m_remembered = pos();
    emit moved(pos());
    event->accept();
}

void StatusStripWindow::placeAtTopRight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() + 1 - width(), area.top());
}

bool StatusStripWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The row grows and shrinks with its modules; the strip follows and stays at the screen's edge.
    if (watched == m_content && event->type() == QEvent::Resize) {
        resize(m_content->size());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
