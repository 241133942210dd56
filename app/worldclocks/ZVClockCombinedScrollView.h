#pragma once

#include "app/interfacekit/scroll/QXScrollView.h"

#include <QTimer>

class ZVClockCombinedCommonContentView;

// The scroll view around a list of rows. Besides scrolling it scrolls by itself while a dragged row
// is held near either end, turns sideways swipes into steps of the planned time, and passes presses
// on its empty space to the list (a double click there returns to the live time). Main thread.
class ZVClockCombinedScrollView : public QXScrollView {
    Q_OBJECT
public:
    static constexpr float autoScrollEdge = 5.0f;
    static constexpr double autoScrollSpeed = 480.0; // points per second
    // X11 touchpads send wheel steps without phases: this long without a step ends a gesture.
    static constexpr int swipeQuietInterval = 150; // ms

    explicit ZVClockCombinedScrollView(QWidget* parent = nullptr);

    ZVClockCombinedCommonContentView* combinedDocumentView() const;

    void autoScroll(const QPointF& point);
    bool isAutoScrollNeeded() const;
    float autoScrollTopArea() const { return autoScrollEdge; }
    float autoScrollBottomArea() const;
    float topTarget() const { return 0; }
    float bottomTarget() const;
    void cancelAutoScroll();
    void startAnimWith(float target);
    void stopOnGoingAnim();
    float estimateTimeToTarget(float target) const;
    int lastTouchArea() const { return m_lastTouchArea; }
    bool isAnimRunning() const { return m_isAnimRunning; }
    bool isSwipeGestureActive() const { return m_isSwipeGestureActive; }

    bool isSwipeInverted() const { return m_isSwipeInverted; }
    void setIsSwipeInverted(bool inverted) { m_isSwipeInverted = inverted; }
    void removeCustomControl() { }

    // The increment a sideways step of this many points gives (between -3.75 and 3.75).
    static float swipeIncrementForDelta(double horizontalDelta);
    void qxlayout() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateAutoScroll();
    double offsetAlongAxis() const;
    double lengthAlongAxis(const QSizeF& size) const;

    QPointF m_lastTouchPosition;
    int m_lastTouchArea = 0;
    bool m_isAnimRunning = false;
    bool m_isSwipeInverted = false;
    bool m_isSwipeGestureActive = false;
    QTimer m_swipeQuietTimer;
};
