/*
 * Turns the left button's press, drag and release into the phases of one touch. m_touch holds the
 * identity of the running touch and is empty between touches: a press fills it, moves reuse it,
 * and a release or cancelTouch empties it.
 */
#include "platform/ui/touchstrip/TouchInputView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

namespace {
quint64 nextIdentity()
{
    // Raised before it is returned, so the first touch gets 1 and not the 0 of a default Touch.
    static quint64 identity = 0;
    return ++identity;
}
} // namespace

QList<Touch> TouchEvent::touchesMatchingPhase(Touch::Phase phase, Touch::Type type) const
{
    QList<Touch> result;
    for (const Touch& touch : touches) {
        if (touch.phase == phase && touch.type == type)
            result.append(touch);
    }
    return result;
}

TouchInputView::TouchInputView(QWidget* parent)
    : View(parent)
{
}

void TouchInputView::mousePressEvent(QMouseEvent* event)
{
    // Acceptance is tested at the press alone: a touch already begun runs to its end even if
    // direct touches are switched off meanwhile.
    if (!m_acceptsDirectTouches || event->button() != Qt::LeftButton || m_touch) {
        View::mousePressEvent(event);
        return;
    }
    m_touch = nextIdentity();
    m_lastLocation = event->position();
    event->accept();
    touchesBeganWithEvent(
        { { Touch { *m_touch, Touch::Phase::Began, Touch::Type::Direct, m_lastLocation } } });
}

void TouchInputView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_touch || event->position() == m_lastLocation) {
        View::mouseMoveEvent(event);
        return;
    }
    m_lastLocation = event->position();
    event->accept();
    touchesMovedWithEvent(
        { { Touch { *m_touch, Touch::Phase::Moved, Touch::Type::Direct, m_lastLocation } } });
}

void TouchInputView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_touch || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    const quint64 identity = *m_touch;
    // Emptied before the callback, so a callback that hides the view does not also cancel the
    // touch that has just ended.
    m_touch.reset();
    event->accept();
    touchesEndedWithEvent(
        { { Touch { identity, Touch::Phase::Ended, Touch::Type::Direct, event->position() } } });
}

void TouchInputView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_touch) {
        cancelTouch();
        event->accept();
        return;
    }
    View::keyPressEvent(event);
}

void TouchInputView::hideEvent(QHideEvent* event)
{
    cancelTouch();
    View::hideEvent(event);
}

void TouchInputView::cancelTouch()
{
    if (!m_touch)
        return;
    const quint64 identity = *m_touch;
    m_touch.reset();
    // No pointer position comes with a cancel, so the last one seen is reported.
    touchesCancelledWithEvent(
        { { Touch { identity, Touch::Phase::Cancelled, Touch::Type::Direct, m_lastLocation } } });
}

} // namespace platform
