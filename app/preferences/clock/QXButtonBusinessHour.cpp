/*
 * Draws a half-hour LED and speaks its time and status. The button holds the status and passes it
 * to its layer, which works out the fill and the outline that paintEvent then uses. Changes of
 * status go through setLedcolor, so that the layer, the spoken name and the picture stay in step.
 */
#include "app/preferences/clock/QXButtonBusinessHour.h"

#include "app/core/texts/QXMessagesObject.h"

#include <QPainter>

QXButtonBusinessHour::QXButtonBusinessHour(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setLedcolor(0);
}

// Any number is accepted: one outside 0 to 2 is kept and spoken as "Unknown", while the layer
// leaves the LED looking as it did.
void QXButtonBusinessHour::setLedcolor(qint32 status)
{
    m_ledcolor = status;
    m_layer.setLedcolor(status);
    updateAccessibleName();
    update();
}

void QXButtonBusinessHour::refreshLed()
{
    // The same status is sent again because the layer reads the palette and the accessibility
    // setting only when it is given one.
    m_layer.setLedcolor(m_ledcolor);
    m_layer.updateShape();
    update();
}

void QXButtonBusinessHour::goToNextLedStatus()
{
    // From 2 the sum is 3, and 3 % 3 is 0, which closes the circle.
    if (m_ledcolor >= 0 && m_ledcolor <= 2)
        setLedcolor((m_ledcolor + 1) % 3);
}

void QXButtonBusinessHour::setReadableTimeString(const QString& text)
{
    m_readableTimeString = text;
    updateAccessibleName();
}

QString QXButtonBusinessHour::stringStatusFor(qint32 status)
{
    switch (status) {
    case 0:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Business Hours"));
    case 1:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Outside Business Hours"));
    case 2:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Do Not Disturb"));
    default:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Unknown"));
    }
}

QString QXButtonBusinessHour::stringStatus() const
{
    return stringStatusFor(m_ledcolor);
}

QString QXButtonBusinessHour::accessibilityLabel() const
{
    // Both places are filled in one pass, so a "%2" inside the time text would not be replaced.
    return QStringLiteral("%1, %2").arg(m_readableTimeString, stringStatus());
}

void QXButtonBusinessHour::updateAccessibleName()
{
    setAccessibleName(accessibilityLabel());
    setToolTip(accessibilityLabel());
}

void QXButtonBusinessHour::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // An 18 by 18 button gets a 14 by 14 LED, which leaves 2 pixels on each side.
    const double side = std::min(width(), height()) - 4.0;
    m_layer.setBounds(QRectF(0, 0, side, side));
}

void QXButtonBusinessHour::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF led = m_layer.bounds();
    // The layer's path starts at 0,0, so the painter is moved to centre it: (18 - 14) / 2 = 2
    // pixels each way.
    painter.translate((width() - led.width()) / 2.0, (height() - led.height()) / 2.0);
    painter.setOpacity(isDown() ? 0.7 : 1.0);
    painter.setPen(QPen(QColor(0, 0, 0, 26), 0.5));
    painter.setBrush(m_layer.fillColor());
    painter.drawPath(m_layer.path());
    if (hasFocus()) {
        // Back to full strength, so the focus ring does not fade while the button is pressed.
        painter.setOpacity(1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawRoundedRect(led.adjusted(-1.5, -1.5, 1.5, 1.5), 2, 2);
    }
}
