/*
 * Draws the take-a-break cycle as the picture of a touch strip button: a ring around a pie that
 * fills with the elapsed share, coloured by phase, or the button's own image while idle.
 * completeInit keeps that image and binds the two properties here to the engine's. Progress
 * changes are rounded and queued, phase changes redraw at once, and the event filter redraws on
 * resize and show; all of them end in updateComplication, which takes a running phase's picture
 * from updateImage.
 */
#include "app/takeabreak/QXButtonTakeABreak.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/touchstrip/TouchBarButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

QXButtonTakeABreak::QXButtonTakeABreak(platform::TouchBarButton* button)
    : QObject(button)
    , m_button(button)
{
    if (button)
        button->installEventFilter(this);
}

QXButtonTakeABreak::~QXButtonTakeABreak()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("elapsedTimePercentage"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("currentTimerType"));
}

QString QXButtonTakeABreak::qxDescription()
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("Take a Break"));
}

void QXButtonTakeABreak::completeInit(ZVTakeABreak* engine)
{
    // Taken before any phase is drawn: updateComplication replaces the button's image, and going
    // idle has to bring this one back.
    if (m_button)
        m_offImage = m_button->image();
    if (!engine)
        return;
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("elapsedTimePercentage"), engine, QStringLiteral("elapsedTimePercentage"));
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("currentTimerType"), engine, QStringLiteral("currentTimerType"));
}

void QXButtonTakeABreak::setElapsedTimePercentage(double value)
{
    m_elapsed = value;
    // Only whole percents count as a change: 0.251 and 0.254 both round to 0.25, so the second
    // queues nothing, while 0.256 gives 0.26 and does.
    const float rounded = float(std::round(value * 100) / 100);
    if (rounded == m_drawnElapsedTime)
        return;
    m_drawnElapsedTime = rounded;
    if (m_redrawPending)
        return;
    // Further changes before the queued call runs share it, and it draws from the m_elapsed of
    // that moment.
    m_redrawPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redrawPending = false;
            updateComplication();
        },
        Qt::QueuedConnection);
}

void QXButtonTakeABreak::setCurrentTimerType(qint64 type)
{
    m_type = type;
    updateComplication();
}

bool QXButtonTakeABreak::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button.data() && event->type() == QEvent::Resize
        && QRectF(m_button->rect()) != m_oldBounds) {
        m_oldBounds = QRectF(m_button->rect());
        updateComplication();
    }
    if (watched == m_button.data() && event->type() == QEvent::Show)
        updateComplication();
    return QObject::eventFilter(watched, event);
}

void QXButtonTakeABreak::updateComplication()
{
    // A hidden button draws nothing; showing it again redraws.
    if (!m_button || !m_button->isVisible())
        return;
    ++m_redraws;
    const bool idle = m_type == ZVTakeABreak::Idle;
    m_button->setTemplate(idle);
    const QSizeF size
        = m_button->size().isEmpty() ? QSizeF(m_button->intrinsicContentSize()) : QSizeF(m_button->size());
    m_button->setImage(idle ? m_offImage : updateImage(size, m_button->devicePixelRatioF()));
}

QImage QXButtonTakeABreak::updateImage(const QSizeF& size, qreal scale) const
{
    if (m_type == ZVTakeABreak::Idle)
        return m_offImage;
    const int w = int(size.width());
    const int h = int(size.height());
    if (w <= 0 || h <= 0 || scale <= 0)
        return QImage();
    QImage image(int(w * scale), int(h * scale), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins leave a square for the ring: a 60 by 30 button gives min(43.5, 21.5) = 21.5,
    // with its corner at 19.25, 4.25.
    const double d = std::min(float(w - 16.5), float(h - 8.5));
    const QRectF outer((w - d) / 2, (h - d) / 2, d, d);
    const QRectF disc = outer.adjusted(2.5, 2.5, -2.5, -2.5);
    QPainterPath discPath;
    discPath.addEllipse(disc);
    painter.fillPath(discPath, QColor(255, 255, 255, 51));
    // The open ring: from twelve o'clock clockwise round to the upper left (y grows downwards here).
    QPainterPath ring;
    ring.arcMoveTo(outer, 90);
    // Ends at 90 - 310 = -220, the same as 140 degrees, which leaves a gap of 50 degrees.
    ring.arcTo(outer, 90, -310);
    QPen pen(Qt::white, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(ring, pen);
    painter.save();
    QPainterPath pie;
    pie.moveTo(disc.center());
    // A negative sweep runs clockwise: 0.25 elapsed gives -90, a wedge from twelve to three
    // o'clock.
    pie.arcTo(disc, 90, -360 * std::clamp(m_elapsed, 0.0, 1.0));
    pie.closeSubpath();
    // Idle has already returned above, so white is the colour of work.
    QColor fill = Qt::white;
    if (m_type == ZVTakeABreak::ShortBreak)
        fill = QXColor::ledAmberColor();
    else if (m_type == ZVTakeABreak::LongBreak)
        fill = QXColor::ledRedColor();
    painter.fillPath(pie, fill);
    painter.restore();
    return image;
}
