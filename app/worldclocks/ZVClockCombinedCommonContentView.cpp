/*
 * Keeps a scrolling list's rows by identifier and handles what its subclasses share: pointer
 * input, row visibility, height constraints and teardown. Presses arrive through
 * forwardMouseEvent, which records the pointer location before the click timer sorts them into
 * selections, double clicks and drags for the delegate or the subclass hooks. Scrolling, layout
 * and activity changes meet in one queued update that builds rows in view, releases distant ones
 * and tells each whether it is active. The view must sit in its scroll view, and that in a
 * container, before addBelowViewToCaptureTouch can do its work.
 */
#include "app/worldclocks/ZVClockCombinedCommonContentView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/scroll/QXScrollView.h"
#include "app/worldclocks/ZVClockCombinedScrollView.h"
#include "app/worldclocks/ZVClockUnitViewBase.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/ClipView.h"

#include <QMouseEvent>
#include <cmath>
#include <malloc.h>

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

namespace {

// Counts as hidden when there is no menus model.
bool isAddCityPanelShown()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    return menus && menus->isAddCityPanelVisible();
}

} // namespace

ZVClockCombinedCommonContentView::ZVClockCombinedCommonContentView(QWidget* parent)
    : QXViewLight(parent)
{
    m_doubleClickTimer.setSingleShot(true);
    // QTimer takes milliseconds: 0.2 s becomes 200.
    m_doubleClickTimer.setInterval(static_cast<int>(doubleClickInterval * 1000));
    connect(&m_doubleClickTimer, &QTimer::timeout, this, &ZVClockCombinedCommonContentView::timerOut);
}

ZVClockCombinedCommonContentView::~ZVClockCombinedCommonContentView()
{
    dropTouchCaptureAndHeightReference();
}

QXScrollView* ZVClockCombinedCommonContentView::enClosingScrollView() const
{
    platform::View* clip = superview();
    // The cast yields null when the view two levels up is not a QXScrollView, and callers treat
    // that as having no scroll view.
    return clip ? qobject_cast<QXScrollView*>(clip->superview()) : nullptr;
}

platform::View* ZVClockCombinedCommonContentView::containerView() const
{
    QXScrollView* scroll = enClosingScrollView();
    return scroll ? scroll->superview() : nullptr;
}

void ZVClockCombinedCommonContentView::addBelowViewToCaptureTouch()
{
    QXScrollView* scroll = enClosingScrollView();
    platform::View* container = containerView();
    // The capture view doubles as the mark that set-up is done, so a second call adds nothing
    // until dropTouchCaptureAndHeightReference has run.
    if (!scroll || !container || m_captureView)
        return;
    auto* capture = new platform::View;
    capture->setObjectName(QStringLiteral("touchCapture"));
    auto* reference = new platform::View;
    reference->setObjectName(QStringLiteral("dynamicHeightReference"));
    m_captureView = capture;
    m_dynamicHeightViewReference = reference;
    container->addSubview(capture);
    capture->stackUnder(scroll);
    if (!m_isStackingHorizontal) {
        container->addSubview(reference);
        reference->stackUnder(capture);
        // The reference is pinned to the container's top leading corner with no width, so its
        // height constraint alone carries the list's wanted height and nothing shows.
        addEdgeConstraintSuperviewSubview(LayoutAttribute::Top, container, reference);
        addEdgeConstraintSuperviewSubview(LayoutAttribute::Leading, container, reference);
        LayoutConstraint* width
            = LayoutConstraint::create(reference, LayoutAttribute::Width, LayoutRelation::Equal);
        width->setActive(true);
        m_maxScrollViewHeightConstraint
            = LayoutConstraint::create(reference, LayoutAttribute::Height, LayoutRelation::Equal);
        m_maxScrollViewHeightConstraint->setActive(true);
    } else {
        // Side-by-side lists have no wanted height; the reference exists but is not placed.
        reference->setParent(this);
        reference->hide();
    }
    addEdgeToEdgeConstraintsForSuperviewFromViewAToViewB(container, capture, scroll);
    // The value is unchanged, but the call is virtual: a subclass can work out its height again
    // now that the constraint exists.
    setMaxVisibleViews(m_maxVisibleViews);
}

// Runs from the teardown and again from the destructor. The guarded pointers turn null when their
// views are deleted, so the second run finds nothing left to do.
void ZVClockCombinedCommonContentView::dropTouchCaptureAndHeightReference()
{
    if (m_captureView) {
        removeView(m_captureView);
        delete m_captureView.data();
    }
    if (m_maxScrollViewHeightConstraint)
        m_maxScrollViewHeightConstraint->setActive(false);
    m_maxScrollViewHeightConstraint = nullptr;
    if (m_dynamicHeightViewReference) {
        removeView(m_dynamicHeightViewReference);
        delete m_dynamicHeightViewReference.data();
    }
}

