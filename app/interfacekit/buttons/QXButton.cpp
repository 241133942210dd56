#include "app/interfacekit/buttons/QXButton.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXAccessibleControls.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// The box of a check box: 14 points square, 2 from the edge where reading starts, centred in height,
// on whole points so that its frame lies on whole pixels.
QRectF checkBoxFrameIn(const QRectF& rect, bool rightToLeft)
{
    const double side = 14;
    return QRectF(std::round(rightToLeft ? rect.right() - side - 2 : rect.left() + 2),
        std::round(rect.center().y() - side / 2), side, side);
}

constexpr double bezelRadius = 4.0;
constexpr double titlePadding = 10.0;
constexpr double imageTitleGap = 4.0;
} // namespace

QXButton::QXButton(QWidget* parent)
    : QXViewLight(parent)
{
    qxInstallAccessibleControls();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::Button));
    m_titleFont = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
    // The keys that press a button are its own, not the window's shortcuts'.
    platform::KeyTable::setOwnCombinations(this,
        { QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter), QKeyCombination(Qt::Key_Space) });
}

QXButton::~QXButton() = default;

void QXButton::awakeFromNib()
{
    qxLocalization();
    initControl();
    qxUINeedRefreshDueToDynamicFont();
}

void QXButton::qxLocalization()
{
    if (!m_title.isNull())
        setTitle(QXMessagesObject::QXLocalizeString(m_title));
}

void QXButton::initControl()
{
    m_controlInitialised = true;
    // An image reads after the title in a right-to-left interface; the base view already follows
    // the refresh notices.
    m_imageAfterTitle = isInterfaceRightToLeft();
    QXViewLight::initControl();
    updateAccessibility();
    setNeedsDisplay();
}

void QXButton::setTitle(const QString& title)
{
    if (m_title == title && m_title.isNull() == title.isNull())
        return;
    m_title = title;
    invalidateIntrinsicContentSize();
    updateGeometry();
    updateAccessibility();
    setNeedsDisplay();
}

void QXButton::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    invalidateIntrinsicContentSize();
    updateGeometry();
    setNeedsDisplay();
}

void QXButton::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    setNeedsDisplay();
}

void QXButton::setImage(const QImage& image)
{
    m_image = image;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void QXButton::setBordered(bool bordered)
{
    m_bordered = bordered;
    setNeedsDisplay();
}

void QXButton::setState(int state)
{
    state = state == Off ? Off : On;
    if (m_state == state)
        return;
    m_state = state;
    updateAccessibility();
    setNeedsDisplay();
    emit stateChanged(state);
}

void QXButton::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
    // Members change their opacity while highlighted in their layout pass.
    setNeedsLayout();
    layout();
}

void QXButton::setAccessibilityHelp(const QString& help)
{
    m_accessibilityHelp = help;
    updateAccessibility();
}

void QXButton::addTargetWithActionForControlEvents(QObject* target, Action action, unsigned)
{
    m_target = target;
    m_action = std::move(action);
}

void QXButton::sendAction()
{
    if (m_action)
        m_action(this);
}

void QXButton::performClick()
{
    if (!isEnabled())
        return;
    if (m_type == ButtonType::Switch || m_type == ButtonType::PushOnPushOff)
        setState(m_state == On ? Off : On);
    sendAction();
}

void QXButton::setIsVisible(bool visible)
{
    m_isVisible = visible;
    updateAccessibility();
}

void QXButton::qxUINeedRefreshDueToDynamicFont()
{
    // The whole title in the font of the button's text style; a nil or empty title keeps its font.
    if (m_title.isEmpty())
        return;
    setTitleFont(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(titleTextStyle()));
}

void QXButton::layout()
{
    QXViewLight::layout();
}

void QXButton::updateAccessibility()
{
    const QString label = isAccessibilityElement() ? accessibilityLabel() : QString();
    // A button without a label of its own (an image alone) keeps the name it was given.
    if (!label.isEmpty() || !isAccessibilityElement() || accessibleName() == m_nameFromLabel)
        setAccessibleName(label);
    m_nameFromLabel = label;
    setAccessibleDescription(m_accessibilityHelp);
}

QSizeF QXButton::intrinsicContentSize() const
{
    const QFontMetricsF metrics(m_titleFont);
    double width = m_title.isEmpty() ? 0 : metrics.horizontalAdvance(m_title);
    double height = metrics.height() + 6;
    if (!m_image.isNull()) {
        const QSizeF imageSize = m_image.deviceIndependentSize();
        width += imageSize.width() + (m_title.isEmpty() ? 0 : imageTitleGap);
        height = std::max(height, imageSize.height() + 4);
    }
    if (m_type == ButtonType::Switch)
        width += 18;
    return QSizeF(std::ceil(width + 2 * titlePadding), std::ceil(height));
}

