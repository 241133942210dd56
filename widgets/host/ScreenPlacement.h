#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace widgethost {

// Where a widget of a given size may stand: wholly on one of the screens.
class ScreenPlacement {
public:
    // The position moved the shortest way that puts the whole widget on the available area of a
    // screen (the nearest one); the position itself when it already is. Any position is taken,
    // up to the ends of the integer range.
    static QPoint clamped(QPoint position, QSize size);
    static QPoint clamped(QPoint position, QSize size, const QList<QRect>& areas);
};

} // namespace widgethost