void ZVClockCombinedCommonContentView::startEmptyWithHeightConstraints()
{
    m_unitViews.clear();
    m_unitViewsOrder.clear();
    // Created with extent 0 and left inactive; a zero extent in force would collapse the list.
    m_totalViewHeightConstraint = constraintHeightForView(0, this);
    m_contentHeightSoftConstraintIfEmpty
        = LayoutConstraint::create(this, LayoutAttribute::Height, LayoutRelation::Equal);
    // Low priority lets a stronger height constraint win as soon as rows need space, without this
    // one being switched off.
    m_contentHeightSoftConstraintIfEmpty->setPriority(platform::LayoutPriority::DefaultLow);
    m_contentHeightSoftConstraintIfEmpty->setActive(true);
}

void ZVClockCombinedCommonContentView::setWantedHeight(double height)
{
    // The constraint and the remembered height are compared separately because a new constraint
    // starts without the old value. With 300 remembered and a fresh constraint at 0, the
    // constraint is set to 300 but no change is reported.
    if (m_maxScrollViewHeightConstraint && m_maxScrollViewHeightConstraint->constant() != height)
        m_maxScrollViewHeightConstraint->setConstant(height);
    if (height != m_wantedHeight) {
        m_wantedHeight = height;
        emit wantedHeightChanged(height);
    }
}

void ZVClockCombinedCommonContentView::removeRowsAndTotalExtent()
{
    if (m_totalViewHeightConstraint)
        m_totalViewHeightConstraint->setActive(false);
    dropTouchCaptureAndHeightReference();
    // A copy, because each removal below takes its identifier out of m_unitViewsOrder.
    const QStringList rows = m_unitViewsOrder;
    for (const QString& id : rows)
        removeAllObjectedForBundleIdentifier(id);
}

void ZVClockCombinedCommonContentView::releaseConstraintsAndTables()
{
    LayoutConstraint::deactivate(constraints());
    if (m_contentHeightSoftConstraintIfEmpty)
        m_contentHeightSoftConstraintIfEmpty->setActive(false);
    m_unitViews.clear();
    m_unitViewsOrder.clear();
}

QString ZVClockCombinedCommonContentView::bundleIdentifierAtPoint(const QPointF& point)
{
    // Forgotten before the search, so a miss or a running drag leaves no stale hit behind.
    m_lastHitBundleIdentifierView.clear();
    if (!m_draggingIdentifier.isEmpty())
        return QString();
    QPointF local = point;
    // Rows are placed in the list's coordinates, so the point goes through the window to include
    // the scroll offset. With the list scrolled down by 100, a point at y 20 in the scroll view
    // becomes y 120 here.
    if (QXScrollView* scroll = enClosingScrollView())
        local = mapFrom(window(), scroll->mapTo(window(), point));
    for (platform::View* subview : subviews()) {
        if (!subview->frame().contains(local))
            continue;
        // The table is keyed by identifier, so the row is looked up by its view. A subview that is
        // not in the table is passed over and the search goes on to the next one.
        for (auto it = m_unitViews.cbegin(); it != m_unitViews.cend(); ++it)
            if (it.value() == subview) {
                m_lastHitBundleIdentifierView = it.key();
                return it.key();
            }
    }
    return QString();
}

void ZVClockCombinedCommonContentView::forwardMouseEvent(QWidget* source, QMouseEvent* event)
{
    QWidget* space = enClosingScrollView();
    if (!space)
        space = this;
    // The source can be another widget, so its position is converted by way of the window. It is
    // stored before the dispatch because the handlers below read m_mouseLocation and not the
    // event.
    m_mouseLocation = space->mapFrom(window(), source->mapTo(window(), event->position()));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only presses and releases update this. Qt leaves the released button out of buttons(),
        // so after a plain click it is empty when timerOut looks at it.
        m_buttonsHeld = event->buttons();
        if (event->button() == Qt::LeftButton)
            mouseDown(event);
        else if (event->button() == Qt::RightButton)
            rightMouseDown(event);
        break;
    case QEvent::MouseMove:
        if (event->buttons() & Qt::LeftButton)
            mouseDragged(event);
        break;
    case QEvent::MouseButtonRelease:
        m_buttonsHeld = event->buttons();
        if (event->button() == Qt::LeftButton)
            mouseUp(event);
        break;
    default:
        break;
    }
}

