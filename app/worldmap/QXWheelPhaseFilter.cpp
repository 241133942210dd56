/*
 * Gives phaseless touchpad events a gesture phase, with a restartable single-shot timer marking
 * where a gesture ends.
 */
#include "app/worldmap/QXWheelPhaseFilter.h"

QXWheelPhaseFilter::QXWheelPhaseFilter(QObject* parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietPeriodMs);
    connect(&m_quiet, &QTimer::timeout, this, [this] { m_inGesture = false; });
}

QXWheelPhaseFilter::Phase QXWheelPhaseFilter::effectivePhase(Phase reported, bool fromTouchpad)
{
    if (reported != Phase::None || !fromTouchpad)
        return reported;
    // Restarted by each phaseless touchpad event, so 150 ms without one ends the gesture.
    m_quiet.start();
    if (!m_inGesture) {
        m_inGesture = true;
        return Phase::Began;
    }
    return Phase::Changed;
}
