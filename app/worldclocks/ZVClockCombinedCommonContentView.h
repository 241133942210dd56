#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/worldClockViewsProtocol.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QMouseEvent;
class QXScrollView;

// Base of the scrolling lists of equal rows keyed by identifier (clock ids): the document view of
// a list scroll view inside an owner's container. It keeps the tables its subclasses lay out,
// turns presses into selection, double-tap and drag requests, tells every row whether it is on
// screen, and reports to its delegate. Points it handles are in the enclosing scroll view's
// coordinates (y downwards). Main thread.
class ZVClockCombinedCommonContentView : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double doubleClickInterval = 0.2; // seconds before a press is a single click

    explicit ZVClockCombinedCommonContentView(QWidget* parent = nullptr);
    ~ZVClockCombinedCommonContentView() override;

    bool isFlipped() const override { return true; }

    // Declared here, given meaning by the subclasses.
    virtual void initCustomControl() { }
    virtual void removeCustomControl() { }
    virtual void addViewForBundleIdentifierIsAnimated(platform::View*, const QString&, bool) { }
    virtual void removeViewForIdentifierIsAnimated(const QString&, bool) { }
    virtual void modifyViewsWithAddAndRemoveWithOrderIsAnimated(
        const QList<ViewIdentifierDico>&, const QStringList&, const QStringList&, bool)
    {
    }
    virtual void selectAllViews() { }
    virtual void reorderUnitViewsWithExternalNewOrder(const QStringList&) { }
    virtual void setMaxVisibleViews(qint64 count) { m_maxVisibleViews = count; }
    virtual void setIsOnlyFirstRowVisible(bool only) { m_isOnlyFirstRowVisible = only; }
    virtual void qxDragStart() { }
    virtual void qxDragEnd() { }

    // The owner's tree: container > scroll view > clip view > this view > rows. Looked up each time.
    QXScrollView* enClosingScrollView() const;
    platform::View* containerView() const;
    void addBelowViewToCaptureTouch();

    // Hit test of the rows at a point of the scroll view; also remembers the hit identifier.
    QString bundleIdentifierAtPoint(const QPointF& point);
    // The pointer's last known location, in the scroll view's coordinates.
    QPointF mouseLocationInContainer() const { return m_mouseLocation; }

    // Click state machine. Other views (the scroll view's empty space, the drag shield) pass their
    // presses here through forwardMouseEvent, which notes where the pointer is first.
    void forwardMouseEvent(QWidget* source, QMouseEvent* event);
    virtual void mouseDown(QMouseEvent* event);
    virtual void mouseUp(QMouseEvent* event);
    virtual void mouseDragged(QMouseEvent* event);
    virtual void rightMouseDown(QMouseEvent* event);
    void smartMagnifyWithEvent();
    void timerOut();
    void clearTimer();
    void mouseClick();
    void mouseDoubleClick(bool fromDoubleClick);
    bool isClickPending() const { return m_doubleClickTimer.isActive(); }
    QTimer& doubleClickTimer() { return m_doubleClickTimer; }

    void primarySelectionAtPoint(const QPointF& point);
    void secondarySelectionAtPoint(const QPointF& point);
    void doublePrimarySelectionAtPoint(const QPointF& point);
    void doubleTapAtPoint(const QPointF& point);

    // Row visibility: queued, so it runs after the layout pass or scroll step that asked for it.
    void updateVisibleNonVisibleViews();
    // Whether the row lies in the visible part of the list now, active or not.
    bool isRowInView(const platform::View* row) const;
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    void qxlayout() override;

    platform::LayoutConstraint* constraintHeightForView(float constant, platform::View* view) const;
    double unitViewWidth() const;
    virtual double numberOfViewsPerRow() const;
    void autoScrollTo(const QPointF& point);
    virtual double dragOfForPoint(const QPointF& point) const;

    // Accessibility: the list is one group, hidden while the add-city panel covers it.
    QString qxDescription() const override;
    bool isAccessibilityElement() const;
    QString accessibilityRole() const;

    // Properties.
    worldClockViewsProtocol* delegate() const { return m_delegate; }
    void setDelegate(worldClockViewsProtocol* delegate) { m_delegate = delegate; }
    bool isStackingHorizontal() const { return m_isStackingHorizontal; }
    void setIsStackingHorizontal(bool horizontal) { m_isStackingHorizontal = horizontal; }
    bool isViewSelectable() const { return m_isViewSelectable; }
    void setIsViewSelectable(bool selectable) { m_isViewSelectable = selectable; }
    bool isSwipeActive() const { return m_isSwipeActive; }
    void setIsSwipeActive(bool active) { m_isSwipeActive = active; }
    bool isSwipeInverted() const { return m_isSwipeInverted; }
    void setIsSwipeInverted(bool inverted) { m_isSwipeInverted = inverted; }
    bool isOnlyFirstRowVisible() const { return m_isOnlyFirstRowVisible; }
    qint64 maxVisibleViews() const { return m_maxVisibleViews; }
    // The list's wanted height: the constant of maxScrollViewHeightConstraint.
    double wantedHeight() const { return m_wantedHeight; }
    platform::View* dynamicHeightViewReference() const { return m_dynamicHeightViewReference; }
    platform::LayoutConstraint* maxScrollViewHeightConstraint() const
    {
        return m_maxScrollViewHeightConstraint;
    }
    platform::View* viewBelowScrollViewToCaptureTouchCoordinates() const { return m_captureView; }
    QString lastHitBundleIdentifierView() const { return m_lastHitBundleIdentifierView; }

    // Tables.
    const QStringList& unitViewsOrder() const { return m_unitViewsOrder; }
    // The order as owners store it: last row first.
    QStringList storedOrder() const;
    const QMap<QString, QPointer<platform::View>>& unitViews() const { return m_unitViews; }
    platform::View* viewForIdentifier(const QString& identifier) const
    {
        return m_unitViews.value(identifier);
    }