void ZVClockCombinedCommonContentView::mousePressEvent(QMouseEvent* event)
{
    forwardMouseEvent(this, event);
}

void ZVClockCombinedCommonContentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    forwardMouseEvent(this, event);
}

void ZVClockCombinedCommonContentView::mouseMoveEvent(QMouseEvent* event)
{
    forwardMouseEvent(this, event);
}

void ZVClockCombinedCommonContentView::mouseReleaseEvent(QMouseEvent* event)
{
    forwardMouseEvent(this, event);
}

// A first press only starts the timer, since it may still become a click, a double click or a
// drag. A second press 150 ms later finds the 200 ms timer active, stops it and counts as a double
// click.
void ZVClockCombinedCommonContentView::mouseDown(QMouseEvent* event)
{
    if (m_delegate)
        m_delegate->startPrimarySelection();
    const int clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    if (event->modifiers() & Qt::MetaModifier) {
        // The Control key of the desktop convention (Meta on Linux) makes any press a double click.
        mouseDoubleClick(false);
    } else if (clickCount >= 2) {
        // A second press after the timer fired was already a single click: nothing more.
        if (m_doubleClickTimer.isActive()) {
            clearTimer();
            mouseDoubleClick(true);
        }
    } else {
        m_pendingPressLocation = m_mouseLocation;
        m_doubleClickTimer.start();
    }
}

void ZVClockCombinedCommonContentView::timerOut()
{
    // A button still held when the time is up means a drag; a released one means a single click.
    // The selection uses the latest pointer location, which may differ from where the press began.
    if (m_buttonsHeld != Qt::NoButton)
        mouseClick();
    else
        primarySelectionAtPoint(m_mouseLocation);
    clearTimer();
}

void ZVClockCombinedCommonContentView::clearTimer()
{
    m_doubleClickTimer.stop();
}

void ZVClockCombinedCommonContentView::mouseClick()
{
    // Set before the hook runs, because dragOfForPoint measures the movement from this origin.
    m_dragPointOrigin = m_mouseLocation;
    qxDragStart();
}

void ZVClockCombinedCommonContentView::mouseUp(QMouseEvent*)
{
    // Runs on every left release, including that of a short click whose drag never began, so an
    // override of qxDragEnd must accept an end without a start.
    qxDragEnd();
}

void ZVClockCombinedCommonContentView::mouseDragged(QMouseEvent*) { }

// A press with the Control key passes false, so it stays a double selection even on empty space.
void ZVClockCombinedCommonContentView::mouseDoubleClick(bool fromDoubleClick)
{
    // Linux touchpads have no two-finger double tap: a double click on empty list space stands in.
    if (fromDoubleClick && bundleIdentifierAtPoint(m_mouseLocation).isEmpty())
        doubleTapAtPoint(m_mouseLocation);
    else
        doublePrimarySelectionAtPoint(m_mouseLocation);
}

void ZVClockCombinedCommonContentView::rightMouseDown(QMouseEvent*)
{
    secondarySelectionAtPoint(m_mouseLocation);
}

void ZVClockCombinedCommonContentView::smartMagnifyWithEvent()
{
    doubleTapAtPoint(m_mouseLocation);
}

void ZVClockCombinedCommonContentView::primarySelectionAtPoint(const QPointF& point)
{
    // On empty space the identifier is empty and the lookup gives a null view. The delegate is
    // still told, so it must accept both; the three methods below work the same way.
    const QString id = bundleIdentifierAtPoint(point);
    if (m_delegate)
        m_delegate->primarySelectionViewDidChangeWith(m_unitViews.value(id), id);
}

void ZVClockCombinedCommonContentView::secondarySelectionAtPoint(const QPointF& point)
{
    const QString id = bundleIdentifierAtPoint(point);
    if (m_delegate)
        m_delegate->secondarySelectionViewDidChangeWith(m_unitViews.value(id), id);
}

void ZVClockCombinedCommonContentView::doublePrimarySelectionAtPoint(const QPointF& point)
{
    const QString id = bundleIdentifierAtPoint(point);
    if (m_delegate)
        m_delegate->doublePrimarySelectionViewDidChangeWith(m_unitViews.value(id), id);
}

void ZVClockCombinedCommonContentView::doubleTapAtPoint(const QPointF& point)
{
    const QString id = bundleIdentifierAtPoint(point);
    if (m_delegate)
        m_delegate->viewDidReceiveDoubleTapViewDidChangeWith(m_unitViews.value(id), id);
}

