#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXSliderRangeKnobGeometry.h"

#include <QPointer>
#include <QTimer>

class QXTimer;

// The range knob over the planner's strips: an amber frame standing on the planned time (the
// centre of its container) that grows to the right with the planned range. Dragging its
// extension changes the range by 15 minutes per row height; a double click resets the planner.
// Outside the touch strip the range is capped so the knob keeps clear of the container's edge.
class QXSliderRangeMeetingPlannerKnob : public QXViewLight {
    Q_OBJECT
public:
    static constexpr const char* willDragNotice = "ZVWorldClockMeetingPlannerWillDrag";
    static constexpr const char* didDragNotice = "ZVWorldClockMeetingPlannerDidDrag";
    static constexpr int doubleClickMs = 200;
    static constexpr double dragFadeDuration = 0.05;
    // Fades a view of the planner to the alpha over dragFadeDuration.
    static void fadeViewTo(platform::View* view, double alpha);

    explicit QXSliderRangeMeetingPlannerKnob(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXSliderRangeMeetingPlannerKnob() override;

    // Joins the container (as a child above its other views) and follows the timer's range.
    void addKnobToContainer(QWidget* container);
    void removeCustomControl();

    void setRefCityHeight(double height);
    double refCityHeight() const { return m_geometry.refCityHeight; }
    const QXSliderRangeKnobGeometry& knobGeometry() const { return m_geometry; }
    bool isLocatedInTouchBar() const { return m_isLocatedInTouchBar; }
    void setIsLocatedInTouchBar(bool value) { m_isLocatedInTouchBar = value; }
    bool isCannotChangeRightValue() const { return m_isCannotChangeRightValue; }
    void setIsCannotChangeRightValue(bool value);

    // Re-places the knob in its container and applies the cap (after a range or size change).
    void placeInContainer();
    void validateWidthConstraint();
    double doubleRealTimeScrubRightValue() const;

    // A row of the planner is being dragged: the knob steps aside meanwhile.
    void viewDragDidStart();
    void viewDragDidEnd();

    // Pointer handling in container coordinates (also used by the touch strip's touches).
    void pressAt(double containerX);
    // Starts changing the range from there, whatever was pressed.
    void beginDrag(double containerX);
    void dragTo(double containerX);
    void release();
    bool isDragging() const { return m_isDragging; }

    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QXTimer& timer() const;

    QPointer<QXTimer> m_timer;
    QPointer<QWidget> m_container;
    QXSliderRangeKnobGeometry m_geometry;
    bool m_isLocatedInTouchBar = false;
    bool m_isCannotChangeRightValue = false;
    bool m_isDragging = false;
    double m_dragPointOrigin = 0;
    double m_dragRightTimeValueOrigin = 0;
    QTimer m_doubleClickTimer;
};
