/*
 * Keeps the container of the world-clock list at the right height: as tall as the list wants at
 * rest, animated when that changes, folded to 0 while the add-city panel is visible. Three height
 * constraints share the work, one for folding, one tied to the list's reference view and one for a
 * running resize. Notices and changes of the wanted height mostly pass through
 * addCityPanelChanging, which either folds or goes on to resizeMainThreadView. A container placed
 * by its frame also announces its height with wantedHeightChanged, and the receiver can read it
 * from wantedHeight.
 */
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animator.h"

#include <algorithm>
#include <utility>

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

namespace {

// The callers test the result for null before they use it.
ZVMainMenuModel* menus()
{
    return QXPreferencesModel::sharedInstance().menusModel();
}

} // namespace

QXWorldClocksCompactContainerView::QXWorldClocksCompactContainerView(QWidget* parent)
    : QXWorldClocksLargeContainerView(parent)
{
    // The fixed height holds the list folded while the add-city panel is open.
    m_fixedHeight = LayoutConstraint::create(this, LayoutAttribute::Height, LayoutRelation::Equal);
    // While folded, each change of the constant is passed on, so whoever places the container by
    // its frame can follow the animation.
    connect(m_fixedHeight, &LayoutConstraint::constantChanged, this, [this] {
        if (m_isFolded && translatesAutoresizingMaskIntoConstraints())
            emit wantedHeightChanged(wantedHeight());
    });
}

QXWorldClocksCompactContainerView::~QXWorldClocksCompactContainerView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<qint64> QXWorldClocksCompactContainerView::maxRowsForDisplayMode(quint64 mode)
{
    // The mode is the index: 0 gives 1000 rows, 3 gives 8 and 6 gives 1. The check below keeps
    // larger modes from reading past the table.
    static constexpr qint64 rows[] = { 1000, 4, 6, 8, 10, 12, 1 };
    if (mode > 6)
        return std::nullopt;
    return rows[mode];
}

void QXWorldClocksCompactContainerView::setWorldClocksMaxDisplayMode(qint64 mode)
{
    m_worldClocksMaxDisplayMode = mode;
    // The cast turns a negative mode into a very large number, so -1 finds no rows; the mode is
    // stored, but the earlier row limit stays.
    if (const auto rows = maxRowsForDisplayMode(static_cast<quint64>(mode)))
        setMaxVisibleViews(*rows);
}

void QXWorldClocksCompactContainerView::setMaxVisibleViews(qint64 count)
{
    // Kept here as well, because the controller may not exist yet; initCustomControlCompleted
    // hands it over later.
    m_maxVisibleViews = count;
    if (worldClockController())
        worldClockController()->setMaxVisibleViews(count);
}

void QXWorldClocksCompactContainerView::setIsOnlyFirstRowVisible(bool only)
{
    m_isOnlyFirstRowVisible = only;
    if (worldClockController())
        worldClockController()->setIsOnlyFirstRowVisible(only);
}

