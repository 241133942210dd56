#pragma once

#include "app/interfacekit/views/QXView.h"
#include "app/planner/QXSliderMeetingPlannerGeometry.h"

#include <QPointer>

class QXTimer;

// The compact planner: a thin guide and a round knob whose value (-100 one day back, 0 live time,
// 100 one day forward) follows the timer's `doubleTimeValue`. A click or a drag writes the timer
// (the knob moves when the timer's value comes back), a double click returns to live time without
// moving first, and Left/Right (or assistive technologies) step by one 15-minute step.
class QXSliderMeetingPlanner : public QXView {
    Q_OBJECT
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
public:
    explicit QXSliderMeetingPlanner(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXSliderMeetingPlanner() override;

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double doubleValue() const { return m_doubleValue; }
    // The planned time the knob stands for, as a screen reader reads it.
    QString plannedTimeText() const;
    void setMinValue(double value);
    void setMaxValue(double value);
    void setDoubleValue(double value);

    // Follows the timer (timer to slider) until removeCustomControl.
    void bindToTimer();
    void removeCustomControl();

    QXSliderMeetingPlannerGeometry sliderGeometry() const;
    QRectF knobFrame() const;
    double knobDiameter() const;
    // Only while the planner is shown and the add-city panel is not does the slider take part in
    // accessibility.
    bool isAccessibilityElement() const;
    void accessibilityPerformIncrement();
    void accessibilityPerformDecrement();
    // Applies a pointer at x (widget coordinates) to the timer.
    void updateKnobAtLocation(double x);

    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QXTimer& timer() const;
    void updateKnobPosition();
    void updateAccessibility();

    QPointer<QXTimer> m_timer;
    double m_minValue = -100;
    double m_maxValue = 100;
    double m_doubleValue = 0;
    QRectF m_knobFrame;
    QMetaObject::Connection m_binding;
};
