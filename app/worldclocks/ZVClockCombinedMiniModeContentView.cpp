#include "app/worldclocks/ZVClockCombinedMiniModeContentView.h"

#include <cmath>

double ZVClockCombinedMiniModeContentView::numberOfViewsPerRow() const
{
    if (unitViewsOrder().isEmpty())
        return 1;
    return std::max(1.0, std::floor(bounds().width() / cellWidth));
}

float ZVClockCombinedMiniModeContentView::glutWidth() const
{
    const int n = static_cast<int>(numberOfViewsPerRow());
    if (n <= 1)
        return 0;
    return static_cast<float>(std::floor((bounds().width() - 18 - n * cellWidth) / (n - 1)));
}

QRectF ZVClockCombinedMiniModeContentView::slotRect(int index) const
{
    const int n = static_cast<int>(numberOfViewsPerRow());
    const int column = index % n;
    const int row = index / n;
    const double x = (glutWidth() + cellWidth) * column + 4;
    return QRectF(x, row * (cellHeight + 8) + 4 - scrollOffset(), cellWidth, cellHeight);
}

void ZVClockCombinedMiniModeContentView::placeRows(double duration)
{
    ZVClockCombinedContentView::placeRows(duration);
    const int n = static_cast<int>(numberOfViewsPerRow());
    for (int i = 0; i < unitViewsOrder().size(); ++i)
        if (platform::View* view = viewForIdentifier(unitViewsOrder().at(i)))
            view->setVisible(!m_isOnlyFirstRowVisible || i < n);
}

void ZVClockCombinedMiniModeContentView::setIsOnlyFirstRowVisible(bool only)
{
    m_isOnlyFirstRowVisible = only;
    placeRows(0);
}

void ZVClockCombinedMiniModeContentView::applyMaxVisibleViews()
{
    const qint64 k = std::min<qint64>(maxVisibleViews(), unitViewsOrder().size());
    const double h = unitViewsOrder().isEmpty() ? 0 : cellHeight;
    const double n = numberOfViewsPerRow();
    const float height = static_cast<float>((h + 8) * std::ceil(std::max<qint64>(0, k) / n) + 8);
    setWantedHeight(height - 8);
}
