#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QPointF>

// A strip along the top of a borderless window by which the user drags the window.
class QXFakeTitleBar : public QXViewLight {
    Q_OBJECT
public:
    explicit QXFakeTitleBar(QWidget* parent = nullptr);

    QPointF initialLocation() const { return m_initialLocation; }
    // The new window origin for a drag, in upward screen coordinates (origin at the lower left):
    // the mouse minus the initial offset, kept from rising so far that the bar would leave the top
    // of the screen.
    static QPointF draggedWindowOrigin(
        const QPointF& mouse, const QPointF& initialLocation, const QRectF& screenFrame, double barHeight);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF m_initialLocation;
};
