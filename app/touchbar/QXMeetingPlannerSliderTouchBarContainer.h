#pragma once

#include "app/planner/QXSliderRangeMeetingPlanner.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"
#include "platform/ui/touchstrip/TouchInputView.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace platform {
class Timer;
}
class QXTimer;

// The planner strip of the meeting-planner bar: the chosen world clock's business-hours lights
// around the planned time, under the range knob with that clock's time at the planned time and
// at the end of the range. A horizontal drag of one finger moves the planned time (8 points make
// one unit of the slider, 800 points one day; to the left is forward), a drag that starts on the
// knob's extension changes the range (not in the compact layout, which keeps the range's length);
// two touches within 0.25 seconds return to the live time. It stays invisible until the city
// picker names a clock.
class QXMeetingPlannerSliderTouchBarContainer : public platform::TouchInputView {
    Q_OBJECT
public:
    static constexpr double pointsPerUnit = 8;
    static constexpr double doubleTapWindow = 0.25;

    explicit QXMeetingPlannerSliderTouchBarContainer(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXMeetingPlannerSliderTouchBarContainer() override;

    // What closes the world-clock pop-up next to the window's list, when one is open; the swipe
    // closes it before moving the time. Unset: nothing to close.
    static void setWorldClockPopUpCloser(std::function<void()> closer);

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier);
    quint64 appCLMode() const { return m_appCLMode; }
    void setAppCLMode(quint64 mode);
    // In the compact layout the planned range keeps its length from here.
    bool isRangeLengthFrozen() const { return m_appCLMode == 1; }
    bool isTrackingTouch() const { return m_trackingTouchIdentity.has_value(); }
    bool isDoubleTapWindowOpen() const { return m_doubleClickTimer != nullptr; }

    QXSliderRangeMeetingPlanner* strip() const { return m_strip; }
    QXSliderRangeMeetingPlannerKnob* knob() const { return m_knob; }
    QXSliderUnitRangeMeetingPlannerOverlayKnob* overlay() const { return m_overlay; }

    void viewSwipeWithIncrementOf(float increment);
    void doubleTap();

    void touchesBeganWithEvent(const platform::TouchEvent& event) override;
    void touchesMovedWithEvent(const platform::TouchEvent& event) override;
    void touchesEndedWithEvent(const platform::TouchEvent& event) override;
    void touchesCancelledWithEvent(const platform::TouchEvent& event) override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QXTimer& timer() const;
    void closeDoubleTapWindow();

    void layoutParts();

    QXTimer* m_timer;
    QPointer<QXSliderRangeMeetingPlanner> m_strip;
    QPointer<QXSliderUnitRangeMeetingPlannerOverlayKnob> m_overlay;
    QPointer<QXSliderRangeMeetingPlannerKnob> m_knob;
    bool m_isDraggingRange = false;
    QString m_bundleIdentifier;
    quint64 m_appCLMode = 0;
    std::optional<quint64> m_trackingTouchIdentity;
    QPointF m_swipePointOrigin;
    std::unique_ptr<platform::Timer> m_doubleClickTimer;
};