signals:
    void wantedHeightChanged(double height);

protected:
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Takes a row out for good: its teardown, out of the tree and the tables, then the report.
    void removeAllObjectedForBundleIdentifier(const QString& identifier);
    // Where the rows are visible, in this view's coordinates.
    QRectF visibleRectInContent() const;
    // Whether the row lies in the given part of the list (in the list's coordinates).
    bool isRowIn(const platform::View* row, const QRectF& visible) const;
    // Tells a row whether it follows the time: while the list is active and the row in view.
    void tellRowInView(platform::View* row, bool inView);
    void dropTouchCaptureAndHeightReference();
    // Set-up shared by the lists: empty tables, the total-extent constraint (off until a row
    // comes) and the soft zero height that holds an empty list.
    void startEmptyWithHeightConstraints();
    // Gives the scroll view's height constraint the wanted height and reports a change of it.
    void setWantedHeight(double height);
    // Teardown, first part: the total extent, the touch capture and every row go.
    void removeRowsAndTotalExtent();
    // Teardown, last part: this view's constraints and the tables go.
    void releaseConstraintsAndTables();

    QString m_lastHitBundleIdentifierView;
    QString m_draggingIdentifier;
    QPointF m_swipePointOrigin;
    QPointF m_dragPointOrigin;
    qint64 m_dragOrderOrigin = 0;
    float m_dragAnchorAtStart = 0;
    bool m_isDragging = false;
    QPointer<platform::View> m_captureView;
    QPointer<platform::LayoutConstraint> m_contentHeightSoftConstraintIfEmpty;
    QPointer<platform::LayoutConstraint> m_totalViewHeightConstraint;
    float m_lastContentHeight = -1;
    bool m_isStackingHorizontal = false;
    bool m_isViewSelectable = true;
    bool m_isSwipeActive = true;
    bool m_isSwipeInverted = false;
    bool m_isActiveVisible = false;
    bool m_isOnlyFirstRowVisible = false;
    QTimer m_doubleClickTimer;
    worldClockViewsProtocol* m_delegate = nullptr;
    QMap<QString, QPointer<platform::View>> m_unitViews;
    QStringList m_unitViewsOrder; // display order: first row first
    qint64 m_maxVisibleViews = 0;
    double m_wantedHeight = 0;
    QPointer<platform::View> m_dynamicHeightViewReference;
    QPointer<platform::LayoutConstraint> m_maxScrollViewHeightConstraint;

private:
    QPointF m_mouseLocation;
    bool m_isVisibilityUpdateQueued = false;
    Qt::MouseButtons m_buttonsHeld;
    QPointF m_pendingPressLocation;
};
