#pragma once

#include "app/worldclocks/worldClockViewsProtocol.h"
#include "platform/ui/View.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// The scrolling stack of world-clock rows keyed by clock id, one above the other or side by side.
// It places the rows in display order (the reverse of the stored order it is given), scrolls them
// with the wheel, tells each row whether it is on screen, reports clicks, swipes and removals to
// its delegate, and lets the user drag a row to a new place. Main thread.
class ZVClockCombinedContentView : public platform::View {
    Q_OBJECT
public:
    static constexpr double animationDuration = 0.25;
    static constexpr double settleDuration = 0.15;
    static constexpr int doubleClickInterval = 200; // ms
    static constexpr int swipeQuietInterval = 150; // ms without wheel events ends a gesture

    explicit ZVClockCombinedContentView(QWidget* parent = nullptr);
    ~ZVClockCombinedContentView() override;

    bool isFlipped() const override { return true; }

    void setDelegate(worldClockViewsProtocol* delegate) { m_delegate = delegate; }
    worldClockViewsProtocol* delegate() const { return m_delegate; }
    bool isStackingHorizontal() const { return m_isStackingHorizontal; }
    void setIsStackingHorizontal(bool horizontal) { m_isStackingHorizontal = horizontal; }
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    bool isViewSelectable() const { return m_isViewSelectable; }
    void setIsViewSelectable(bool selectable) { m_isViewSelectable = selectable; }

    void initCustomControl() { }
    void removeCustomControl();

    void addViewForBundleIdentifierIsAnimated(platform::View* view, const QString& identifier, bool animated);
    void removeViewForIdentifierIsAnimated(const QString& identifier, bool animated);
    void modifyViewsWithAddAndRemoveWithOrderIsAnimated(const QList<ViewIdentifierDico>& additions,
        const QStringList& removals, const QStringList& order, bool animated);
    void reorderUnitViewsWithExternalNewOrder(const QStringList& order);

    // Rows the list sizes itself for; the wanted length follows from it (vertical stacking only).
    qint64 maxVisibleViews() const { return m_maxVisibleViews; }
    void setMaxVisibleViews(qint64 count);
    double wantedHeight() const { return m_wantedHeight; }
    std::function<void(double)> wantedHeightChanged;

    // Row extent along the stacking axis (height when vertical, width when horizontal).
    double rowLength() const { return m_rowLength; }
    void setRowLength(double length);

    const QStringList& unitViewsOrder() const { return m_unitViewsOrder; }
    QStringList storedOrder() const;
    platform::View* viewForIdentifier(const QString& identifier) const
    {
        return m_unitViews.value(identifier);
    }
    const QMap<QString, QPointer<platform::View>>& unitViews() const { return m_unitViews; }

    // Scrolling along the stacking axis.
    double scrollOffset() const { return m_offset; }
    void setScrollOffset(double offset);
    double maxScrollOffset() const;
    void updateVisibleNonVisibleViews();
    // A sideways wheel step: the planned-time increment it gives (Part of the swipe rule).
    static float swipeIncrementForDelta(double horizontalDelta);

    // Drag to reorder (also reachable without a pointer, for tests and keyboard-free use).
    void beginDragAt(const QPointF& point);
    void dragTo(const QPointF& point);
    void endDrag();
    bool isDragging() const { return !m_draggedId.isEmpty(); }
    platform::View* dragShield() const { return m_shield; }
    QString draggedIdentifier() const { return m_draggedId; }

    // Tests replace the double-click timer's clock.
    QTimer& clickTimer() { return m_clickTimer; }
    virtual QRectF slotRect(int index) const;
    QString identifierAt(const QPointF& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    virtual void placeRows(double duration);
    virtual void applyMaxVisibleViews();
    void setWantedHeight(double height);
    // Whether a drag may lift a row (the grid has no drag-to-reorder).
    virtual bool canReorder() const { return true; }

private:
    void finishRow(const QString& identifier);
    void settleDrag();

    worldClockViewsProtocol* m_delegate = nullptr;
    bool m_isStackingHorizontal = false;
    bool m_isActiveVisible = false;
    bool m_isViewSelectable = true;
    qint64 m_maxVisibleViews = 0;
    double m_wantedHeight = 0;
    double m_rowLength = 60;
    double m_offset = 0;
    QStringList m_unitViewsOrder; // display order, first row first
    QMap<QString, QPointer<platform::View>> m_unitViews;
    QStringList m_removing;

    // Clicks.
    QTimer m_clickTimer;
    QString m_pendingId;
    bool m_pressed = false;
    QPointF m_pressPoint;

    // Drag.
    QString m_draggedId;
    QPointF m_dragOrigin;
    double m_dragGrab = 0;
    QPointer<platform::View> m_shield;
    int m_settleGeneration = 0;

    // Touchpads without scroll phases: a quiet period ends the gesture.
    QTimer m_swipeQuietTimer;
    bool m_isSwiping = false;
};
