/*
 * Paints a push button and turns a left press and release into a call of its action. The setters
 * store a value and ask for a repaint, a new measurement or both, and drawRect reads that state
 * together with the pressed flag. A press sets the flag, and a release or a change of the enabled
 * state clears it, so a press does not outlast the button being disabled.
 */
#include "platform/ui/touchstrip/TouchBarButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
QColor standardBezel()
{
    return QColor(0x4a, 0x4a, 0x4d);
}
} // namespace

TouchBarButton::TouchBarButton(QWidget* parent)
    : View(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TouchBarButton::setTitle(const QString& title)
{
    m_title = title;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TouchBarButton::setImage(const QImage& image)
{
    m_image = image;
    setNeedsDisplay();
}

void TouchBarButton::setTemplate(bool isTemplate)
{
    m_isTemplate = isTemplate;
    setNeedsDisplay();
}

void TouchBarButton::setBezelColor(const QColor& color)
{
    m_bezelColor = color;
    setNeedsDisplay();
}

void TouchBarButton::setWidth(double width)
{
    m_width = width;
    invalidateIntrinsicContentSize();
}

QSizeF TouchBarButton::intrinsicContentSize() const
{
    // A positive set width wins over the content. Otherwise the title gets 24 of extra room and
    // the result is at least 44: a title 10 wide gives 44, one 60 wide gives 84.
    if (m_width > 0)
        return QSizeF(m_width, height);
    const double text = QFontMetricsF(font()).horizontalAdvance(m_title);
    return QSizeF(std::max(text + 24, 44.0), height);
}

void TouchBarButton::performClick()
{
    // An empty std::function throws when called, so a button without an action has to stop here.
    if (isEnabled() && m_action)
        m_action();
}

void TouchBarButton::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(QPointF(0, 0), size()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor bezel = m_bezelColor.isValid() ? m_bezelColor : standardBezel();
    // A bezel of alpha 0 gets neither the lighter shade nor the fill below, so such a button looks
    // the same when pressed.
    if (m_pressed && bezel.alpha() > 0)
        bezel = bezel.lighter(135);
    if (bezel.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter.fillPath(path, bezel);
    }
    const double contentAlpha = isEnabled() ? 1.0 : 0.35;
    if (!m_image.isNull()) {
        // Pixels divided by the device pixel ratio give the size to draw: an image of 80 by 40
        // pixels at ratio 2 covers 40 by 20.
        const QSizeF imageSize = m_image.size() / m_image.devicePixelRatio();
        const QRectF target(
            QPointF((box.width() - imageSize.width()) / 2, (box.height() - imageSize.height()) / 2),
            imageSize);
        // The tint goes onto a copy, which QImage detaches on the first write, so m_image keeps
        // its own colours.
        QImage shown = m_image;
        if (m_isTemplate) {
            // A template image keeps only its shape; the strip's label colour fills it.
            QPainter tint(&shown);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(shown.rect(), Qt::white);
        }
        painter.setOpacity(contentAlpha);
        painter.drawImage(target, shown);
        painter.setOpacity(1);
        return;
    }
    QColor text(Qt::white);
    text.setAlphaF(contentAlpha);
    painter.setPen(text);
    const QFontMetricsF metrics(font());
    painter.drawText(box.adjusted(6, 0, -6, 0), Qt::AlignCenter,
        metrics.elidedText(m_title, Qt::ElideRight, box.width() - 12));
}

void TouchBarButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        View::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    setNeedsDisplay();
    event->accept();
}

void TouchBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    // A release outside the button still ends the press, but runs no action.
    m_pressed = false;
    setNeedsDisplay();
    event->accept();
    if (rect().contains(event->position().toPoint()))
        performClick();
}

void TouchBarButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_pressed = false;
        setNeedsDisplay();
    }
    View::changeEvent(event);
}

} // namespace platform
