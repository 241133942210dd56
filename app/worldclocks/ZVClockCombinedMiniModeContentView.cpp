/*
 * Lays equal cells out in a grid that wraps to the available width. Changes to the cells go into
 * the shared tables and end in one refresh, which recomputes frames, grid height, wanted height
 * and visibility together. A change of width runs the same refresh, because the number of columns
 * depends on it. Changes are not animated, and cells cannot be dragged to a new place.
 */
#include "app/worldclocks/ZVClockCombinedMiniModeContentView.h"

#include "platform/ui/LayoutConstraint.h"

#include <cmath>

ZVClockCombinedMiniModeContentView::ZVClockCombinedMiniModeContentView(QWidget* parent)
    : ZVClockCombinedCommonContentView(parent)
{
}

void ZVClockCombinedMiniModeContentView::initCustomControl()
{
    startEmptyWithHeightConstraints();
}

double ZVClockCombinedMiniModeContentView::numberOfViewsPerRow() const
{
    if (unitViewWidth() == 0)
        return 1;
    // The result is at least 1, so the divisions and remainders by it are defined even for a view
    // narrower than one cell. With cells 100 wide, a width of 350 gives 3.
    return std::max(1.0, std::floor(bounds().width() / cellWidth));
}

float ZVClockCombinedMiniModeContentView::glutWidth() const
{
    const int n = static_cast<int>(numberOfViewsPerRow());
    // A single column has no gap, and n - 1 would be a division by zero.
    if (n <= 1)
        return 0;
    // For a width of 350 and three cells of 100, (350 - 18 - 300) / 2 leaves a gap of 16.
    return static_cast<float>(std::floor((bounds().width() - 18 - n * cellWidth) / (n - 1)));
}

QRectF ZVClockCombinedMiniModeContentView::cellRect(int index) const
{
    const int n = static_cast<int>(numberOfViewsPerRow());
    const int column = index % n;
    const int row = index / n;
    // With three columns, index 4 is column 1 of row 1. Cells of 100 by 50 and a gap of 16 put it
    // at x 120, y 62.
    return QRectF((glutWidth() + cellWidth) * column + 4, row * (cellHeight + 8) + 4, cellWidth, cellHeight);
}

// Only records and attaches the view. Callers must first rule out null views and identifiers
// already held, and refresh afterwards to give the cell its frame.
void ZVClockCombinedMiniModeContentView::file(platform::View* view, const QString& identifier)
{
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_unitViews.insert(identifier, view);
    if (!m_unitViewsOrder.contains(identifier))
        m_unitViewsOrder.prepend(identifier);
    addSubview(view);
}

void ZVClockCombinedMiniModeContentView::addViewForBundleIdentifierIsAnimated(
    platform::View* view, const QString& identifier, bool)
{
    if (!view || identifier.isEmpty() || view->superview() == this || m_unitViews.contains(identifier))
        return;
    file(view, identifier);
    refreshViewConstraints();
}

void ZVClockCombinedMiniModeContentView::removeViewForIdentifierIsAnimated(const QString& identifier, bool)
{
    removeAllObjectedForBundleIdentifier(identifier);
    refreshViewConstraints();
}

// The given order and the animation flag are not used here; new cells go to the front.
void ZVClockCombinedMiniModeContentView::modifyViewsWithAddAndRemoveWithOrderIsAnimated(
    const QList<ViewIdentifierDico>& additions, const QStringList& removals, const QStringList&, bool)
{
    for (const ViewIdentifierDico& dico : additions)
        if (dico.view && !dico.bundleIdentifier.isEmpty() && !m_unitViews.contains(dico.bundleIdentifier))
            file(dico.view, dico.bundleIdentifier);
    for (const QString& id : removals)
        removeAllObjectedForBundleIdentifier(id);
    // One refresh after the whole batch places the cells once instead of after each change.
    refreshViewConstraints();
}

void ZVClockCombinedMiniModeContentView::refreshViewConstraints()
{
    // Cells are frame-placed in grid order; the grid's height is held by one constraint.
    for (int i = 0; i < m_unitViewsOrder.size(); ++i)
        if (platform::View* cell = m_unitViews.value(m_unitViewsOrder.at(i)))
            cell->setLayoutGeometry(cellRect(i));
    if (m_totalViewHeightConstraint) {
        const int n = static_cast<int>(numberOfViewsPerRow());
        // Rounds up to whole rows: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows.
        const qsizetype rows = (m_unitViewsOrder.size() + n - 1) / n;
        m_totalViewHeightConstraint->setConstant(rows * (cellHeight + 8) + 4);
        m_totalViewHeightConstraint->setActive(!m_unitViewsOrder.isEmpty());
    }
    // The column count may have changed, so the stored limit can now mean a different number of
    // rows.
    setMaxVisibleViews(m_maxVisibleViews);
    updateVisibilityiOS();
    updateVisibleNonVisibleViews();
}

void ZVClockCombinedMiniModeContentView::setMaxVisibleViews(qint64 count)
{
    m_maxVisibleViews = count;
    const qint64 k = std::max<qint64>(0, std::min<qint64>(count, m_unitViewsOrder.size()));
    // Kept as a double so that k / n is not cut off before ceil: 5 cells in 3 columns need 2 rows.
    // With a limit of 0 the wanted height comes to 0.
    const double n = numberOfViewsPerRow();
    const float height = static_cast<float>((unitViewHeight() + 8) * std::ceil(k / n) + 8);
    setWantedHeight(height - 8);
}

void ZVClockCombinedMiniModeContentView::setIsOnlyFirstRowVisible(bool only)
{
    m_isOnlyFirstRowVisible = only;
    updateVisibilityiOS();
}

void ZVClockCombinedMiniModeContentView::updateVisibilityiOS()
{
    const int n = static_cast<int>(numberOfViewsPerRow());
    // The first row is the first n cells, so this has to run again whenever the column count
    // changes.
    for (int i = 0; i < m_unitViewsOrder.size(); ++i)
        if (platform::View* cell = m_unitViews.value(m_unitViewsOrder.at(i)))
            cell->setVisible(!m_isOnlyFirstRowVisible || i < n);
}

void ZVClockCombinedMiniModeContentView::mouseDragged(QMouseEvent*)
{
    // No reordering in the grid; a held press does nothing more.
}

void ZVClockCombinedMiniModeContentView::qxlayout()
{
    ZVClockCombinedCommonContentView::qxlayout();
    const float width = static_cast<float>(bounds().width());
    // Only the width affects the columns. The check also stops a loop, since a refresh changes the
    // height and the resize that follows leads back here.
    if (width != m_lastContentWidth) {
        m_lastContentWidth = width;
        refreshViewConstraints();
    }
}

void ZVClockCombinedMiniModeContentView::resizeEvent(QResizeEvent* event)
{
    ZVClockCombinedCommonContentView::resizeEvent(event);
    qxlayout();
}

void ZVClockCombinedMiniModeContentView::removeCustomControl()
{
    clearTimer();
    removeRowsAndTotalExtent();
    releaseConstraintsAndTables();
}
