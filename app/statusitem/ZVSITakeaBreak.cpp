/*
 * Draws the break cycle as a status item picture and turns clicks into a change of the stored
 * on/off setting. Bindings on the shared engine feed progress and phase into two setters, which
 * store the value and have the picture built again; painting then just shows the stored image. A
 * click writes the preference and draws nothing itself, so the picture changes when the engine's
 * values come back through the bindings. Geometry is worked out with y growing upwards.
 */
#include "app/statusitem/ZVSITakeaBreak.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "platform/core/QXBinding.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

ZVSITakeaBreak::ZVSITakeaBreak(QWidget* parent)
    : ZVSICommonItem(parent)
{
    ZVTakeABreak& engine = ZVTakeABreak::sharedInstance();
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("elapsedTimePercentage"), &engine, QStringLiteral("elapsedTimePercentage"));
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("currentTimerType"), &engine, QStringLiteral("currentTimerType"));
}

// Undoes the constructor's two bindings, so later engine changes no longer reach the setters. A
// binding added there needs its counterpart here.
void ZVSITakeaBreak::removeCustomControl()
{
    ZVSICommonItem::removeCustomControl();
    qxunbindToObjectWithKeyPath(this, QStringLiteral("elapsedTimePercentage"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("currentTimerType"));
}

void ZVSITakeaBreak::setElapsedTimePercentage(double value)
{
    m_elapsed = value;
    // Progress is compared in hundredths: 0.426 becomes 0.43 and redraws, then 0.431 also gives
    // 0.43 and stops here, leaving the tool tip alone too. The exact value is already stored, and
    // the pie uses that one.
    const float rounded = float(std::round(value * 100) / 100);
    if (rounded == m_drawnElapsedTime)
        return;
    m_drawnElapsedTime = rounded;
    // Several steps within one turn of the event loop share one queued redraw. The flag is cleared
    // before drawing, so a change that arrives during the redraw can queue another.
    if (!m_updatePending) {
        m_updatePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_updatePending = false;
                updateComplication();
            },
            Qt::QueuedConnection);
    }
    updateToolTip();
}

void ZVSITakeaBreak::setCurrentTimerType(qint64 type)
{
    m_type = type;
    if (type == ZVTakeABreak::Idle)
        setToolTip(QString());
    // The phase picks both the glyph and the pie's colour, so this redraws at once, even when the
    // progress has not moved by a hundredth.
    updateComplication();
}

