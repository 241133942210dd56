/*
 * Owns the scroll view and the content view of one clock list and stands between them and the
 * delegate. Calls from above go down to the content view, and events from the rows go back up
 * unchanged. The order of use is init, first rows, initCompleted(), which is when the list enters
 * its container, and at the end removeCustomControl(). Without a content view the calls down do
 * nothing or return a neutral value, and without a delegate the events are dropped.
 */
#include "app/worldclocks/ZVWorldClocksUIController.h"

#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/ZVClockCombinedContentView.h"
#include "app/worldclocks/ZVClockCombinedMiniModeContentView.h"
#include "app/worldclocks/ZVClockCombinedScrollView.h"
#include "platform/ui/ClipView.h"

ZVWorldClocksUIController::ZVWorldClocksUIController(QObject* parent)
    : QObject(parent)
{
}

ZVWorldClocksUIController::~ZVWorldClocksUIController()
{
    removeCustomControl();
}

// Builds the views but leaves them out of the container, which is only remembered for
// initCompleted(). A second call does nothing as long as a scroll view exists.
void ZVWorldClocksUIController::initCustomControlInContainerIsHorizontalStackingIsMiniMode(
    platform::View* container, bool horizontal, bool miniMode)
{
    if (m_scrollView)
        return;
    m_isStackingHorizontal = horizontal;
    auto* scroll = new ZVClockCombinedScrollView;
    scroll->setIsStackingHorizontal(horizontal);
    m_scrollView = scroll;
    m_containerView = container;
    ZVClockCombinedCommonContentView* content = nullptr;
    if (miniMode) {
        content = new ZVClockCombinedMiniModeContentView;
    } else {
        auto* stack = new ZVClockCombinedContentView;
        // The row length is measured along the strip: a width for clocks side by side, a height
        // for stacked ones. The mini-mode content gets no such length.
        stack->setRowLength(horizontal ? horizontalRowWidth : verticalRowHeight);
        content = stack;
    }
    m_combinedContentView = content;
    scroll->setQXDocumentView(content);
    scroll->setDrawsBackground(false);
    // The direction is read back from the scroll view, so both views work with the same value.
    content->setIsStackingHorizontal(scroll->isStackingHorizontal());
    content->initCustomControl();
    // Set after the content's own setup, so the delegate is not attached while that runs.
    content->setDelegate(this);
}

// Call it after the first rows are added. It does nothing if the container has been destroyed or
// the list was never built.
void ZVWorldClocksUIController::initCompleted()
{
    if (!m_scrollView || !m_containerView || !m_combinedContentView)
        return;
    m_containerView->addSubview(m_scrollView);
    m_combinedContentView->addBelowViewToCaptureTouch();
    // The widths read below are valid only after a layout pass with the list inside its container.
    m_containerView->layoutSubtreeIfNeeded();
    // A right-to-left row of clocks starts at its right end: show that end first.
    if (m_isStackingHorizontal && QXViewLight::isInterfaceRightToLeft()) {
        platform::ClipView* clip = m_scrollView->contentView();
        const double hidden
            = m_combinedContentView->layoutGeometry().width() - clip->layoutGeometry().width();
        // The origin is the width that does not fit: content of 900 in a clip of 600 starts at
        // 300. Content of 400 would give -200, so the lower bound keeps it at 0.
        clip->setBoundsOrigin(QPointF(std::max(0.0, hidden), 0));
        // The clip was moved directly, so the scroll view has to be told to match its new
        // position.
        m_scrollView->reflectScrolledClipView();
    }
}

// Takes the list down from the inside out: the content with its rows first, then the scroll view
// around it. The container belongs to the caller and is only forgotten. The destructor calls this
// again after an explicit teardown, and the null checks then skip every step.
void ZVWorldClocksUIController::removeCustomControl()
{
    if (m_combinedContentView) {
        // Rows removed by a teardown are not deletions: detach first so none is reported.
        m_combinedContentView->setDelegate(nullptr);
        m_combinedContentView->removeCustomControl();
    }
    if (m_scrollView)
        m_scrollView->removeCustomControl();
    if (m_combinedContentView) {
        QXViewLight::removeView(m_combinedContentView);
        delete m_combinedContentView.data();
    }
    m_containerView = nullptr;
    if (m_scrollView) {
        QXViewLight::removeView(m_scrollView);
        delete m_scrollView.data();
    }
}

// A single row is added with animation, while addUnitViewsForWithArray() adds its rows without, as
// the first fill needs no movement. The two remove methods differ in the same way.
void ZVWorldClocksUIController::addUnitViewWithBundleIdentifier(const ViewIdentifierDico& dico)
{
    if (m_combinedContentView)
        m_combinedContentView->addViewForBundleIdentifierIsAnimated(dico.view, dico.bundleIdentifier, true);
}

void ZVWorldClocksUIController::addUnitViewsForWithArray(const QList<ViewIdentifierDico>& dicos)
{
    if (!m_combinedContentView)
        return;
    for (const ViewIdentifierDico& dico : dicos)
        m_combinedContentView->addViewForBundleIdentifierIsAnimated(dico.view, dico.bundleIdentifier, false);
}

void ZVWorldClocksUIController::removeUnitViewWithBundleIdentifier(const QString& identifier)
{
    if (m_combinedContentView)
        m_combinedContentView->removeViewForIdentifierIsAnimated(identifier, true);
}

void ZVWorldClocksUIController::removeUnitViewsForWithArray(const QStringList& identifiers)
{
    if (!m_combinedContentView)
        return;
    for (const QString& id : identifiers)
        m_combinedContentView->removeViewForIdentifierIsAnimated(id, false);
}

