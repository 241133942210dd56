/*
 * Moves a window by its bar: a press stores the pointer's offset from the window's lower-left
 * corner, and moves with the left button held subtract that offset to get the new origin. The
 * arithmetic uses upward coordinates, and the result is flipped back before the window moves.
 */
#include "app/interfacekit/views/QXFakeTitleBar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {
// Screen positions in upward coordinates, measured from the bottom of the primary screen.
double primaryHeight()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}
QPointF upward(const QPointF& p)
{
    return QPointF(p.x(), primaryHeight() - p.y());
}
} // namespace

QXFakeTitleBar::QXFakeTitleBar(QWidget* parent)
    : QXViewLight(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

QPointF QXFakeTitleBar::draggedWindowOrigin(
    const QPointF& mouse, const QPointF& initialLocation, const QRectF& screenFrame, double barHeight)
{
    QPointF origin = mouse - initialLocation;
    // With the screen top at 900 and a bar of 20, an origin y of 890 becomes 880.
    const double screenTop = screenFrame.y() + screenFrame.height();
    if (origin.y() + barHeight > screenTop)
        origin.setY(screenTop - barHeight);
    return origin;
}

void QXFakeTitleBar::mousePressEvent(QMouseEvent* event)
{
    QWidget* w = window();
    // QRect::bottom() is one less than top plus height, hence the added 1.
    const QPointF windowOrigin = upward(QPointF(w->frameGeometry().left(), w->frameGeometry().bottom() + 1));
    m_initialLocation = upward(event->globalPosition()) - windowOrigin;
    QXViewLight::mousePressEvent(event);
}

void QXFakeTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QWidget* w = window();
    QScreen* s = w->screen();
    if (!s)
        return;
    const QRect g = s->geometry();
    // The lower edge may be negative: a 1440-high screen at y 0 beside a 1080-high primary gives
    // -360.
    const QRectF screenFrame(g.x(), primaryHeight() - g.y() - g.height(), g.width(), g.height());
    const QPointF origin = draggedWindowOrigin(
        upward(event->globalPosition()), m_initialLocation, screenFrame, layoutGeometry().height());
    // Back to the toolkit's downward coordinates: the window's top edge.
    const double top = primaryHeight() - origin.y() - w->frameGeometry().height();
    w->move(QPoint(static_cast<int>(origin.x()), static_cast<int>(top)));
}