QRectF ZVClockCombinedCommonContentView::visibleRectInContent() const
{
    if (QXScrollView* scroll = enClosingScrollView())
        return scroll->visibleFrame();
    // Without a scroll view nothing clips the list, so all of it counts as visible.
    return QRectF(QPointF(0, 0), bounds().size());
}

bool ZVClockCombinedCommonContentView::isRowInView(const platform::View* row) const
{
    return row && isRowIn(row, visibleRectInContent());
}

bool ZVClockCombinedCommonContentView::isRowIn(const platform::View* row, const QRectF& visible) const
{
    // A lifted row rides over the list, under the pointer: it stays in view until it is put back.
    if (!m_draggingIdentifier.isEmpty() && row == m_unitViews.value(m_draggingIdentifier))
        return true;
    // A row taken out of the list is not in view, and neither is one that merely touches the
    // visible edge, since QRectF needs a real overlap.
    return row->superview() == this && row->frame().intersects(visible);
}

void ZVClockCombinedCommonContentView::updateVisibleNonVisibleViews()
{
    // Requests made in one turn see the same state when they run: one update serves them all.
    if (m_isVisibilityUpdateQueued)
        return;
    m_isVisibilityUpdateQueued = true;
    platform::Dispatch::mainQueue(this, [this] {
        // Cleared before the work, so a request made while rows build queues a fresh update and is
        // not lost.
        m_isVisibilityUpdateQueued = false;
        // Read when the update runs, not when it was requested, so it reflects the latest scroll
        // position. With y 400 to 800 visible, the kept part below runs from 200 to 1000.
        const QRectF visible = visibleRectInContent();
        // Rows beyond half a view's length on either side of it give back what they hold, so a
        // long list keeps about twice the rows in view built however far it is scrolled.
        const QRectF kept = visible.adjusted(-visible.width() / 2, -visible.height() / 2, visible.width() / 2,
            visible.height() / 2);
        int released = 0;
        // A copy: a row that builds now must not disturb the walk.
        const auto rows = m_unitViews;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            platform::View* row = it.value();
            // The table holds guarded pointers, which are null once a row has been deleted
            // elsewhere.
            if (!row)
                continue;
            // Rows in view are built, and rows outside the kept part are released. Those in
            // between stay as they are, so scrolling back and forth a little does not rebuild
            // them. An empty visible area releases nothing, as it does not show that the rows were
            // scrolled away.
            const bool inView = isRowIn(row, visible);
            if (auto* unit = qobject_cast<ZVClockUnitViewBase*>(row); unit && inView)
                unit->buildIfWaiting();
            else if (unit && !visible.isEmpty() && !isRowIn(row, kept) && unit->releaseWhileOutOfView())
                ++released;
            tellRowInView(row, inView);
        }
        // The allocator keeps what many rows gave back unless asked to return it.
        if (released >= 8)
            ::malloc_trim(0);
    });
}

void ZVClockCombinedCommonContentView::moveEvent(QMoveEvent* event)
{
    QXViewLight::moveEvent(event);
    // Scrolling moves the list in its clip view. The rows it brings into view are built and
    // follow the time before the list is drawn again, not a turn later: a fast scroll would show
    // them empty meanwhile. The queued update does the rest.
    const QRectF visible = visibleRectInContent();
    // A copy: a row that builds now must not disturb the walk.
    const auto rows = m_unitViews;
    for (platform::View* row : rows) {
        auto* unit = qobject_cast<ZVClockUnitViewBase*>(row);
        // Rows that are already built are skipped, which keeps each scroll step cheap.
        if (!unit || !unit->isWaitingToBeShown() || !isRowIn(row, visible))
            continue;
        unit->buildIfWaiting();
        tellRowInView(row, true);
    }
    // Rows that left the view are not handled above; this update tells them so and releases the
    // distant ones.
    updateVisibleNonVisibleViews();
}

void ZVClockCombinedCommonContentView::tellRowInView(platform::View* row, bool inView)
{
    // Both conditions must hold, so switching the list off stops even the rows on screen.
    const bool on = m_isActiveVisible && inView;
    // A row told again what it already knows would redo its complications' work.
    const QVariant current = row->property("isActiveVisible");
    // An invalid value means the row has no such property yet, so it is told even when the answer
    // is false.
    if (!current.isValid() || current.toBool() != on)
        row->setProperty("isActiveVisible", on);
}

void ZVClockCombinedCommonContentView::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    updateVisibleNonVisibleViews();
}

