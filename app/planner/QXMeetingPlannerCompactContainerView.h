#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderMeetingPlanner.h"

#include <QPointer>

class QXTimer;

// The compact layout's planner: the planned-time slider along the bottom, with the planned-time
// panel above it while a planned time is set. It asks for the height it needs; the window shows
// it while the planner is on and the add-city panel is closed.
class QXMeetingPlannerCompactContainerView : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double sliderHeight = 22;

    explicit QXMeetingPlannerCompactContainerView(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXMeetingPlannerCompactContainerView() override;

    void initCustomControl();
    void removeCustomControl();
    // Whether the planner should show now (planner on, add-city panel closed).
    static bool isWanted();

    QXSliderMeetingPlanner* slider() const { return m_slider; }
    QXMeetingPlannerSliderView* sliderView() const { return m_sliderView; }
    QSize sizeHint() const override;
    bool isFlipped() const override { return true; }

signals:
    void wantedHeightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QPointer<QXTimer> m_timer;
    QPointer<QXSliderMeetingPlanner> m_slider;
    QPointer<QXMeetingPlannerSliderView> m_sliderView;
};
