#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointF>

namespace platform {

// A touch of the strip. The strip has no touch screen: the pointer stands in for one finger, and
// each press is a new touch with an identity of its own.
struct Touch {
    enum class Phase { Began, Moved, Ended, Cancelled };
    enum class Type { Direct, Indirect };
    quint64 identity = 0;
    Phase phase = Phase::Began;
    Type type = Type::Direct;
    QPointF location; // in the view's coordinates (y downwards)
};

struct TouchEvent {
    QList<Touch> touches;
    QList<Touch> touchesMatchingPhase(Touch::Phase phase, Touch::Type type = Touch::Type::Direct) const;
};

// A custom view of the strip that follows touches: the pointer's press, drag, release and a lost
// grab (or Escape) reach it as the began, moved, ended and cancelled phases of direct touches,
// when it accepts direct touches.
class TouchInputView : public View {
    Q_OBJECT
public:
    explicit TouchInputView(QWidget* parent = nullptr);

    bool acceptsDirectTouches() const { return m_acceptsDirectTouches; }
    void setAcceptsDirectTouches(bool accepts) { m_acceptsDirectTouches = accepts; }

    virtual void touchesBeganWithEvent(const TouchEvent&) { }
    virtual void touchesMovedWithEvent(const TouchEvent&) { }
    virtual void touchesEndedWithEvent(const TouchEvent&) { }
    virtual void touchesCancelledWithEvent(const TouchEvent&) { }

    bool isFlipped() const override { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cancelTouch();

    bool m_acceptsDirectTouches = false;
    std::optional<quint64> m_touch;
    QPointF m_lastLocation;
};

} // namespace platform