// Additions, removals and the new order travel in one call, so the content view can apply them as
// one change.
void ZVWorldClocksUIController::modifyViewsWithAddAndRemoveWithOrderIsAnimated(
    const QList<ViewIdentifierDico>& additions, const QStringList& removals, const QStringList& order,
    bool animated)
{
    if (m_combinedContentView)
        m_combinedContentView->modifyViewsWithAddAndRemoveWithOrderIsAnimated(
            additions, removals, order, animated);
}

void ZVWorldClocksUIController::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    if (m_combinedContentView)
        m_combinedContentView->reorderUnitViewsWithExternalNewOrder(order);
}

void ZVWorldClocksUIController::selectAllViews()
{
    if (m_combinedContentView)
        m_combinedContentView->selectAllViews();
}

// Like the setters that follow, this stores the value and passes it to the content view if there
// is one. A value set before init is only stored and is not replayed, so it has to be set again
// once the list exists.
void ZVWorldClocksUIController::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (m_combinedContentView)
        m_combinedContentView->setIsActiveVisible(visible);
}

void ZVWorldClocksUIController::setIsViewSelectable(bool selectable)
{
    m_isViewSelectable = selectable;
    if (m_combinedContentView)
        m_combinedContentView->setIsViewSelectable(selectable);
}

void ZVWorldClocksUIController::setIsSwipeActive(bool active)
{
    m_isSwipeActive = active;
    if (m_combinedContentView)
        m_combinedContentView->setIsSwipeActive(active);
}

void ZVWorldClocksUIController::setIsSwipeInverted(bool inverted)
{
    m_isSwipeInverted = inverted;
    if (m_combinedContentView)
        m_combinedContentView->setIsSwipeInverted(inverted);
    // The scroll view gets the direction as well as the content, so that both agree on it.
    if (m_scrollView)
        m_scrollView->setIsSwipeInverted(inverted);
}

void ZVWorldClocksUIController::setIsOnlyFirstRowVisible(bool only)
{
    m_isOnlyFirstRowVisible = only;
    if (m_combinedContentView)
        m_combinedContentView->setIsOnlyFirstRowVisible(only);
}

void ZVWorldClocksUIController::setMaxVisibleViews(qint64 count)
{
    m_maxVisibleViews = count;
    if (m_combinedContentView)
        m_combinedContentView->setMaxVisibleViews(count);
}

platform::View* ZVWorldClocksUIController::dynamicHeightViewReference() const
{
    return m_combinedContentView ? m_combinedContentView->dynamicHeightViewReference() : nullptr;
}

// The constraint belongs to the content view, so the pointer must not be used after
// removeCustomControl().
platform::LayoutConstraint* ZVWorldClocksUIController::dynamicHeightViewConstraint() const
{
    return m_combinedContentView ? m_combinedContentView->maxScrollViewHeightConstraint() : nullptr;
}

// Gives 1 without a list, so a caller can divide by the result at any time.
qint64 ZVWorldClocksUIController::numberOfViewsPerRow() const
{
    return m_combinedContentView ? static_cast<qint64>(m_combinedContentView->numberOfViewsPerRow()) : 1;
}

// From here on the content view's events are passed up with their arguments unchanged. The
// delegate is null during a teardown, which is what keeps the removal of rows from being taken for
// deletions.
void ZVWorldClocksUIController::startPrimarySelection()
{
    if (m_delegate)
        m_delegate->startPrimarySelection();
}

void ZVWorldClocksUIController::primarySelectionViewDidChangeWith(
    platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->primarySelectionViewDidChangeWith(view, identifier);
}

void ZVWorldClocksUIController::secondarySelectionViewDidChangeWith(
    platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->secondarySelectionViewDidChangeWith(view, identifier);
}

void ZVWorldClocksUIController::doublePrimarySelectionViewDidChangeWith(
    platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->doublePrimarySelectionViewDidChangeWith(view, identifier);
}

void ZVWorldClocksUIController::viewWithIdentifierDidRemove(platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->viewWithIdentifierDidRemove(view, identifier);
}

// ZVWorldClocksController does not override this, so the protocol's own default answers there. The
// same goes for the order event of a single row and for the start and end of swipes and drags.
void ZVWorldClocksUIController::viewWithIdentifierDidAdd(platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->viewWithIdentifierDidAdd(view, identifier);
}

void ZVWorldClocksUIController::viewWithIdentifierDidOrder(platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->viewWithIdentifierDidOrder(view, identifier);
}

// Carries the complete order of ids, unlike viewWithIdentifierDidOrder(), which names one row.
// This is the event that leads to the order being stored.
void ZVWorldClocksUIController::viewOrderDidUpdate(const QStringList& order)
{
    if (m_delegate)
        m_delegate->viewOrderDidUpdate(order);
}

void ZVWorldClocksUIController::viewDidReceiveDoubleTapViewDidChangeWith(
    platform::View* view, const QString& identifier)
{
    if (m_delegate)
        m_delegate->viewDidReceiveDoubleTapViewDidChangeWith(view, identifier);
}

void ZVWorldClocksUIController::viewSwipeDidStart()
{
    if (m_delegate)
        m_delegate->viewSwipeDidStart();
}

// The increment is passed on as it comes; the controller flips its sign for right-to-left
// interfaces.
void ZVWorldClocksUIController::viewSwipeWithIncrementOf(float increment)
{
    if (m_delegate)
        m_delegate->viewSwipeWithIncrementOf(increment);
}

void ZVWorldClocksUIController::viewSwipeDidEnd()
{
    if (m_delegate)
        m_delegate->viewSwipeDidEnd();
}

void ZVWorldClocksUIController::viewDragDidStart()
{
    if (m_delegate)
        m_delegate->viewDragDidStart();
}

void ZVWorldClocksUIController::viewDragDidEnd()
{
    if (m_delegate)
        m_delegate->viewDragDidEnd();
}
