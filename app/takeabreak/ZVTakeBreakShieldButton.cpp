/*
 * Draws a fixed-size button as a title over a ring with a cross, and makes Return and Enter act
 * like a click. The base class handles the pointer, the Space key and the clicked signal; painting
 * reads the pressed and focus state from it.
 */
#include "app/takeabreak/ZVTakeBreakShieldButton.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

ZVTakeBreakShieldButton::ZVTakeBreakShieldButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(QXMessagesObject::QXLocalizeString(QStringLiteral("Cancel")));
    setAccessibleName(text());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ZVTakeBreakShieldButton::setIsForcedDark(bool value)
{
    m_isForcedDark = value;
    update();
}

// Title, ring and cross share this colour. Its opacity drops from 0.97 to 0.67 while the button is
// held down, which is the pressed feedback.
QColor ZVTakeBreakShieldButton::textColor() const
{
    QColor color = m_isForcedDark ? QColor(Qt::white) : QXColor::qxLabelColor();
    color.setAlphaF(isDown() ? 0.67f : 0.97f);
    return color;
}

void ZVTakeBreakShieldButton::keyPressEvent(QKeyEvent* event)
{
    // The base class does not treat these keys as a press by itself, so they are turned into a
    // click here; other keys go on to it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ZVTakeBreakShieldButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = textColor();
    const double w = width();
    const double h = height();
    // The ring and its cross sit 19 points above the bottom edge, the title in a band at the top.
    const QPointF centre(w / 2 - 1, h - 19);
    QPainterPath ring;
    // With the odd-even rule the area inside both circles stays empty, leaving a ring 15 - 13.6 =
    // 1.4 thick.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(centre, 15, 15);
    ring.addEllipse(centre, 13.6, 13.6);
    painter.fillPath(ring, color);
    QPen bar(color, 1.5);
    bar.setCapStyle(Qt::FlatCap);
    painter.setPen(bar);
    // Dividing by the square root of two turns a diagonal length into x and y steps of about 4.38,
    // so each arm ends 6.2 from the centre, well inside the ring.
    const double reach = 6.2 / 1.41421356;
    painter.drawLine(centre + QPointF(-reach, -reach), centre + QPointF(reach, reach));
    painter.drawLine(centre + QPointF(-reach, reach), centre + QPointF(reach, -reach));
    QFont font = this->font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, w, 20), Qt::AlignCenter, text());
    // The frame is inset by 1 because half of its 2-wide pen falls outside the path and would be
    // cut off at the widget's edge.
    if (hasFocus()) {
        QPen focus(palette().color(QPalette::Highlight), 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    }
}
