#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

// The LED of a half-hour button: its status picks the colour and, when the accessibility setting
// to tell statuses apart without colour is on, the shape (circle, triangle, square); otherwise
// every LED is a square. A status outside 0 to 2 keeps the colour and shape it had.
class QXButtonBusinessHourLayer {
public:
    enum Shape : qint32 { Circle = 0, Triangle = 1, Square = 2, NoShape = 3 };

    qint32 ledcolor() const { return m_ledcolor; }
    void setLedcolor(qint32 status);
    qint32 ledShape() const { return m_ledShape; }
    void setLedShape(qint32 code);
    qint32 currentShape() const { return m_currentShape; }
    QColor fillColor() const { return m_fill; }
    void setBounds(const QRectF& bounds);
    QRectF bounds() const { return m_bounds; }
    void updateShape();
    const QPainterPath& path() const { return m_path; }

private:
    qint32 m_ledcolor = 3;
    qint32 m_ledShape = Square;
    qint32 m_currentShape = NoShape;
    QColor m_fill = Qt::transparent;
    QRectF m_bounds;
    QPainterPath m_path;
};
