/*
 * Keeps one row widget per world clock and places the rows, scroll bar and range knob in one
 * container. The rows' top-down order lives in m_rowIds and the widgets in m_rows, keyed by the
 * same identifiers; the stored clock order is the reverse of m_rowIds. Changes come in through
 * notices about the clock list and through the rows' signals, update that state, and end in
 * layoutRows, which turns it into positions, visibility and focus order. A reorder made here goes
 * the other way, through viewOrderDidUpdate to the model, the other listeners and the preferences.
 * initCustomControlInContainer must run before rows can be made, because they need the container
 * as parent.
 */
#include "app/planner/QXSliderRangesController.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXSliderRangeKnobGeometry.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderRangeUnitView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabOrder.h"

#include <QLocale>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// One opener serves all controllers. It is empty until setPopUpOpener is called, so it must be
// tested before a call.
QXSliderRangesController::PopUpOpener& popUpOpener()
{
    static QXSliderRangesController::PopUpOpener opener;
    return opener;
}
// One unit of the planner scale is 14.4 minutes (100 units a day).
constexpr double minutesPerUnit = 14.4;
} // namespace

QXSliderRangesController::QXSliderRangesController(QXTimer* timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
{
}

QXSliderRangesController::~QXSliderRangesController()
{
    // Can follow an explicit removeCustomControl: by then the rows are cleared and the pointers
    // null, so the second run finds nothing to delete.
    removeCustomControl();
}

QXTimer& QXSliderRangesController::timer() const
{
    // The pointer turns null if the given timer is destroyed, and the controller then falls back
    // to the shared one.
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderRangesController::setPopUpOpener(PopUpOpener opener)
{
    popUpOpener() = std::move(opener);
}

void QXSliderRangesController::initCustomControlInContainer(QWidget* container)
{
    m_container = container;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this, QString::fromLatin1(ZVNotices::worldClocksToBeReloaded), [this](const platform::Notification&) {
            // Queued, so the rows are rebuilt after the code that posted the notice has finished.
            // Qt drops the call if this controller is destroyed first.
            QMetaObject::invokeMethod(
                this, &QXSliderRangesController::worldClocksToBeReloaded, Qt::QueuedConnection);
        });
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
        [this](const platform::Notification& notice) {
            // Runs inside the notice, not queued like the other two; the identifier travels in
            // userInfo under "object".
            removeUnitViewWithBundleIdentifier(notice.userInfo.value(QStringLiteral("object")).toString());
        });
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [this](const platform::Notification& notice) {
            // viewOrderDidUpdate posts this notice with the controller as sender and reorders the
            // rows itself, so its own notice is skipped here.
            if (notice.object == this)
                return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The order is read when the queued call runs, not when the notice came, so
                    // after several quick notices the rows end up in the model's latest order.
                    reorderUnitViewsWithExternalNewOrder(
                        ZVWorldClocksModel::sharedInstance().worldClocksOrder());
                },
                Qt::QueuedConnection);
        });
    m_scrollBar = new QScrollBar(Qt::Vertical, container);
    m_scrollBar->setObjectName(QStringLiteral("meetingPlannerRowsScrollBar"));
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // The bar holds whole points while the offset can be fractional. With an offset of 10.4
        // the bar stands at 10, and a report of 10 must not pull the rows back by 0.4. Other
        // values are absolute, so the difference is what scrollBy gets.
        if (value != int(std::lround(m_scrollOffset)))
            scrollBy(value - m_scrollOffset);
    });
    // Made before the rows, so the layout that ends worldClocksToBeReloaded already has a knob to
    // place; its height can only be taken from a row afterwards.
    m_knob = new QXSliderRangeMeetingPlannerKnob(m_timer, nullptr);
    worldClocksToBeReloaded();
    if (!m_rows.isEmpty())
        m_knob->setRefCityHeight(m_rows.begin().value()->refCityHeight());
    m_knob->addKnobToContainer(container);
}

void QXSliderRangesController::removeCustomControl()
{
    // Observers go first, so no notice can reach the controller while its rows are being taken
    // down.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto& row : m_rows) {
        // The rows are children of the container, so they may already have been deleted with it;
        // the guarded pointer is then null.
        if (row) {
            row->removeCustomControl();
            row->deleteLater();
        }
    }
    m_rows.clear();
    m_rowIds.clear();
    if (m_knob) {
        m_knob->removeCustomControl();
        m_knob->deleteLater();
    }
    m_knob = nullptr;
    if (m_scrollBar)
        m_scrollBar->deleteLater();
    m_scrollBar = nullptr;
    m_draggingId.clear();
    m_scrollOffset = 0;
}

