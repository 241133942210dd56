/*
 * Turns a status into the fill colour and outline of an LED. The wanted shape and the shape last
 * built are kept apart, so that a new status rebuilds the path only when the shape differs.
 */
#include "app/preferences/clock/QXButtonBusinessHourLayer.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/interfacekit/palette/QXColor.h"

void QXButtonBusinessHourLayer::setLedcolor(qint32 status)
{
    m_ledcolor = status;
    if (status >= 0 && status <= 2) {
        setLedShape(status);
        m_fill = status == 0 ? QXColor::ledGreenColor()
            : status == 1    ? QXColor::ledAmberColor()
                             : QXColor::ledRedColor();
    }
    // The starting NoShape matches no wanted shape, so the first call builds a path even before
    // any bounds are set.
    if (m_currentShape != m_ledShape)
        updateShape();
}

void QXButtonBusinessHourLayer::setLedShape(qint32 code)
{
    const RBPrefAccessibilityModel* accessibility = QXPreferencesModel::sharedInstance().accessibilityModel();
    // Without an accessibility model the LED is a square, as when the setting is off.
    m_ledShape = accessibility && accessibility->differentiateWithoutColor() ? code : Square;
}

void QXButtonBusinessHourLayer::setBounds(const QRectF& bounds)
{
    m_bounds = bounds;
    updateShape();
}

void QXButtonBusinessHourLayer::updateShape()
{
    m_currentShape = m_ledShape;
    const double w = m_bounds.width();
    const double h = m_bounds.height();
    QPainterPath path;
    if (m_currentShape == Square) {
        path.addRoundedRect(QRectF(0, 0, w, h), 1.0, 1.0);
    } else if (m_currentShape == Triangle) {
        // In a 14 by 14 box the corners are 7,0 then 14,14 then 0,14, so the point is at the top.
        path.moveTo(w / 2, 0);
        path.lineTo(w, h);
        path.lineTo(0, h);
        path.closeSubpath();
    } else {
        // A radius of half the width makes a circle of square bounds: 7 for a width of 14.
        path.addRoundedRect(QRectF(0, 0, w, h), w * 0.5, w * 0.5);
    }
    m_path = path;
}
