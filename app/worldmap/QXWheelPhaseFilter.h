#pragma once

#include <QObject>
#include <QTimer>

// Tells which scroll events move the planned time: mouse wheels and momentum scrolling (no
// gesture phase) and the changed phase of a gesture do; its beginning and end do not. Touchpads
// on X11 send no phases at all, so for them a gesture is recognised here: the first event after a
// quiet period begins it, the following ones change it, and a quiet period ends it.
class QXWheelPhaseFilter : public QObject {
    Q_OBJECT
public:
    enum class Phase { None, MayBegin, Began, Changed, Stationary, Ended, Cancelled, Momentum };
    static constexpr int quietPeriodMs = 150;

    explicit QXWheelPhaseFilter(QObject* parent = nullptr);
    // The phase the event is taken in. A phaseless event from a touchpad gets one from the filter.
    Phase effectivePhase(Phase reported, bool fromTouchpad);
    static bool movesTime(Phase phase)
    {
        return phase == Phase::None || phase == Phase::Changed || phase == Phase::Momentum;
    }
    bool isInGesture() const { return m_inGesture; }

private:
    QTimer m_quiet;
    bool m_inGesture = false;
};