// Returns null without a container. Identifier and visibility are set before initCustomControl, so
// both are in place when it runs. The caller must enter the row in m_rows and m_rowIds, or
// layoutRows will not find it.
QXSliderRangeUnitView* QXSliderRangesController::makeRow(const QString& identifier)
{
    if (!m_container)
        return nullptr;
    auto* row = new QXSliderRangeUnitView(m_timer, m_container);
    row->setIsActiveVisible(m_isActiveVisible);
    row->setBundleIdentifier(identifier);
    row->initCustomControl();
    connect(row, &QXSliderRangeUnitView::clicked, this, &QXSliderRangesController::primarySelection);
    connect(
        row, &QXSliderRangeUnitView::doubleClicked, this, &QXSliderRangesController::doublePrimarySelection);
    connect(row, &QXSliderRangeUnitView::swiped, this, &QXSliderRangesController::swipeByPoints);
    connect(row, &QXSliderRangeUnitView::reorderDragStarted, this, &QXSliderRangesController::beginRowDrag);
    connect(row, &QXSliderRangeUnitView::reorderDragMoved, this, &QXSliderRangesController::moveRowDrag);
    connect(row, &QXSliderRangeUnitView::reorderDragEnded, this, &QXSliderRangesController::endRowDrag);
    connect(
        row, &QXSliderRangeUnitView::reorderStepRequested, this, &QXSliderRangesController::moveRowByStep);
    row->show();
    return row;
}

QXSliderRangeUnitView* QXSliderRangesController::rowFor(const QString& identifier) const
{
    return m_rows.value(identifier);
}

// Brings the rows in line with the model: clocks without a row get one, rows without a clock go,
// and the rest keep their widgets. New identifiers are simply appended here; the reorder that
// follows puts them in their places.
void QXSliderRangesController::worldClocksToBeReloaded()
{
    const QStringList order = ZVWorldClocksModel::sharedInstance().worldClocksOrder();
    // Made from the top down, so the focus chain starts as the rows stand.
    for (const QString& id : reversed(order)) {
        if (m_rows.contains(id))
            continue;
        if (QXSliderRangeUnitView* row = makeRow(id)) {
            m_rows.insert(id, row);
            m_rowIds.append(id);
        }
    }
    // Loops over a copy, because removeUnitViewWithBundleIdentifier takes entries out of m_rowIds.
    for (const QString& id : QStringList(m_rowIds)) {
        if (!order.contains(id))
            removeUnitViewWithBundleIdentifier(id);
    }
    reorderUnitViewsWithExternalNewOrder(order);
    // New rows show the current planned time at once.
    timer().forceUpdateTimers();
}

void QXSliderRangesController::removeUnitViewWithBundleIdentifier(const QString& identifier)
{
    // Taken out of both collections first, so the layoutRows call below closes the gap. An unknown
    // identifier gives a null row and only causes a new layout.
    QPointer<QXSliderRangeUnitView> row = m_rows.take(identifier);
    m_rowIds.removeAll(identifier);
    if (identifier == m_draggingId) {
        // A row deleted while carried leaves the order to the deletion.
        m_draggingId.clear();
        // With m_draggingId empty, endRowDrag will return at once, so the end of the drag has to
        // be announced here or the knob would never hear of it.
        if (m_knob)
            m_knob->viewDragDidEnd();
    }
    if (row) {
        row->removeCustomControl();
        // deleteLater acts only when control is back in the event loop; hiding takes the row off
        // the screen now.
        row->hide();
        row->deleteLater();
    }
    layoutRows();
}

// Converts either way between stored order and top-down order, since reversing twice gives the
// list back: stored A, B, C shows as C, B, A.
QStringList QXSliderRangesController::reversed(const QStringList& order)
{
    return QStringList(order.crbegin(), order.crend());
}

void QXSliderRangesController::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    // The row in the user's hand keeps its place until it is put down.
    if (!m_draggingId.isEmpty())
        return;
    // Rows stand as in the world-clock list: the last stored clock, the newest, on top.
    QStringList ordered;
    // Clocks without a row are skipped here, and rows the order does not name follow at the end in
    // their present sequence. Rows A, X, C with the stored order A, B, C become C, A, X.
    for (const QString& id : reversed(order))
        if (m_rowIds.contains(id))
            ordered.append(id);
    for (const QString& id : m_rowIds)
        if (!ordered.contains(id))
            ordered.append(id);
    m_rowIds = ordered;
    layoutRows();
}

