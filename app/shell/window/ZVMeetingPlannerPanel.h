#pragma once

#include "app/planner/QXMeetingPlannerCompactContainerView.h"
#include "app/planner/QXMeetingPlannerLargeContainerView.h"
#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>

// The meeting planner in the main window: the planned-time slider of the compact layout, or the
// rows of business-hours strips under the range knob of the large layout, each with the
// planned-time panel. The panel is as tall as its planner wants.
class ZVMeetingPlannerPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    ZVMeetingPlannerPanel(bool large, QWidget* parent = nullptr);
    ~ZVMeetingPlannerPanel() override;

    // Makes the main window build this panel in both layouts, and gives the application's copy
    // command the planned-time text.
    static void registerAsMeetingPlannerContainer();

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    QSize sizeHint() const override;

    QXMeetingPlannerCompactContainerView* compactPlanner() const { return m_compact; }
    QXMeetingPlannerLargeContainerView* largePlanner() const { return m_large; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void wantedHeightChanged();

    bool m_isLarge;
    QPointer<QXMeetingPlannerCompactContainerView> m_compact;
    QPointer<QXMeetingPlannerLargeContainerView> m_large;
};
