#pragma once

#include "app/worldclocks/ZVClockCombinedCommonContentView.h"

#include <QPointer>

#include "app/worldclocks/ZVClockReOrderShieldView.h"

// The stack of equal rows, top to bottom or leading to trailing, inside a list scroll view. It
// adds rows at the top, slides removed ones out, takes new orders (given last row first), keeps
// the list's wanted height for its owner, passes sideways swipes on as planned-time steps, takes
// dropped text as a date to jump to, and lets the user drag a row to a new place. Rows are placed
// by their frames at row extent times their index. Main thread.
class ZVClockCombinedContentView : public ZVClockCombinedCommonContentView {
    Q_OBJECT
public:
    static constexpr double animationDuration = 0.25;
    static constexpr double reorderDuration = 0.15;
    static constexpr double shadowFadeDuration = 0.05;

    explicit ZVClockCombinedContentView(QWidget* parent = nullptr);
    ~ZVClockCombinedContentView() override;

    void initCustomControl() override;
    void removeCustomControl() override;
    void addViewForBundleIdentifierIsAnimated(
        platform::View* view, const QString& identifier, bool animated) override;
    void removeViewForIdentifierIsAnimated(const QString& identifier, bool animated) override;
    void modifyViewsWithAddAndRemoveWithOrderIsAnimated(const QList<ViewIdentifierDico>& additions,
        const QStringList& removals, const QStringList& order, bool animated) override;
    void reorderUnitViewsWithExternalNewOrder(const QStringList& order) override;
    void setMaxVisibleViews(qint64 count) override;

    // Row extent along the stacking axis; the owner gives it for the kind of row it makes.
    double unitViewHeight() const { return m_unitViewsOrder.isEmpty() ? 0 : m_rowLength; }
    double rowLength() const { return m_rowLength; }
    void setRowLength(double length);
    // Where a row sits inside this view, by its index in the display order.
    QRectF slotRect(int index) const;

    void qxlayout() override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void scrollChanged(float increment);
    void scrollStart(float) { }
    void scrollEnd(float) { }

    // Drag to reorder.
    void mouseDragged(QMouseEvent* event) override;
    double dragOfForPoint(const QPointF& point) const override;
    void qxDragStart() override;
    void detachDraggingView();
    void qxDraggingWithDiff(float offset);
    float currentDraggedViewOrder() const;
    float distanceToTopInContainerForBundleIdentifier(const QString& identifier) const;
    void animateReArragementWithEnded(bool animated, bool ended);
    void qxDragEnd() override;
    void finalAnimAtDragEnd();
    void attachBackDraggingView();
    void addShadowToView(platform::View* view);
    void removeShadowToView(platform::View* view);
    void saveNewOrder();

    bool isDragging() const { return m_isDragging; }
    bool isDraggingPlusPlusOutOfAnim() const { return m_isDraggingPlusPlusOutOfAnim; }
    QString draggingIdentifier() const { return m_draggingIdentifier; }
    qint64 numberOfReorderAnimOnGoing() const { return m_numberOfReorderAnimOnGoing; }
    ZVClockReOrderShieldView* temporarydragandropshield() const { return m_shield; }
    float lastDragOf() const { return m_lastDragOf; }
    float draggingAnchor() const { return m_draggingAnchor; }
    // The scroll position along the stacking axis, from the start edge.
    double scrollOffset() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void placeRows(double duration);
    void adoptRowExtent(platform::View* view);
    void placeLiftedRow(double duration);
    void layOutContainer();
    void updateTotalExtent();
    void slideOut(const QString& identifier, double duration);
    void scrollViewDidScroll();
    // Runs the task after the duration, or at once when it is 0; dropped after teardown.
    void afterDuration(double duration, std::function<void()> task);

    double m_rowLength = 60;
    QSizeF m_placedForSize;
    QPointer<ZVClockReOrderShieldView> m_shield;
    float m_lastDragOf = 0;
    float m_draggingAnchor = 0;
    qint64 m_numberOfReorderAnimOnGoing = 0;
    bool m_isDraggingPlusPlusOutOfAnim = false;
    int m_generation = 0;
};