void QXSliderRangesController::viewOrderDidUpdate(const QStringList& order)
{
    // The model's order is read on the main thread all the time, so the hand-over stays there;
    // it only waits for the gesture that caused it to finish.
    QMetaObject::invokeMethod(
        this,
        [this, order] {
            // The model changes before the notice goes out, so a listener that reads the order
            // from it gets the new one.
            ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(order);
            platform::NotificationCenter::defaultCenter().post(
                QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice), this);
            ZVUCPreferences::saveClocksUnitOrder(QVariantList(order.cbegin(), order.cend()));
            // Needed because the observer ignores notices this controller sends.
            reorderUnitViewsWithExternalNewOrder(order);
        },
        Qt::QueuedConnection);
}

// Toggles the clock's selection in the model. A doubleTimeValue of 0 stands for live time.
void QXSliderRangesController::primarySelection(const QString& identifier)
{
    // At live time a click selects nothing; with a planned time it picks the clocks to copy.
    if (timer().doubleTimeValue() == 0)
        return;
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    if (model.isWorldClockForBundleIdentifierSelected(identifier))
        model.unSelectWorldClockForBundleIdentifier(identifier);
    else
        model.selectWorldClockForBundleIdentifier(identifier);
}

void QXSliderRangesController::doublePrimarySelection(const QString& identifier)
{
    // With a planned time set, a double click only returns to live time; the pop-up needs another
    // one at live time.
    if (timer().doubleTimeValue() != 0) {
        timer().resetDoubleTimeValue();
        return;
    }
    if (popUpOpener())
        popUpOpener()(identifier, rowFor(identifier));
}

// The increment is in planner units, 100 to a day. In a right-to-left interface time runs the
// other way across the strip, so the sign flips.
void QXSliderRangesController::viewSwipeWithIncrementOf(double increment)
{
    if (QXViewLight::isInterfaceRightToLeft())
        increment = -increment;
    timer().setDoubleTimeValue(timer().doubleTimeValue() + increment);
}

void QXSliderRangesController::swipeByPoints(double points)
{
    // The strips follow the pointer: a drag to the left brings later hours under the centre.
    const double refCityHeight = m_rows.isEmpty() ? QXSliderRangeKnobGeometry::touchBarRefCityHeight
                                                  : m_rows.begin().value()->refCityHeight();
    // A stretch as wide as refCityHeight counts as 15 minutes. At a height of 20, dragging 96
    // points to the left gives 96 / (20 / 15) = 72 minutes, which is 72 / 14.4 = 5 units forward.
    const double minutes = -points / (refCityHeight / 15);
    viewSwipeWithIncrementOf(minutes / minutesPerUnit);
}

void QXSliderRangesController::setIsActiveVisible(bool visible)
{
    // Kept as well as passed on, because makeRow gives it to rows made later.
    m_isActiveVisible = visible;
    for (auto& row : m_rows)
        if (row)
            row->setIsActiveVisible(visible);
}

void QXSliderRangesController::setMaxVisibleViews(int count)
{
    // At least one row always counts towards the height asked for. The layout then emits
    // rowsDidChange if that height is different.
    m_maxVisibleViews = std::max(1, count);
    layoutRows();
}

// The limit affects only the height asked for; layoutRows still places all rows and the rest
// scroll. Each row's height is cut to whole points before adding, so three rows of 27.6 with a
// limit of 2 ask for 54.
int QXSliderRangesController::dynamicHeight() const
{
    int height = 0;
    int shown = 0;
    for (const QString& id : m_rowIds) {
        if (shown++ >= m_maxVisibleViews)
            break;
        if (QXSliderRangeUnitView* row = m_rows.value(id))
            height += int(row->rowHeight());
    }
    return height;
}

double QXSliderRangesController::rowHeight() const
{
    // Any row will do, as the code takes them to be equally tall. Without rows the result is 0,
    // which callers must not divide by.
    return m_rows.isEmpty() ? 0 : m_rows.begin().value()->rowHeight();
}