QString ZVSITakeaBreak::toolTipForRemainingTime(double seconds)
{
    // Fractions of a second are cut off: 3725.9 gives 01:02:05. Hours wrap at a full day, so 86400
    // reads 00:00:00.
    const qint64 s = qint64(seconds);
    const qint64 hours = (s % 86400) / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 secs = s % 60;
    const QString title = QCoreApplication::translate("Zonavia", "Remaining time") + QLatin1Char(':');
    return QStringLiteral("%1 %2:%3:%4")
        .arg(title)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

void ZVSITakeaBreak::updateToolTip()
{
    setToolTip(toolTipForRemainingTime(ZVTakeABreak::sharedInstance().remainingTime()));
}

QString ZVSITakeaBreak::accessibilityLabel() const
{
    if (ZVTakeABreak::sharedInstance().isTakeABreakOn())
        return QString::asprintf("Take a Break %.0f%%", double(m_drawnElapsedTime) * 100);
    return QStringLiteral("Take a Break Off");
}

void ZVSITakeaBreak::updateComplication()
{
    // The new image must be in place before the base class carries on with the update.
    setImageToDraw(updateImage());
    ZVSICommonItem::updateComplication();
}

QRectF ZVSITakeaBreak::outerRect() const
{
    const QSizeF size = moduleSize();
    // At the module's width of 26 the diameter is at most 15, which leaves 5.5 free on either
    // side; a low menu bar makes it smaller.
    const float d = std::min(float(size.width() - 3 - 8), float(size.height() - 3));
    return QRectF((size.width() - d) / 2, (size.height() - d) / 2, d, d);
}

QColor ZVSITakeaBreak::progressColor(qint64 type)
{
    switch (type) {
    case ZVTakeABreak::ShortBreak:
        return QXColor::ledAmberColor();
    case ZVTakeABreak::LongBreak:
        return QXColor::ledRedColor();
    default:
        return QXMenubarColors::sharedInstance().qxStatusLabelColor();
    }
}

QImage ZVSITakeaBreak::updateImage() const
{
    const qreal s = itemContentScale();
    const qreal f = roundBitmapFactor();
    QImage image = newBitmap(moduleSize(), s, f);
    if (image.isNull())
        return image;
    QPainter painter;
    beginBitmapPainter(painter, image, s);
    const QColor label = QXMenubarColors::sharedInstance().qxStatusLabelColor();
    const QRectF outer = outerRect();
    // Two insets, 1.5 and then 1, keep the disc clear of the ring's stroke: a ring 15 across holds
    // a disc 10 across.
    const QRectF disc = innerRect().adjusted(1, 1, -1, -1);
    if (m_type != ZVTakeABreak::Idle) {
        QColor back = label;
        back.setAlphaF(0.1f);
        QPainterPath discPath;
        discPath.addEllipse(disc);
        painter.fillPath(discPath, back);
        // The open ring: from twelve o'clock clockwise round to the upper left, leaving a gap.
        QPainterPath ring;
        // Qt's arc angles run the other way round once y grows upwards: -90 is twelve o'clock and
        // positive sweeps turn clockwise.
        ring.arcMoveTo(outer, -90);
        ring.arcTo(outer, -90, 310);
        QPen pen(label, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.strokePath(ring, pen);
        QPainterPath pie;
        pie.moveTo(disc.center());
        // Starting from the centre makes the arc a wedge: 0.25 sweeps 90 degrees. The clamp keeps
        // progress outside 0 to 1 from sweeping backwards or past a full turn.
        pie.arcTo(disc, -90, 360 * qBound(0.0, m_elapsed, 1.0));
        pie.closeSubpath();
        painter.fillPath(pie, progressColor(m_type));
    } else {
        // The timer off: a ring open at the upper left, a tick at twelve and a hand to the upper left.
        painter.translate(1.5, 0);
        // With the shift of 1.5 the dial's centre lands at 3 + 8.5 + 1.5 = 13, the middle of the
        // 26 wide module.
        const QRectF dial(3.0, 2.0, 17.0, 17.0);
        QPainterPath ring;
        ring.arcMoveTo(dial, -110);
        ring.arcTo(dial, -110, 310);
        QPen pen(label, 1.2);
        pen.setCapStyle(Qt::RoundCap);
        painter.strokePath(ring, pen);
        const QPointF centre = dial.center();
        QPainterPath marks;
        marks.moveTo(centre.x(), dial.top() + dial.height());
        marks.lineTo(centre.x(), dial.top() + dial.height() - 3);
        marks.moveTo(centre);
        marks.lineTo(centre.x() - 4.5, centre.y() + 4.5);
        painter.strokePath(marks, pen);
    }
    return image;
}

void ZVSITakeaBreak::drawItem(QPainter& painter) const
{
    drawImageShifted(painter);
}

void ZVSITakeaBreak::mousePressEvent(QMouseEvent* event)
{
    // Shift must be the sole modifier, keypad aside; Ctrl+Shift still counts as a click.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        event->ignore(); // travels up to the row, which starts a reorder drag
        return;
    }
    m_isClickDown = true;
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setIsTakeABreakOn(!menus->isTakeABreakOn());
    event->accept();
}

void ZVSITakeaBreak::mouseReleaseEvent(QMouseEvent* event)
{
    // Takes the release that belongs to a press handled here. After a Shift press the flag is
    // unset, so the release goes up to the row as the press did.
    if (m_isClickDown) {
        m_isClickDown = false;
        event->accept();
        return;
    }
    event->ignore();
}
