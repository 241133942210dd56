/*
 * Keeps a three-valued state beside QAbstractButton's two-valued checked flag and paints the box
 * from it. Changes come in through setCheckBoxState(), which updates the flag, or through
 * setChecked(), which reaches checkStateSet() and updates the state. Both ways end in a repaint,
 * and both on and mixed count as checked.
 */
#include "app/calendar/QXCheckButtonCalendar.h"

#include "app/core/shell/QXOSVersion.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QPainter>
#include <QPainterPath>

QXCheckButtonCalendar::QXCheckButtonCalendar(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QXCheckButtonCalendar::setCheckBoxState(int state)
{
    if (state == m_checkBoxState)
        return;
    // Stored before setChecked(), whose checkStateSet() hook then finds -1 on a checked button and
    // leaves it mixed.
    m_checkBoxState = state;
    // The button's own checked state is what a screen reader hears.
    const QSignalBlocker blocker(this);
    // The blocker silences toggled(); a click is still heard through clicked(), which is emitted
    // after nextCheckState() returns.
    setChecked(state != offState);
    update();
}

void QXCheckButtonCalendar::incrementCheckBoxState()
{
    setCheckBoxState(m_checkBoxState == onState ? offState : onState);
}

void QXCheckButtonCalendar::checkStateSet()
{
    // Two values cannot tell mixed from on, so a checked button keeps a mixed state it already
    // has.
    const int wanted = isChecked() ? (m_checkBoxState == mixedState ? mixedState : onState) : offState;
    if (wanted != m_checkBoxState) {
        m_checkBoxState = wanted;
        update();
    }
}

QColor QXCheckButtonCalendar::buttonColor() const
{
    // Until a colour is set, the tint is looked up at each painting and so follows its changes.
    return m_buttonColor.value_or(QXColor::tintColor());
}

void QXCheckButtonCalendar::setButtonColor(const QColor& color)
{
    m_buttonColor = color;
    update();
}

void QXCheckButtonCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 leaves room for the focus ring: a widget 18 wide gives a frame of 14.
    drawBackgroundInFrame(painter, QRectF(rect()).adjusted(2, 2, -2, -2));
    if (hasFocus()) {
        QPen focus(QXColor::tintColor(), 1.5);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
}

void QXCheckButtonCalendar::drawBackgroundInFrame(QPainter& painter, const QRectF& frame)
{
    m_checkboxRadius = QXOSVersion::OSVersion() < 16 ? 4.0f : 6.0f;
    const QColor color = buttonColor();
    const double w = frame.width();
    painter.save();
    // Designed in a square of 28 units (y down here, the mirror of the design's y up), centred.
    const float scale = float(w - 4.0) / 30.0f;
    painter.translate(frame.center());
    painter.scale(scale, scale);
    // Shifting by half of 28 puts the design's middle, (14, 14), on the frame's centre.
    painter.translate(-14, -14);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, 28, 28), m_checkboxRadius, m_checkboxRadius);
    if (m_checkBoxState != offState)
        painter.fillPath(box, color);
    painter.setPen(QPen(color, m_checkBoxState != offState ? 1.0 : 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(box);
    if (m_checkBoxState != offState) {
        QPainterPath mark;
        if (m_checkBoxState == mixedState) {
            // Flipped from y up: a bar 5 high at 11 from the bottom has its top at 28 - 11 - 5 =
            // 12.
            mark.addRoundedRect(QRectF(5, 28 - 11 - 5, 18, 5), 3, 3);
        } else {
            mark.moveTo(6.0, 14.5);
            mark.lineTo(8.5, 12.0);
            mark.lineTo(12.0, 15.5);
            mark.lineTo(20.0, 7.0);
            mark.lineTo(22.5, 9.5);
            mark.lineTo(12.0, 20.5);
            mark.closeSubpath();
        }
        painter.fillPath(mark.translated(0, 1), QColor(0, 0, 0, 51)); // the mark's shadow
        painter.fillPath(mark, Qt::white);
        // The dark outline comes last, so that it lies over the coloured edge and the fill.
        painter.setPen(QPen(QColor(0, 0, 0, 51), 1.5));
        painter.drawPath(box);
    }
    painter.restore();
}