void QXWorldClocksCompactContainerView::initCustomControlCompleted()
{
    QXWorldClocksLargeContainerView::initCustomControlCompleted();
    ZVWorldClocksController* controller = worldClockController();
    if (!controller)
        return;
    controller->setMaxVisibleViews(m_maxVisibleViews);
    if (LayoutConstraint* wanted = controller->dynamicHeightViewConstraint()) {
        // The connection is kept so that removeCustomControl can cut it. The signal reports later
        // changes only, so the present constant is read separately.
        m_binding = connect(wanted, &LayoutConstraint::constantChanged, this,
            [this](double constant) { setDynamicHeightViewReferenceConstant(constant); });
        m_dynamicHeightViewReferenceConstant = wanted->constant();
    }
    // At rest the container is as tall as the list wants; the resize animation's constraint, one
    // step stronger, holds it while it runs.
    if (platform::View* reference = controller->dynamicHeightViewReference(); reference && !m_followsList) {
        m_followsList = LayoutConstraint::create(
            this, LayoutAttribute::Height, LayoutRelation::Equal, reference, LayoutAttribute::Height);
        m_followsList->setPriority(510);
        m_followsList->setActive(true);
    }
    // Made once, so a repeated call does not connect the signal a second time.
    if (!m_dynamicHeight) {
        m_dynamicHeight = LayoutConstraint::create(this, LayoutAttribute::Height, LayoutRelation::Equal);
        m_dynamicHeight->setPriority(511);
        connect(m_dynamicHeight, &LayoutConstraint::constantChanged, this, [this] {
            if (m_isUnfolding && translatesAutoresizingMaskIntoConstraints())
                emit wantedHeightChanged(wantedHeight());
        });
    }
    // No resize starts while the user is dragging the window's edge; the notice for the end of the
    // live resize makes up for it.
    if (!(menus() && menus()->isLiveWindowResizing()))
        addCityPanelChanging();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Binds a notice to a handler without arguments. The closure keeps a plain pointer to this
    // view, so the observers are removed in removeCustomControl and in the destructor.
    auto observe = [&](const char* name, void (QXWorldClocksCompactContainerView::*handler)()) {
        center.addObserver(this, QString::fromLatin1(name),
            [this, handler](const platform::Notification&) { (this->*handler)(); });
    };
    // The exit from full screen is observed before and after it happens: resizeMainThreadView does
    // nothing while the window still counts as full screen, so the second notice catches what the
    // first may have skipped.
    observe(windowWillExitFullScreenNotice, &QXWorldClocksCompactContainerView::addCityPanelChanging);
    observe(windowDidExitFullScreenNotice, &QXWorldClocksCompactContainerView::addCityPanelChanging);
    observe(windowDidEndLiveResizeNotice, &QXWorldClocksCompactContainerView::resizeMainThreadView);
    observe(ZVNotices::worldClockNeedActivateHeightConstraint,
        &QXWorldClocksCompactContainerView::activateDynamicHeightConstraint);
    observe(ZVNotices::worldClockNeedDeActivateHeightConstraint,
        &QXWorldClocksCompactContainerView::deActivateDynamicHeightConstraint);
    observe(ZVNotices::windowWillGoMenuBarMode,
        &QXWorldClocksCompactContainerView::activateDynamicHeightConstraint);
    observe(ZVNotices::windowWillExitMenuBarMode, &QXWorldClocksCompactContainerView::resizeMainThreadView);
    observe(windowDidMenuBarOpenNotice, &QXWorldClocksCompactContainerView::addCityPanelChanging);
}

void QXWorldClocksCompactContainerView::setDynamicHeightViewReferenceConstant(double constant)
{
    // The new height is stored at once, but the resize waits for the main queue. Several changes
    // in a row thus all use the last value.
    m_dynamicHeightViewReferenceConstant = constant;
    platform::Dispatch::mainQueue(this, [this] {
        if (!(menus() && menus()->isLiveWindowResizing()))
            addCityPanelChanging();
    });
}

bool QXWorldClocksCompactContainerView::isWindowFullScreenNow() const
{
    return isWindowFullScreen();
}

void QXWorldClocksCompactContainerView::layOutWindow()
{
    if (platform::View* root = rootView())
        root->layoutSubtreeIfNeeded();
}

void QXWorldClocksCompactContainerView::addCityPanelChanging()
{
    if (m_fixedHeight)
        m_fixedHeight->setActive(false);
    if (m_dynamicHeight)
        m_dynamicHeight->setActive(false);
    // Read before the reset, since it tells an unfolding from a plain change of height further
    // down.
    const bool wasFolded = m_isFolded;
    m_isFolded = false;
    if (menus() && menus()->isAddCityPanelVisible() && m_fixedHeight) {
        m_isFolded = true;
        m_fixedHeight->setConstant(static_cast<float>(currentHeight()));
        // A container placed by its frame (the window's panel) asks its panel for the folding
        // height instead (wantedHeight).
        m_fixedHeight->setActive(!translatesAutoresizingMaskIntoConstraints());
        // The layout pass settles the starting height before the animation changes the constant,
        // so a list 240 high shrinks from 240 to 0 and does not jump.
        layOutWindow();
        QXAnimator::animateWithDurationAnimation(
            resizeDuration, [this] { platform::Animator(m_fixedHeight).setConstant(0); });
        // Leaving here keeps the list's wanted height from pulling the container open again while
        // the panel is visible.
        return;
    }
    // Unfolding, a container placed by its frame grows back through the resize animation's height,
    // until the last resize asked for meanwhile has ended.
    if (wasFolded && translatesAutoresizingMaskIntoConstraints())
        m_isUnfolding = true;
    resizeMainThreadView();
    // Sent even when resizeMainThreadView returned early, for example in full screen, so the
    // receiver still learns that the folding is over.
    if (translatesAutoresizingMaskIntoConstraints())
        emit wantedHeightChanged(wantedHeight());
}