void ZVClockCombinedCommonContentView::qxlayout()
{
    const float height = static_cast<float>(bounds().height());
    // Only a change of height matters here; a pass that changes just the width returns. The
    // remembered height starts at -1, which no real height equals, so the first pass goes through.
    if (height == m_lastContentHeight)
        return;
    // Stored before the calls below, so a layout pass they set off at the same height returns at
    // once.
    m_lastContentHeight = height;
    setMaxVisibleViews(m_maxVisibleViews);
    updateVisibleNonVisibleViews();
}

// Fixes the extent along the stacking direction: the width for side-by-side lists, otherwise the
// height. The constraint comes back inactive and the caller switches it on.
LayoutConstraint* ZVClockCombinedCommonContentView::constraintHeightForView(
    float constant, platform::View* view) const
{
    return LayoutConstraint::create(view,
        m_isStackingHorizontal ? LayoutAttribute::Width : LayoutAttribute::Height, LayoutRelation::Equal,
        nullptr, LayoutAttribute::NotAnAttribute, 1.0, constant);
}

// The rows are equal in size, so the first one still alive speaks for them all. The result is 0
// when there are none.
double ZVClockCombinedCommonContentView::unitViewWidth() const
{
    for (const auto& row : m_unitViews)
        if (row)
            return row->bounds().width();
    return 0;
}

double ZVClockCombinedCommonContentView::numberOfViewsPerRow() const
{
    const double width = unitViewWidth();
    // Without a row width there is nothing to divide by, so one row per line is assumed.
    if (width == 0)
        return 1;
    // Only whole rows count: a width of 1000 with rows of 300 gives 3. A list of 200 would give 0,
    // which is raised to 1 so that callers can divide by the result.
    const double n = std::floor(bounds().width() / width);
    return n == 0 ? 1 : n;
}

void ZVClockCombinedCommonContentView::autoScrollTo(const QPointF& point)
{
    // Does nothing unless the enclosing scroll view is the kind that can scroll by itself.
    if (auto* scroll = qobject_cast<ZVClockCombinedScrollView*>(enClosingScrollView()))
        scroll->autoScroll(point);
}

// Adds the pointer's movement since the drag began to the anchor taken at its start. With anchor
// 120, origin y 50 and pointer y 80, the result is 120 - (50 - 80) = 150.
double ZVClockCombinedCommonContentView::dragOfForPoint(const QPointF& point) const
{
    if (m_isStackingHorizontal)
        return m_dragAnchorAtStart - (m_dragPointOrigin.x() - point.x());
    return m_dragAnchorAtStart - (m_dragPointOrigin.y() - point.y());
}

QString ZVClockCombinedCommonContentView::qxDescription() const
{
    return isAddCityPanelShown() ? QString()
                                 : QXMessagesObject::QXLocalizeString(QStringLiteral("World Clocks"));
}

bool ZVClockCombinedCommonContentView::isAccessibilityElement() const
{
    return !isAddCityPanelShown();
}

QString ZVClockCombinedCommonContentView::accessibilityRole() const
{
    return isAddCityPanelShown() ? QString() : QStringLiteral("group");
}

QStringList ZVClockCombinedCommonContentView::storedOrder() const
{
    // Display order a, b, c is returned as c, b, a.
    return QStringList(m_unitViewsOrder.crbegin(), m_unitViewsOrder.crend());
}

// The identifier must not refer to an entry of m_unitViewsOrder or m_unitViews, because both drop
// theirs before the delegate call at the end uses it.
void ZVClockCombinedCommonContentView::removeAllObjectedForBundleIdentifier(const QString& identifier)
{
    if (platform::View* row = m_unitViews.value(identifier)) {
        const QList<LayoutConstraint*> own = row->constraints();
        LayoutConstraint::deactivate(own);
        // Out of the window first: each view the teardown then takes out of the row no longer walks
        // the whole window's focus chain, nor touches the window's layout.
        removeView(row);
        // Each row kind offers the same teardown; call it by name so the list stays row-agnostic.
        if (row->metaObject()->indexOfMethod("removeCustomControl()") >= 0)
            QMetaObject::invokeMethod(row, "removeCustomControl", Qt::DirectConnection);
        // Deletion waits for the event loop, so code of the row that is still running can finish.
        row->deleteLater();
    }
    // The tables are updated before the report, so a delegate that looks at the list no longer
    // finds the row. The report is also sent for an identifier that had no view.
    m_unitViewsOrder.removeAll(identifier);
    m_unitViews.remove(identifier);
    if (m_delegate)
        m_delegate->viewWithIdentifierDidRemove(nullptr, identifier);
}
