#pragma once

#include <QtGlobal>

// The placement engine of one calendar column. Nine column views stand for the endless row of
// columns: from the calendar's pan distance each works out which column index it shows and where
// it stands, so a column that leaves one side comes back on the other, like a carousel. Pan
// distances before the origin (negative) place the columns the same way as positive ones.
class KVCalendarColumnObjectLayout {
public:
    struct Placement {
        qint64 columnNumber = -100;
        qint64 stackPosition = 0;
        double internalLeftPosition = -1;
    };

    static constexpr qint64 kVisibleColumns = 7;
    static constexpr qint64 kTotalColumns = kVisibleColumns + 2;

    // The column's number among the nine, -1 to 7.
    qint64 initialColumnNumber() const { return m_initialColumnNumber; }
    void setInitialColumnNumber(qint64 initial) { m_initialColumnNumber = initial; }

    // Where the column stands for a pan distance and a column width (in points).
    static Placement placementFor(qint64 initialColumnNumber, double panDistance, double columnWidth);
    // A column is on screen when its leading offset lies in [-0.5, gridWidth - 0.5).
    static bool isVisible(double internalLeftPosition, double gridWidth);

    // Stores a new pan distance; answers whether it differed (and so the column must move).
    bool setPanDistance(double panDistance);
    void clearPanDistance() { m_panDistance = -1; }
    double panDistance() const { return m_panDistance; }
    Placement placement(double columnWidth) const
    {
        return placementFor(m_initialColumnNumber, m_panDistance, columnWidth);
    }

private:
    qint64 m_initialColumnNumber = 0;
    double m_panDistance = -1;
};