double QXSliderRangesController::rowsExtent() const
{
    double extent = 0;
    for (const QString& id : m_rowIds)
        if (QXSliderRangeUnitView* row = m_rows.value(id))
            extent += row->rowHeight();
    return extent;
}

double QXSliderRangesController::maxScrollOffset() const
{
    // Rows of 270 points in a container 108 high can scroll by 162; when they all fit, the result
    // is 0.
    return m_container ? std::max(0.0, rowsExtent() - m_container->height()) : 0.0;
}

bool QXSliderRangesController::scrollBy(double points)
{
    // At either end the clamp returns the offset already held, so the exact comparison below is
    // enough to tell that nothing moved.
    const double offset = std::clamp(m_scrollOffset + points, 0.0, maxScrollOffset());
    if (offset == m_scrollOffset)
        return false;
    m_scrollOffset = offset;
    layoutRows();
    return true;
}

// Uses m_container unchecked, so it may only be called once the container is known to exist, as
// layoutRows does.
void QXSliderRangesController::placeScrollBar(double viewHeight, double maxOffset)
{
    if (!m_scrollBar)
        return;
    m_scrollBar->setVisible(maxOffset > 0);
    if (maxOffset <= 0)
        return;
    // Thin, in the row's trailing margin, so it covers no light.
    constexpr int barWidth = 8;
    const int x = QXViewLight::isInterfaceRightToLeft() ? 0 : m_container->width() - barWidth;
    m_scrollBar->setGeometry(x, 0, barWidth, int(viewHeight));
    // An overlay scroller in the window's colours, as every scroll view of the program has.
    platform::ScrollView::styleAsOverlayScroller(m_scrollBar,
        QXColor::isBackgroundDark() ? platform::ScrollView::KnobStyle::Light
                                    : platform::ScrollView::KnobStyle::Dark);
    // Setting the range or value would emit valueChanged, which leads through scrollBy back into
    // layoutRows.
    const QSignalBlocker quiet(m_scrollBar);
    // Rounded up so the last fraction of a point can be reached; scrollBy clamps whatever goes
    // beyond the real maximum.
    m_scrollBar->setRange(0, int(std::ceil(maxOffset)));
    m_scrollBar->setPageStep(int(viewHeight));
    m_scrollBar->setSingleStep(std::max(1, int(rowHeight())));
    m_scrollBar->setValue(int(std::lround(m_scrollOffset)));
    m_scrollBar->raise();
}

void QXSliderRangesController::beginRowDrag(const QString& identifier)
{
    // One drag at a time: a second start is ignored until the first row is put down.
    if (!m_draggingId.isEmpty() || !m_rows.contains(identifier))
        return;
    m_draggingId = identifier;
    m_orderAtDragStart = m_rowIds;
    // Both are measured from the first row, not from the container's edge, so they stay valid
    // while the rows scroll.
    m_dragOriginY = m_dragY = rowTop(identifier);
    if (m_knob)
        m_knob->viewDragDidStart();
    layoutRows();
}

// pointsDown is the whole distance since the drag began, not the step since the last call, because
// it is added to the unchanged origin each time.
void QXSliderRangesController::moveRowDrag(double pointsDown)
{
    if (m_draggingId.isEmpty() || !m_container)
        return;
    const double height = rowHeight();
    const double extent = rowsExtent();
    m_dragY = std::clamp(m_dragOriginY + pointsDown, 0.0, std::max(0.0, extent - height));
    // The row takes the slot its middle is over; the others close up around it.
    const int slot
        = height > 0 ? std::clamp(int(std::lround(m_dragY / height)), 0, int(m_rowIds.size()) - 1) : 0;
    // The slot is the row's top divided by the row height, rounded: at 27 points a row, a top of
    // 40 gives slot 1 and 41 gives slot 2. Once the identifier is out, the highest slot equals the
    // list's length, so the insert there appends.
    m_rowIds.removeAll(m_draggingId);
    m_rowIds.insert(slot, m_draggingId);
    // Carried past either end of what shows, the rows scroll along.
    scrollIntoView(m_dragY, height);
    layoutRows();
}

void QXSliderRangesController::endRowDrag()
{
    if (m_draggingId.isEmpty())
        return;
    // Cleared before the layout, so the row settles into its slot instead of staying at m_dragY.
    m_draggingId.clear();
    layoutRows();
    if (m_knob)
        m_knob->viewDragDidEnd();
    // A row put back where it was hands over nothing: no notice and no save.
    if (m_rowIds != m_orderAtDragStart)
        viewOrderDidUpdate(reversed(m_rowIds));
}

