#pragma once

#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderRangeUnitView.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <functional>

class QWidget;
class QXTimer;

// The rows of the extended planner, one per world clock in the order of the list: it adds and
// removes rows as clocks come and go, keeps their order, places them in its container with the
// range knob over them, and turns the gestures on the rows into planned-time and selection
// changes.
class QXSliderRangesController : public QObject {
    Q_OBJECT
public:
    explicit QXSliderRangesController(QXTimer* timer = nullptr, QObject* parent = nullptr);
    ~QXSliderRangesController() override;

    // Builds the rows of the current clocks in the container and follows the clock list.
    void initCustomControlInContainer(QWidget* container);
    void removeCustomControl();

    void worldClocksToBeReloaded();
    void removeUnitViewWithBundleIdentifier(const QString& identifier);
    // Orders in and out are the stored order of the clocks; the rows show it as the world-clock
    // list does, reversed (the last stored clock on top).
    void reorderUnitViewsWithExternalNewOrder(const QStringList& order);
    // A reorder made in the planner: the model takes the order, the other lists are told (with
    // this controller as sender, so it does not reorder itself again) and the order is stored,
    // in that order, on a later turn of the main thread.
    void viewOrderDidUpdate(const QStringList& order);

    // Gestures of the rows.
    void primarySelection(const QString& identifier);
    void doublePrimarySelection(const QString& identifier);
    void viewSwipeWithIncrementOf(double increment);
    void swipeByPoints(double points);

    void setIsActiveVisible(bool visible);
    void setMaxVisibleViews(int count);
    int maxVisibleViews() const { return m_maxVisibleViews; }

    // The rows from the top down.
    QStringList rowIds() const { return m_rowIds; }
    QXSliderRangeUnitView* rowFor(const QString& identifier) const;
    QXSliderRangeMeetingPlannerKnob* knob() const { return m_knob; }
    // Height the rows ask for (the visible ones).
    int dynamicHeight() const;
    void layoutRows();

    // Rows beyond what the container shows scroll; the offset is in points from the first row.
    double scrollOffset() const { return m_scrollOffset; }
    double maxScrollOffset() const;
    // Scrolls by this many points; false when the rows could not move that way.
    bool scrollBy(double points);
    QScrollBar* scrollBar() const { return m_scrollBar; }

    // Carrying a row to a new place: the row follows the pointer, the others make room, and the
    // knob and the row overlays step aside until the row is put down.
    void beginRowDrag(const QString& identifier);
    void moveRowDrag(double pointsDown);
    void endRowDrag();
    QString draggingIdentifier() const { return m_draggingId; }
    // The keyboard's way to carry a row: one place up (step -1) or down (1), handed over as a
    // drag is, and told to assistive technologies. False when the row cannot move that way.
    bool moveRowByStep(const QString& identifier, int step);

    // What opens a clock's settings next to its row at live time (the shell's pop-up panel).
    using PopUpOpener = std::function<void(const QString& identifier, QWidget* row)>;
    static void setPopUpOpener(PopUpOpener opener);

signals:
    void rowsDidChange();

private:
    QXTimer& timer() const;
    static QStringList reversed(const QStringList& order);
    QXSliderRangeUnitView* makeRow(const QString& identifier);
    double rowsExtent() const;
    double rowHeight() const;
    void placeScrollBar(double viewHeight, double maxOffset);
    // Where a row starts below the first one, in points.
    double rowTop(const QString& identifier) const;
    // Scrolls just enough for the span (points from the first row) to show.
    void scrollIntoView(double top, double height);
    void updateTabOrder();

    QPointer<QXTimer> m_timer;
    QPointer<QWidget> m_container;
    QStringList m_rowIds;
    QHash<QString, QPointer<QXSliderRangeUnitView>> m_rows;
    QPointer<QXSliderRangeMeetingPlannerKnob> m_knob;
    QPointer<QScrollBar> m_scrollBar;
    double m_scrollOffset = 0;
    QString m_draggingId;
    QStringList m_orderAtDragStart;
    double m_dragOriginY = 0;
    double m_dragY = 0;
    int m_lastDynamicHeight = -1;
    QStringList m_tabOrder;
    bool m_isActiveVisible = true;
    int m_maxVisibleViews = 1000;
};
