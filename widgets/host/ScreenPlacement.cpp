/*
 * Moves a widget's rectangle onto a screen: it is clamped into each available area in turn, and
 * the result that moved least, counted as horizontal plus vertical distance, wins.
 */
#include "widgets/host/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace widgethost {

QPoint ScreenPlacement::clamped(QPoint position, QSize size)
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return clamped(position, size, areas);
}

QPoint ScreenPlacement::clamped(QPoint position, QSize size, const QList<QRect>& areas)
{
    // In 64 bits: a position near the end of the range plus the widget's size must not wrap.
    const auto into = [](qint64 value, qint64 low, qint64 length, qint64 room) {
        // A widget larger than the area has no room to move and stands at its left or top edge.
        // One at 1800, 300 wide, on an area of 1920 from 0 moves to 1620.
        return std::clamp(value, low, low + std::max<qint64>(0, room - length));
    };
    QPoint best = position;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        const qint64 x = into(position.x(), area.left(), size.width(), area.width());
        const qint64 y = into(position.y(), area.top(), size.height(), area.height());
        const qint64 distance = std::abs(x - position.x()) + std::abs(y - position.y());
        // On a tie the earlier area stays; with no areas the position comes back unchanged.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = QPoint(int(x), int(y));
        }
    }
    return best;
}

} // namespace widgethost