bool QXSliderRangesController::moveRowByStep(const QString& identifier, int step)
{
    const int from = int(m_rowIds.indexOf(identifier));
    const int to = from + step;
    // Refused during a drag, for an unknown identifier (indexOf gives -1) and for a step past
    // either end.
    if (!m_draggingId.isEmpty() || from < 0 || to < 0 || to >= m_rowIds.size())
        return false;
    m_rowIds.move(from, to);
    // The row keeps the focus, so it must stay in sight.
    scrollIntoView(rowTop(identifier), rowFor(identifier) ? rowFor(identifier)->rowHeight() : 0);
    layoutRows();
    viewOrderDidUpdate(reversed(m_rowIds));
    const QLocale locale;
    QXSliderRangeUnitView* row = rowFor(identifier);
    // Positions are spoken counting from 1: a row at index 2 moved with step -1 lands at index 1
    // and is announced as position 2.
    QXMessagesObject::qxAccessibilityMessage(QXMessagesObject::fillPlaceholders(
        QXMessagesObject::QXLocalizeString(QStringLiteral("%@ moved to position %@ of %@")),
        { row ? row->cityName() : identifier, locale.toString(to + 1), locale.toString(m_rowIds.size()) }));
    return true;
}

// Sums the heights of the rows above. An identifier that is not in the list gives the full extent.
double QXSliderRangesController::rowTop(const QString& identifier) const
{
    double top = 0;
    for (const QString& id : m_rowIds) {
        if (id == identifier)
            break;
        top += m_rows.value(id) ? m_rows.value(id)->rowHeight() : 0;
    }
    return top;
}

// Changes only the offset, so the caller must run layoutRows afterwards. In a view 108 high at
// offset 0, a row from 108 to 135 sets the offset to 135 - 108 = 27.
void QXSliderRangesController::scrollIntoView(double top, double height)
{
    if (!m_container)
        return;
    const double view = m_container->height();
    if (top < m_scrollOffset)
        m_scrollOffset = top;
    else if (top + height > m_scrollOffset + view)
        m_scrollOffset = std::min(maxScrollOffset(), top + height - view);
}

void QXSliderRangesController::updateTabOrder()
{
    // Tab goes through the rows as they stand, not as they were made.
    if (m_tabOrder == m_rowIds)
        return;
    // Remembered so that the chain is rebuilt only when the order changes, as layoutRows also runs
    // for each scroll step.
    m_tabOrder = m_rowIds;
    platform::chainTabOrder(m_rowIds, m_rows);
}

void QXSliderRangesController::layoutRows()
{
    if (!m_container)
        return;
    const double view = m_container->height();
    const double maxOffset = maxScrollOffset();
    // Clamped again because rows may have gone or the container may have grown since the offset
    // was set.
    m_scrollOffset = std::clamp(m_scrollOffset, 0.0, maxOffset);
    double y = -m_scrollOffset;
    QXSliderRangeUnitView* carried = nullptr;
    for (const QString& id : m_rowIds) {
        QXSliderRangeUnitView* row = m_rows.value(id);
        if (!row)
            continue;
        const double height = row->rowHeight();
        const double top = id == m_draggingId ? m_dragY - m_scrollOffset : y;
        // Advances for the carried row too, which leaves its slot open while the row itself
        // follows the pointer.
        y += height;
        if (id == m_draggingId)
            carried = row;
        // Rows out of sight are hidden, so they paint nothing.
        const bool visible = top + height > 0 && top < view;
        row->setVisible(visible);
        if (visible)
            row->setLayoutGeometry(QRectF(0, top, m_container->width(), height));
    }
    if (carried)
        carried->raise();
    updateTabOrder();
    placeScrollBar(view, maxOffset);
    if (m_knob) {
        m_knob->placeInContainer();
        // Raised last, so the knob lies above the rows, the carried row and the scroll bar.
        m_knob->raise();
    }
    // Scrolling and carrying rows change nothing the window lays out.
    const int wanted = dynamicHeight();
    if (wanted != m_lastDynamicHeight) {
        // Stored before the signal, so a receiver that calls layoutRows again does not set off a
        // second one. The initial -1 makes the first layout emit.
        m_lastDynamicHeight = wanted;
        emit rowsDidChange();
    }
}
