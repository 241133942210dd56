#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderRangesController.h"

#include <QPointer>

class QXTimer;

// The large layout's planner: one row per clock with its light strip under the range knob, and
// the planned-time panel above the rows while a planned time (or range) is set.
class QXMeetingPlannerLargeContainerView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXMeetingPlannerLargeContainerView(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXMeetingPlannerLargeContainerView() override;

    void initCustomControl();
    void removeCustomControl();

    void setIsMeetingPlannerSliderVisible(bool visible);
    // "zvMaxWorldClocksMeetingPlannerDisplay": 0 no limit, 1 to 5 at most 4, 6, 8, 10 or 12 rows;
    // any other value keeps the current limit.
    void setWorldClocksMaxDisplayMode2(qint64 mode);
    int maxVisibleViews() const { return m_maxVisibleViews; }

    QXSliderRangesController* rangesController() const { return m_ranges; }
    QXMeetingPlannerSliderView* sliderView() const { return m_sliderView; }
    QWidget* rowsArea() const { return m_rowsArea; }
    QSize sizeHint() const override;
    bool isFlipped() const override { return true; }

signals:
    void wantedHeightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void layoutParts();
    double panelRoom() const;

    QPointer<QXTimer> m_timer;
    QPointer<QWidget> m_rowsArea;
    QPointer<QXSliderRangesController> m_ranges;
    QPointer<QXMeetingPlannerSliderView> m_sliderView;
    int m_maxVisibleViews = 1000;
    double m_wheelRemainder = 0;
};
