#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderMeetingPlanner.h"

#include <QPointer>

class QXTimer;

// The compact layout's planner: the planned-time slider along the bottom, with the planned-time
// panel above it while a planned time is set. It slides in from below the window while the
// planner is on and the add-city panel is closed, and out again otherwise: the window gives it the
// revealed part of its height.
class QXMeetingPlannerCompactContainerView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(double bottomConstant READ bottomConstant WRITE setBottomConstant)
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

    // Slides the planner in or out to match isWanted(): the first update after set-up at once and
    // silently, every later one over 0.25 seconds with a screen-reader announcement.
    void updateVisibilityState();
    void changeVisibilityIsAnimated(bool animated);
    static constexpr double slideDuration = 0.25;
    // How far the bottom edge sits below the window's: 0 shown, minus the height hidden.
    double bottomConstant() const { return m_bottomConstant; }
    void setBottomConstant(double constant);
    // The part of sizeHint() inside the window.
    int revealedHeight() const;
    bool isSliding() const;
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
    bool m_isValueUpdatedOnce = false;
    bool m_isShown = false;
    double m_bottomConstant = 0;
};
