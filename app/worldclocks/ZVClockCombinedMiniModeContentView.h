#pragma once

#include "app/worldclocks/ZVClockCombinedContentView.h"

// The list of a mini-mode window: equal cells of all clocks in a grid, row after row, sized to a
// given number of cells. No drag-to-reorder, no swipe steps; outside reorders change nothing.
class ZVClockCombinedMiniModeContentView : public ZVClockCombinedContentView {
    Q_OBJECT
public:
    static constexpr double cellWidth = 94;
    static constexpr double cellHeight = 90;

    using ZVClockCombinedContentView::ZVClockCombinedContentView;

    double numberOfViewsPerRow() const;
    float glutWidth() const;
    bool isOnlyFirstRowVisible() const { return m_isOnlyFirstRowVisible; }
    void setIsOnlyFirstRowVisible(bool only);
    QRectF slotRect(int index) const override;

protected:
    void placeRows(double duration) override;
    void applyMaxVisibleViews() override;
    bool canReorder() const override { return false; }

private:
    bool m_isOnlyFirstRowVisible = false;
};
