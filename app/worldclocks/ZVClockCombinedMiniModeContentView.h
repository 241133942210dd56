#pragma once

#include "app/worldclocks/ZVClockCombinedCommonContentView.h"

// The list of a mini-mode window: equal cells of all clocks in a grid, row after row, newest first,
// sized to a given number of cells. No drag-to-reorder and no swipe steps; orders given from
// outside change nothing here. Main thread.
class ZVClockCombinedMiniModeContentView : public ZVClockCombinedCommonContentView {
    Q_OBJECT
public:
    static constexpr double cellWidth = 94;
    static constexpr double cellHeight = 90;

    explicit ZVClockCombinedMiniModeContentView(QWidget* parent = nullptr);

    void initCustomControl() override;
    void removeCustomControl() override;
    void addViewForBundleIdentifierIsAnimated(
        platform::View* view, const QString& identifier, bool animated) override;
    void removeViewForIdentifierIsAnimated(const QString& identifier, bool animated) override;
    void modifyViewsWithAddAndRemoveWithOrderIsAnimated(const QList<ViewIdentifierDico>& additions,
        const QStringList& removals, const QStringList& order, bool animated) override;
    void setMaxVisibleViews(qint64 count) override;
    void setIsOnlyFirstRowVisible(bool only) override;
    void mouseDragged(QMouseEvent* event) override;
    void qxlayout() override;

    double unitViewWidth() const { return m_unitViewsOrder.isEmpty() ? 0 : cellWidth; }
    double unitViewHeight() const { return m_unitViewsOrder.isEmpty() ? 0 : cellHeight; }
    double numberOfViewsPerRow() const override;
    float glutWidth() const;
    void refreshViewConstraints();
    void updateVisibilityiOS();
    QRectF cellRect(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void file(platform::View* view, const QString& identifier);

    float m_lastContentWidth = -1;
};