double QXWorldClocksCompactContainerView::wantedHeight() const
{
    if (translatesAutoresizingMaskIntoConstraints()) {
        // Folding goes before unfolding, and a constant below 0 counts as 0.
        if (m_isFolded && m_fixedHeight)
            return std::max(0.0, m_fixedHeight->constant());
        // The resize must really be running; before it starts, the constraint still holds the
        // constant of an earlier one.
        if (m_isUnfolding && m_isResizeOnGoing && m_dynamicHeight)
            return std::max(0.0, m_dynamicHeight->constant());
    }
    return QXWorldClocksLargeContainerView::wantedHeight();
}

void QXWorldClocksCompactContainerView::resizeMainThreadView()
{
    // A view without a parent two levels up skips the width test; with one, a width of 0 means
    // there is nothing to resize in yet.
    const platform::View* outer = superview() ? superview()->superview() : nullptr;
    if (isWindowFullScreenNow() || (outer && outer->layoutGeometry().width() == 0) || !m_dynamicHeight)
        return;
    // Only one resize runs at a time. However many requests come in meanwhile, they set the same
    // flag and lead to one further run.
    if (m_isResizeOnGoing) {
        m_requestResizingWhileOnGoing = true;
        return;
    }
    m_isResizeOnGoing = true;
    ++m_resizeAnimationsStarted;
    m_dynamicHeight->setActive(true);
    // The constraint takes over at the height the view has now, and the layout pass below fixes
    // that as the animation's start.
    m_dynamicHeight->setConstant(currentHeight());
    layOutWindow();
    // The target is copied at the start. A change during the animation does not redirect it but is
    // picked up by the further run.
    const double target = m_dynamicHeightViewReferenceConstant;
    QXAnimator::animateWithDurationAnimation(
        resizeDuration, [this, target] { platform::Animator(m_dynamicHeight).setConstant(target); });
    QPointer<QXWorldClocksCompactContainerView> self(this);
    platform::Dispatch::after(resizeDuration, this, [this] {
        if (m_requestResizingWhileOnGoing) {
            m_requestResizingWhileOnGoing = false;
            // This flag has to be cleared before the call, or resizeMainThreadView would only note
            // one more request and return. The unfolding flag stays set, so the further run still
            // reports its heights.
            m_isResizeOnGoing = false;
            resizeMainThreadView();
            return;
        }
        // With the stronger constraint off, the one that follows the list decides the height
        // again.
        if (m_dynamicHeight)
            m_dynamicHeight->setActive(false);
        m_isResizeOnGoing = false;
        // Both flags are down before the signal goes out, so a receiver that asks wantedHeight
        // gets the base class's answer and not the last animated step.
        if (std::exchange(m_isUnfolding, false))
            emit wantedHeightChanged(wantedHeight());
    });
}

void QXWorldClocksCompactContainerView::activateDynamicHeightConstraint()
{
    // The constraint comes on with the constant it last had; no new height is set here.
    if (m_dynamicHeight && !isWindowFullScreenNow())
        m_dynamicHeight->setActive(true);
}

void QXWorldClocksCompactContainerView::deActivateDynamicHeightConstraint()
{
    if (m_dynamicHeight)
        m_dynamicHeight->setActive(false);
}

void QXWorldClocksCompactContainerView::removeCustomControl()
{
    // Cut first, so that changes of the list's height during the teardown no longer queue a
    // resize.
    disconnect(m_binding);
    // This constraint refers to the controller's reference view, so it goes before the base class
    // removes its control.
    if (m_followsList) {
        m_followsList->setActive(false);
        delete m_followsList.data();
    }
    QXWorldClocksLargeContainerView::removeCustomControl();
    if (m_dynamicHeight) {
        m_dynamicHeight->setActive(false);
        // Deleting the constraint sets the QPointer to null, which lets a delayed block or handler
        // that still runs skip it, and lets initCustomControlCompleted build a new one.
        delete m_dynamicHeight.data();
    }
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}
