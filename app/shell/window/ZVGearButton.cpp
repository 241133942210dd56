#include "app/shell/window/ZVGearButton.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qint32 kGearIcon = 11;
} // namespace

ZVGearButton::ZVGearButton(QMenu* menu, QWidget* parent)
    : QAbstractButton(parent)
    , m_menu(menu)
{
    setObjectName(QStringLiteral("gearButton"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("More options menu")));
    setToolTip(accessibleName());
    connect(this, &QAbstractButton::clicked, this, &ZVGearButton::showMenu);
}

QMenu* ZVGearButton::menu() const
{
    return m_menu;
}

QSize ZVGearButton::sizeHint() const
{
    return QSize(kSide, kSide);
}

void ZVGearButton::showMenu()
{
    if (!m_menu)
        return;
    const QPoint corner = isRightToLeft() ? rect().bottomRight() : rect().bottomLeft();
    m_menu->popup(mapToGlobal(corner + QPoint(0, 3)));
}

void ZVGearButton::paintEvent(QPaintEvent*)
{
    std::optional<QXBezierPath> icon = QXMiniIconsPaths::bezierPathFor(kGearIcon);
    if (!icon)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
    // The pictogram's design box grows upwards: turned over and fitted into the button, mirrored
    // right to left so the menu triangle points at the menu's side.
    const QPainterPath path = icon->painterPath();
    const QRectF box = path.boundingRect();
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    const double scale = std::min(area.width() / box.width(), area.height() / box.height());
    QTransform transform;
    transform.translate(area.center().x(), area.center().y());
    transform.scale(isRightToLeft() ? -scale : scale, -scale);
    transform.translate(-box.center().x(), -box.center().y());
    QColor colour = QXColor::qxSecondaryLabelColor();
    // Dimmer while pressed.
    if (isDown())
        colour.setAlphaF(colour.alphaF() * 0.6f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(transform.map(path));
}

void ZVGearButton::keyPressEvent(QKeyEvent* event)
{
    // Return opens the menu as Space does (the button's own press).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ZVGearButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}