QSize QXButton::sizeHint() const
{
    const QSizeF size = intrinsicContentSize();
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

QColor QXButton::bezelColor() const
{
    if (m_type == ButtonType::Switch)
        return QColor();
    if (isAccentFilled())
        return QXColor::accentFillColor(m_highlighted);
    // Unbordered buttons show a press by their opacity alone.
    if (!m_bordered)
        return QColor();
    // Pressed and hovered bezels stay faint enough for the label colour to read on them in every
    // window colour.
    if (m_highlighted)
        return QXColor::qxOctonaryLabelColor();
    if (m_hovered && isEnabled())
        return QXColor::qxNonaryLabelColor();
    return QXColor::darkerBackgroundOverlay();
}

bool QXButton::isAccentFilled() const
{
    return (m_type == ButtonType::PushOnPushOff || m_type == ButtonType::MomentaryPushIn) && m_state == On
        && m_bordered;
}

QColor QXButton::shownTitleColor() const
{
    if (m_titleColor.isValid())
        return m_titleColor;
    return isAccentFilled() ? QXColor::accentTextColor() : QXColor::qxLabelColor();
}

void QXButton::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled control is drawn faded as a whole.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF rect = bounds();
    drawBezel(painter, rect);
    drawContent(painter, rect);
    if (m_keyboardFocus && hasFocus() && focusPolicy() != Qt::NoFocus) {
        // Keyboard users see which control Space presses.
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QXColor::tintColor(), 1.5));
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 4, 4);
    }
}

void QXButton::drawBezel(QPainter& painter, const QRectF& rect)
{
    const QColor color = bezelColor();
    if (!color.isValid() || color.alpha() == 0)
        return;
    QPainterPath path;
    path.addRoundedRect(rect, bezelRadius, bezelRadius);
    painter.fillPath(path, color);
}

QRectF QXButton::checkBoxFrame() const
{
    return checkBoxFrameIn(bounds(), isInterfaceRightToLeft());
}

void QXButton::drawContent(QPainter& painter, const QRectF& rect)
{
    const QColor color = shownTitleColor();
    painter.setFont(m_titleFont);
    const QFontMetricsF metrics(m_titleFont);
    const double titleWidth = m_title.isEmpty() ? 0 : metrics.horizontalAdvance(m_title);
    QRectF content = rect;
    if (m_type == ButtonType::Switch) {
        // A check box: the box at the start of the reading direction, the title after it.
        const QRectF box = checkBoxFrameIn(rect, isInterfaceRightToLeft());
        const double side = box.width();
        const bool rtl = isInterfaceRightToLeft();
        QPainterPath boxPath;
        boxPath.addRoundedRect(box, 3, 3);
        painter.fillPath(boxPath, m_state == On ? QXColor::tintColor() : QXColor::darkerBackgroundOverlay());
        if (m_state != On) {
            // An empty box shows by its frame on every window colour: a line of one point drawn
            // inside the box, on whole pixels rather than smeared over two at half strength.
            QPainterPath outline;
            outline.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
            painter.setPen(QPen(QXColorContrast::controlOutline(), 1));
            painter.drawPath(outline);
        }
        if (m_highlighted)
            painter.fillPath(boxPath, QXColor::qxSenaryLabelColor());
        if (m_state == On) {
            QPen pen(QXColor::whiteColor(), 2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawPolyline(QPolygonF({ box.topLeft() + QPointF(3.5, 7.5),
                box.topLeft() + QPointF(6, 10.5), box.topLeft() + QPointF(10.5, 3.5) }));
        }
        content = rtl ? rect.adjusted(0, 0, -(side + 6), 0) : rect.adjusted(side + 6, 0, 0, 0);
        painter.setPen(color);
        painter.drawText(content, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m_title);
        return;
    }
    double imageWidth = 0;
    QSizeF imageSize;
    if (!m_image.isNull()) {
        imageSize = m_image.deviceIndependentSize();
        imageWidth = imageSize.width() + (m_title.isEmpty() ? 0 : imageTitleGap);
    }
    double x = rect.center().x() - (titleWidth + imageWidth) / 2;
    if (!m_image.isNull()) {
        const double imageX = m_imageAfterTitle ? x + titleWidth + imageTitleGap : x;
        painter.drawImage(
            QRectF(QPointF(imageX, rect.center().y() - imageSize.height() / 2), imageSize), m_image);
        if (!m_imageAfterTitle)
            x += imageWidth;
    }
    if (!m_title.isEmpty()) {
        painter.setPen(color);
        painter.drawText(
            QRectF(x, rect.top(), titleWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }
}

void QXButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QXViewLight::mousePressEvent(event);
        return;
    }
    m_pressTracking = true;
    setHighlighted(true);
}

void QXButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressTracking)
        setHighlighted(rect().contains(event->position().toPoint()));
    QXViewLight::mouseMoveEvent(event);
}

void QXButton::mouseReleaseEvent(QMouseEvent* event)
{
    platformMouseUp(event);
}

void QXButton::platformMouseUp(QMouseEvent* event)
{
    if (!m_pressTracking || event->button() != Qt::LeftButton)
        return;
    m_pressTracking = false;
    const bool inside = m_highlighted;
    setHighlighted(false);
    if (inside)
        performClick();
}

void QXButton::focusInEvent(QFocusEvent* event)
{
    // Only focus the keyboard moved here shows its ring: a click or a window coming to the front
    // gives focus too, and a ring there would only distract.
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
    QXViewLight::focusInEvent(event);
    setNeedsDisplay();
}

void QXButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QXViewLight::focusOutEvent(event);
    setNeedsDisplay();
}

void QXButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            performClick();
        event->accept();
        return;
    default:
        QXViewLight::keyPressEvent(event);
    }
}

void QXButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    setNeedsDisplay();
    QXViewLight::enterEvent(event);
}

void QXButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    setNeedsDisplay();
    QXViewLight::leaveEvent(event);
}

void QXButton::changeEvent(QEvent* event)
{
    QXViewLight::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        enabledDidChange();
}
