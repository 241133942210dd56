#include "platform/ui/statusitem/StatusStripWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

namespace platform {

StatusStripWindow::StatusStripWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("zonaviaStatusStrip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void StatusStripWindow::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        layout()->removeWidget(m_content);
    }
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        content->installEventFilter(this);
        content->show();
        resize(content->size());
    }
    placeAtTopRight();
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
        placeAtTopRight();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
